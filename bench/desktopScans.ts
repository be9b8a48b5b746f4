/**
 * Scanned pages in the desktop window, as a user meets them: a scan chosen in the file input, the
 * workspace appearing, the first finding listed in the sidebar and the reading's status line going
 * away once every page is read. Times in page time from the file chosen.
 */
import { availableParallelism } from 'node:os';
import { DISCARD_AND_CHECK, STEP_TOTALS, type StepTotals } from './pageScripts';
import { waitFor } from '../e2e/shell/support/shellHarness';
import type { WebDriverSession } from '../e2e/shell/support/webDriver';

const WATCH_SCAN = `
  const times = (window.__bench = {});
  document.querySelector('#file-input').addEventListener('change', () => (times.chosen = performance.now()), { once: true });
  const watcher = new MutationObserver(() => {
    const now = performance.now();
    if (times.opened === undefined && document.querySelector('#workspace')) times.opened = now;
    const status = document.querySelector('#reading-status');
    if (status && times.readingShown === undefined) times.readingShown = now;
    if (times.firstFinding === undefined && document.querySelector('#assistant-sidebar [data-box-row]')) times.firstFinding = now;
    if (!status && times.readingShown !== undefined && times.ended === undefined) {
      times.ended = now;
      times.rows = document.querySelectorAll('#assistant-sidebar [data-box-row]').length;
      watcher.disconnect();
    }
  });
  watcher.observe(document.body, { childList: true, subtree: true });
  return true;`;

interface ScanTimes {
  chosen?: number;
  opened?: number;
  readingShown?: number;
  firstFinding?: number;
  ended?: number;
  rows?: number;
}

/** From the file chosen: the workspace shown, the first finding listed, every page read; and the rows then listed. */
export interface ScanRun {
  readonly opened: number;
  readonly firstFinding: number;
  readonly read: number;
  readonly rows: number;
  readonly steps: StepTotals;
}

/** Opens a scan, waits until every page is read, and goes back to the landing screen. */
export async function readScan(session: WebDriverSession, path: string, timeoutMs = 600_000): Promise<ScanRun> {
  await waitFor('the landing screen', () => session.execute<boolean>(DISCARD_AND_CHECK));
  await session.execute(WATCH_SCAN);
  await session.sendKeys(await session.findElement('#file-input'), path);
  const t = await waitFor(
    `${path} read`,
    () => session.execute<ScanTimes>('return window.__bench;').then((x) => (x.ended !== undefined ? x : undefined)),
    timeoutMs,
  );
  const steps = await session.execute<StepTotals>(STEP_TOTALS);
  await session.click(await session.findElement('#new-file'));
  await waitFor('the landing screen again', () => session.execute<boolean>(DISCARD_AND_CHECK));
  const from = t.chosen ?? NaN;
  return {
    opened: (t.opened ?? NaN) - from,
    firstFinding: (t.firstFinding ?? NaN) - from,
    read: (t.ended ?? NaN) - from,
    rows: t.rows ?? 0,
    steps,
  };
}

/** How many readers the window's pool may run: what the page is told of the machine's cores. */
export function reportedCores(session: WebDriverSession): Promise<number> {
  return session.execute<number>('return navigator.hardwareConcurrency;');
}

/**
 * WebKit tells the page every core of the machine, whatever the process may run on; pinned to two
 * cores, the window would size its pool for more. Before any file is opened (the pool is made on
 * the first read), the page is told the cores this process may use, as a two-core machine tells it.
 */
export async function tellPinnedCores(session: WebDriverSession): Promise<number> {
  const cores = availableParallelism();
  await session.execute(`Object.defineProperty(navigator, 'hardwareConcurrency', { value: ${cores}, configurable: true }); return true;`);
  return cores;
}
