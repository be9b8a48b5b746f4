// Recall whatever the noise: the scan and photo fixtures are made with several noise seeds and
// each is opened afresh in headless Chromium against the built app, as a user would; the figures
// are found/planted per fixture and seed and, unless BURN=0, how many of the found values the
// exported burn leaves without a stroke in the clear. Run by bench/seeds.bench.sh.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { SIDEBAR_ROWS, WATCH_READING, shownBoxes } from '../e2e/support/scanChecks';
import { startPreview } from '../e2e/support/server';
import { download } from '../e2e/support/studio';
import { type ReadingTimes, RecallTally, burntClean, fixturesFor, judged, readingEnded, runOptions } from './seedFixtures';

const { seeds: SEEDS, only: ONLY, burn: BURN } = runOptions('1 2 3 4 5 6 7 8');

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
        await page.waitForSelector('#workspace', { timeout: 90_000 });
        // Polled from here: the page's policy forbids the string evaluation a page-side wait would use.
        const t = await readingEnded(async () => (await page.evaluate('window.__readingTimes')) as ReadingTimes | undefined);
        const rows = (await page.evaluate(`(() => { ${SIDEBAR_ROWS} })()`)) as string[];
        const { missed, unlisted, found: foundValues } = judged(scan, await shownBoxes(page), rows);
        let cleanValues = foundValues;
        if (BURN) {
          await page.getByRole('button', { name: /^Export$/ }).first().click();
          await page.waitForSelector('#export-dialog', { timeout: 90_000 });
          const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-seed-out-')));
          cleanValues = burntClean(saved.path, scan, foundValues);
        }
        tally.add(seed, scan, missed, unlisted, foundValues, cleanValues, t);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  tally.print();
}, 7_200_000);
