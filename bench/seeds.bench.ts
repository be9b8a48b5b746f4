// Recall whatever the noise: the scan and photo fixtures are made with several noise seeds and
// each is opened afresh in headless Chromium against the built app, as a user would; the figures
// are found/planted per fixture and seed and, unless BURN=0, how many of the found values the
// exported burn leaves without a stroke in the clear. Run by bench/seeds.bench.sh.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { SIDEBAR_ROWS, WATCH_READING, covers, missedValues, shownBoxes, unlistedValues } from '../e2e/support/scanChecks';
import { startPreview } from '../e2e/support/server';
import { download } from '../e2e/support/studio';
import { RecallTally, burntClean, fixturesFor, seedsFrom } from './seedFixtures';

const SEEDS = seedsFrom(process.env.SEEDS);
const ONLY = process.env.FIXTURES ? new RegExp(process.env.FIXTURES, 'i') : null;
const BURN = process.env.BURN !== '0';

interface Times {
  started?: number;
  ended?: number;
}

it('measures recall over noise seeds', async () => {
  const server = await startPreview();
  const browser = await launchBrowser();
  const tally = new RecallTally(SEEDS, BURN);
  try {
    const page = browser.page;
    for (const seed of SEEDS) {
      for (const scan of await fixturesFor(seed, ONLY)) {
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
        // A box on a turned sheet may reach over its neighbours: a value counts as listed once it is a finding of its own.
        const unlisted = unlistedValues((await page.evaluate(`(() => { ${SIDEBAR_ROWS} })()`)) as string[], scan.values);
        const secs = (((t.ended ?? NaN) - (t.started ?? NaN)) / 1000).toFixed(1);
        const foundValues = scan.values.filter((v) => boxes.some((b) => covers(b, v)));
        let cleanValues = foundValues;
        if (BURN) {
          await page.getByRole('button', { name: /^Export$/ }).first().click();
          await page.waitForSelector('#export-dialog', { timeout: 90_000 });
          const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-seed-out-')));
          cleanValues = burntClean(saved.path, scan, foundValues);
        }
        tally.add(seed, scan, missed, unlisted, foundValues, cleanValues, secs);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  tally.print();
}, 7_200_000);
