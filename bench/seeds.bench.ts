// Recall whatever the noise: the scan and photo fixtures are made with several noise seeds and
// each is opened afresh in headless Chromium against the built app, as a user would; the figures
// are found/planted per fixture and seed and, unless BURN=0, how many of the found values the
// exported burn leaves without a stroke in the clear. Run by bench/seeds.bench.sh.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import type { Page } from 'playwright-core';
import { launchBrowser } from '../e2e/support/browser';
import { type GreyRaster, burntPageImage, greyOf, sourcePage, strokesLeft } from '../e2e/support/burntInk';
import { makeHardScans } from '../e2e/support/hardScans';
import { WATCH_READING, covers, missedValues, shownBoxes, unlistedValues } from '../e2e/support/scanChecks';
import { type PlantedValue, type ScanFixture, makeScanFixtures } from '../e2e/support/scanFixtures';
import { startPreview } from '../e2e/support/server';
import { download } from '../e2e/support/studio';
import { makeTurnedScans } from '../e2e/support/turnedScans';

const SEEDS = (process.env.SEEDS ?? '1 2 3 4 5 6 7 8').split(/[\s,]+/).filter(Boolean).map(Number);
const ONLY = process.env.FIXTURES ? new RegExp(process.env.FIXTURES, 'i') : null;
const BURN = process.env.BURN !== '0';

interface Times {
  started?: number;
  ended?: number;
}

/** Every scan and photo fixture, its noise drawn from `seed`. */
async function fixturesFor(seed: number): Promise<ScanFixture[]> {
  const scans = await makeScanFixtures(seed);
  const dir = mkdtempSync(join(tmpdir(), `murkel-seed-${seed}-`));
  const all = [...scans.scans, scans.cardPhoto, ...(await makeHardScans(dir, seed)), ...(await makeTurnedScans(dir, seed))];
  return all.filter((f) => !ONLY || ONLY.test(f.name));
}

/** The values whose every stroke the exported burn covers, as the flows check them. */
async function burntClean(page: Page, scan: ScanFixture, values: readonly PlantedValue[]): Promise<PlantedValue[]> {
  await page.getByRole('button', { name: /^Export$/ }).first().click();
  await page.waitForSelector('#export-dialog', { timeout: 90_000 });
  const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-seed-out-')));
  let burnt: GreyRaster;
  let source: GreyRaster;
  let size: { width: number; height: number };
  if (scan.path.endsWith('.jpg')) {
    burnt = greyOf(saved.path);
    source = greyOf(scan.path);
    size = { width: source.width, height: source.height };
  } else {
    burnt = burntPageImage(saved.path);
    source = sourcePage(scan.path, burnt.width, burnt.height);
    // Poppler sizes a page stored turned (a sideways scan shown upright) before its turn.
    if (source.width !== burnt.width) source = sourcePage(scan.path, burnt.height, burnt.width);
    size = burnt.width > burnt.height ? { width: 792, height: 612 } : { width: 612, height: 792 };
  }
  return values.filter((v) => strokesLeft(source, burnt, v, size).left === 0);
}

it('measures recall over noise seeds', async () => {
  const server = await startPreview();
  const browser = await launchBrowser();
  const perFixture = new Map<string, { found: number; listed: number; planted: number; clean: number }>();
  let found = 0;
  let listed = 0;
  let planted = 0;
  let clean = 0;
  try {
    const page = browser.page;
    for (const seed of SEEDS) {
      for (const scan of await fixturesFor(seed)) {
        await page.goto(server.url);
        await page.evaluate(`(() => { ${WATCH_READING} })()`);
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#browse-files')]);
        await chooser.setFiles(scan.path);
        // Polled from here: the page's policy forbids the string evaluation a page-side wait would use.
        // A photo the studio decides not to read never shows the reading status: after a minute it counts as unread.
        await page.waitForSelector('#workspace', { timeout: 90_000 });
        let t: Times = {};
        const unstarted = Date.now() + 60_000;
        for (const until = Date.now() + 600_000; t.ended === undefined && Date.now() < until; ) {
          if (t.started === undefined && Date.now() > unstarted) break;
          await new Promise((resolve) => setTimeout(resolve, 250));
          t = ((await page.evaluate('window.__readingTimes')) as Times | undefined) ?? {};
        }
        const boxes = await shownBoxes(page);
        const missed = missedValues(boxes, scan.values);
        const got = scan.values.length - missed.length;
        // A box on a turned sheet may reach over its neighbours: what the sidebar lists counts each value once it is a finding of its own.
        const rows = await page.$$eval('#assistant-sidebar [data-box-row]', (els) => els.map((el) => el.textContent ?? ''));
        const unlisted = unlistedValues(rows, scan.values);
        const inList = scan.values.length - unlisted.length;
        const secs = (((t.ended ?? NaN) - (t.started ?? NaN)) / 1000).toFixed(1);
        const foundValues = scan.values.filter((v) => boxes.some((b) => covers(b, v)));
        const cleanValues = BURN ? await burntClean(page, scan, foundValues) : foundValues;
        const showing = foundValues.filter((v) => !cleanValues.includes(v)).map((v) => `${v.kind} ${v.value}`);
        found += got;
        listed += inList;
        planted += scan.values.length;
        clean += cleanValues.length;
        const sum = perFixture.get(scan.name) ?? { found: 0, listed: 0, planted: 0, clean: 0 };
        perFixture.set(scan.name, { found: sum.found + got, listed: sum.listed + inList, planted: sum.planted + scan.values.length, clean: sum.clean + cleanValues.length });
        const notes = [
          missed.length ? `missed: ${missed.join(', ')}` : '',
          unlisted.length ? `not listed: ${unlisted.join(', ')}` : '',
          showing.length ? `strokes left: ${showing.join(', ')}` : '',
        ].filter(Boolean);
        const burnt = BURN ? `, ${cleanValues.length} burnt clean` : '';
        console.log(`seed ${seed}, ${scan.name}: ${got}/${scan.values.length}, ${inList} listed${burnt} in ${secs} s${notes.length ? `; ${notes.join('; ')} (${scan.path})` : ''}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  const burnt = (n: number) => (BURN ? `, ${n} burnt clean` : '');
  for (const [name, sum] of perFixture) console.log(`fixture ${name}: ${sum.found}/${sum.planted}, ${sum.listed} listed${burnt(sum.clean)} over seeds ${SEEDS.join(' ')}`);
  console.log(`recall over seeds ${SEEDS.join(' ')}: ${found}/${planted}, ${listed} listed${burnt(clean)}`);
}, 7_200_000);
