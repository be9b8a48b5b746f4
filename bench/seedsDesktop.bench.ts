// Recall in the desktop window: the scan and photo fixtures, made with the given noise seeds, each
// opened afresh in the real shell under Xvfb through WebKitWebDriver as a user would, and burnt
// and saved to the download folder unless BURN=0. Run by bench/seedsDesktop.bench.sh.
import { it } from 'vitest';
import { APP_URL, exportAndSave, openSession, startShellEnvironment, waitFor, waitForApp } from '../e2e/shell/support/shellHarness';
import { SHOWN_BOXES, SIDEBAR_ROWS, type ShownBox, WATCH_READING } from '../e2e/support/scanChecks';
import { tellPinnedCores } from './desktopScans';
import { type ReadingTimes, RecallTally, burntClean, fixturesFor, judged, readingEnded, runOptions } from './seedFixtures';

// The desktop window reads more slowly than Chromium: three seeds by default.
const { seeds: SEEDS, only: ONLY, burn: BURN } = runOptions('1 2 3');

it('measures recall over noise seeds in the desktop window', async () => {
  const env = await startShellEnvironment();
  const session = await openSession(env.driver);
  const tally = new RecallTally(SEEDS, BURN);
  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  try {
    await waitForApp(session);
    for (const seed of SEEDS) {
      for (const scan of await fixturesFor(seed, ONLY)) {
        await session.navigate(APP_URL);
        await waitForApp(session);
        await tellPinnedCores(session);
        await session.execute(WATCH_READING);
        await session.sendKeys(await session.findElement('#file-input'), scan.path);
        await waitFor('the workspace', () => text('#workspace').then((t) => t !== null), 90_000);
        const t = await readingEnded(() => session.execute<ReadingTimes | null>('return window.__readingTimes ?? null;'));
        const { missed, unlisted, found } = judged(scan, await session.execute<ShownBox[]>(SHOWN_BOXES), await session.execute<string[]>(SIDEBAR_ROWS));
        const clean = BURN ? burntClean(await exportAndSave(session, env.home.downloads), scan, found) : found;
        tally.add(seed, scan, missed, unlisted, found, clean, t);
      }
    }
  } finally {
    await session.quit().catch(() => {});
    await env.stop();
  }
  tally.print();
}, 7_200_000);
