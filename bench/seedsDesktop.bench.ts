// Recall in the desktop window: the scan and photo fixtures, made with the given noise seeds, each
// opened afresh in the real shell under Xvfb through WebKitWebDriver as a user would, and burnt
// and saved to the download folder unless BURN=0. Run by bench/seedsDesktop.bench.sh.
import { it } from 'vitest';
import { APP_URL, exportAndSave, openSession, startShellEnvironment, waitFor, waitForApp } from '../e2e/shell/support/shellHarness';
import { SHOWN_BOXES, SIDEBAR_ROWS, type ShownBox, WATCH_READING, covers, missedValues, unlistedValues } from '../e2e/support/scanChecks';
import { tellPinnedCores } from './desktopScans';
import { RecallTally, burntClean, fixturesFor, seedsFrom } from './seedFixtures';

// The desktop window reads more slowly than Chromium: three seeds by default.
const SEEDS = seedsFrom(process.env.SEEDS, '1 2 3');
const ONLY = process.env.FIXTURES ? new RegExp(process.env.FIXTURES, 'i') : null;
const BURN = process.env.BURN !== '0';

interface Times {
  started?: number;
  ended?: number;
}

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
        // A photo the studio decides not to read never shows the reading status: after a minute it counts as unread.
        let t: Times = {};
        const unstarted = Date.now() + 60_000;
        for (const until = Date.now() + 600_000; t.ended === undefined && Date.now() < until; ) {
          if (t.started === undefined && Date.now() > unstarted) break;
          await new Promise((resolve) => setTimeout(resolve, 250));
          t = (await session.execute<Times | null>('return window.__readingTimes ?? null;')) ?? {};
        }
        const boxes = await session.execute<ShownBox[]>(SHOWN_BOXES);
        const missed = missedValues(boxes, scan.values);
        const unlisted = unlistedValues(await session.execute<string[]>(SIDEBAR_ROWS), scan.values);
        const secs = (((t.ended ?? NaN) - (t.started ?? NaN)) / 1000).toFixed(1);
        const found = scan.values.filter((v) => boxes.some((b) => covers(b, v)));
        const clean = BURN ? burntClean(await exportAndSave(session, env.home.downloads), scan, found) : found;
        tally.add(seed, scan, missed, unlisted, found, clean, secs);
      }
    }
  } finally {
    await session.quit().catch(() => {});
    await env.stop();
  }
  tally.print();
}, 7_200_000);
