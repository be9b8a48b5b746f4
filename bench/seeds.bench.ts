// Recall whatever the noise: the scan and photo fixtures are made with several noise seeds and
// each is opened afresh in headless Chromium against the built app, as a user would; the figures
// are found/planted per fixture and seed. Run by bench/seeds.bench.sh.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { makeHardScans } from '../e2e/support/hardScans';
import { WATCH_READING, missedValues, shownBoxes } from '../e2e/support/scanChecks';
import { type ScanFixture, makeScanFixtures } from '../e2e/support/scanFixtures';
import { startPreview } from '../e2e/support/server';
import { makeTurnedScans } from '../e2e/support/turnedScans';

const SEEDS = (process.env.SEEDS ?? '1 2 3 4 5 6 7 8').split(/[\s,]+/).filter(Boolean).map(Number);
const ONLY = process.env.FIXTURES ? new RegExp(process.env.FIXTURES, 'i') : null;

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

it('measures recall over noise seeds', async () => {
  const server = await startPreview();
  const browser = await launchBrowser();
  const perFixture = new Map<string, { found: number; planted: number }>();
  let found = 0;
  let planted = 0;
  try {
    const page = browser.page;
    for (const seed of SEEDS) {
      for (const scan of await fixturesFor(seed)) {
        await page.goto(server.url);
        await page.evaluate(`(() => { ${WATCH_READING} })()`);
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#browse-files')]);
        await chooser.setFiles(scan.path);
        // Polled from here: the page's policy forbids the string evaluation a page-side wait would use.
        let t: Times = {};
        for (const until = Date.now() + 600_000; t.ended === undefined && Date.now() < until; ) {
          await new Promise((resolve) => setTimeout(resolve, 250));
          t = ((await page.evaluate('window.__readingTimes')) as Times | undefined) ?? {};
        }
        const missed = missedValues(await shownBoxes(page), scan.values);
        const got = scan.values.length - missed.length;
        found += got;
        planted += scan.values.length;
        const sum = perFixture.get(scan.name) ?? { found: 0, planted: 0 };
        perFixture.set(scan.name, { found: sum.found + got, planted: sum.planted + scan.values.length });
        const secs = (((t.ended ?? NaN) - (t.started ?? NaN)) / 1000).toFixed(1);
        console.log(`seed ${seed}, ${scan.name}: ${got}/${scan.values.length} in ${secs} s${missed.length ? `; missed: ${missed.join(', ')} (${scan.path})` : ''}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  for (const [name, sum] of perFixture) console.log(`fixture ${name}: ${sum.found}/${sum.planted} over seeds ${SEEDS.join(' ')}`);
  console.log(`recall over seeds ${SEEDS.join(' ')}: ${found}/${planted}`);
}, 7_200_000);
