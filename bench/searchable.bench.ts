/**
 * The searchable sanitized PDF in the real desktop window: the time the export dialog takes to
 * make the burnt output searchable, per page, and the bytes the text layer adds to the image-only
 * file. Pages are dense statement text (56 lines of 9 pt a page). Times are page times, from the
 * dialog starting the work to its status saying the checked file is ready.
 */
import { existsSync, readdirSync, statSync } from 'node:fs';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { it } from 'vitest';
import { textPdf } from './burn.commands';
import { DISCARD_AND_CHECK, STEP_TOTALS, type StepTotals } from './pageScripts';
import { openSession, startShellEnvironment, waitFor, waitForApp } from '../e2e/shell/support/shellHarness';
import { tellPinnedCores } from './desktopScans';
import type { ElementRef, WebDriverSession } from '../e2e/shell/support/webDriver';
import { misread, wordsRight } from './wordAccuracy';

const run = promisify(execFile);

const PAGES = Number(process.env.SEARCHABLE_BENCH_PAGES ?? 10);
const RUNS = Number(process.env.SEARCHABLE_BENCH_RUNS ?? 2);

/** Notes when the dialog's searchable status starts working and when it is ready (or ends otherwise). */
const WATCH_STATUS = `
  const times = (window.__searchable = {});
  const watcher = new MutationObserver(() => {
    const state = document.querySelector('#export-searchable-status')?.getAttribute('data-searchable');
    if (state === 'working' && times.started === undefined) times.started = performance.now();
    if (state && state !== 'working' && state !== 'waiting' && times.started !== undefined && times.ended === undefined) {
      times.ended = performance.now();
      times.state = state;
      watcher.disconnect();
    }
  });
  watcher.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-searchable'] });
  return true;`;

const button = (session: WebDriverSession, label: string) =>
  waitFor(`the button "${label}"`, () =>
    session
      .execute<ElementRef | null>("return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && b.offsetParent !== null) ?? null;", label)
      .then((element) => element ?? undefined),
  );

/** The PDFs in the download folder, newest last. */
function savedPdfs(folder: string): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder)
    .filter((name) => name.endsWith('.pdf'))
    .map((name) => join(folder, name))
    .sort((a, b) => statSync(a).mtimeMs - statSync(b).mtimeMs);
}

/** Sizes of the PDFs in the download folder, newest last. */
function savedSizes(folder: string): number[] {
  return savedPdfs(folder).map((path) => statSync(path).size);
}

/** The words of a PDF's text as pdftotext gives them. */
async function pdfWords(path: string): Promise<string[]> {
  const { stdout } = await run('pdftotext', [path, '-']);
  return stdout.split(/\s+/).filter(Boolean);
}

it('searchable text in the desktop window', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'murkel-searchable-bench-'));
  const input = join(folder, `text-${PAGES}.pdf`);
  await writeFile(input, await textPdf(PAGES));
  const env = await startShellEnvironment();
  const session = await openSession(env.driver);
  const perPage: number[] = [];
  try {
    await waitForApp(session);
    // The window's pool of readers is sized as on a machine of the cores this process may use.
    console.log(`searchable: the page is told of ${await tellPinnedCores(session)} cores`);
    for (let run = 0; run < RUNS; run++) {
      await waitFor('the landing screen', () => session.execute<boolean>(DISCARD_AND_CHECK));
      await session.sendKeys(await session.findElement('#file-input'), input);
      await waitFor('every page checked', async () => (await session.execute<boolean>("return !!document.querySelector('#workspace') && !document.querySelector('#reading-status');")) || undefined, 600_000);
      await session.execute(WATCH_STATUS);
      await session.execute('window.__searchable.clicked = performance.now(); return true;');
      await session.click(await button(session, 'Export'));
      const times = await waitFor(
        'the searchable file',
        () => session.execute<{ clicked?: number; started?: number; ended?: number; state?: string }>('return window.__searchable;').then((t) => (t.ended !== undefined ? t : undefined)),
        900_000,
      );
      if (times.state !== 'ready') throw new Error(`searchable text ended as ${times.state}`);
      const ms = (times.ended ?? NaN) - (times.started ?? NaN);
      perPage.push(ms / PAGES);
      const burnMs = (times.started ?? NaN) - (times.clicked ?? NaN);
      console.info(`searchable run ${run + 1}: ${PAGES} pages in ${ms.toFixed(0)} ms, ${(ms / PAGES).toFixed(0)} ms a page (the burn before it: ${burnMs.toFixed(0)} ms)`);
      const steps = await session.execute<StepTotals>(STEP_TOTALS);
      console.info(`searchable steps: ${Object.entries(steps).filter(([name]) => name.startsWith('searchable')).sort((a, b) => b[1].ms - a[1].ms).map(([name, t]) => `${name} ${t.ms.toFixed(0)} ms${t.n > 1 ? ` (${t.n}x)` : ''}`).join('; ')}`);
      if (run === 0) {
        // Saved once with the layer and once without, for the bytes the layer adds.
        await session.click(await session.findElement('#export-save'));
        await waitFor('the searchable file on disk', () => savedSizes(env.home.downloads).length === 1 || undefined, 60_000);
        await session.click(await session.findElement('#export-searchable-text'));
        await session.click(await session.findElement('#export-save'));
        await waitFor('the image-only file on disk', () => savedSizes(env.home.downloads).length === 2 || undefined, 60_000);
        const [searchable, imageOnly] = savedSizes(env.home.downloads);
        const printed = await pdfWords(input);
        const layer = await pdfWords(savedPdfs(env.home.downloads)[0]);
        const right = wordsRight(printed, layer);
        console.info(`searchable words: ${right} of ${printed.length} printed words read right; read but not printed: ${misread(printed, layer).join(' ') || 'none'}`);
        const added = searchable - imageOnly;
        console.info(`searchable size: image-only ${imageOnly} bytes, searchable ${searchable} bytes, added ${added} bytes (${((100 * added) / imageOnly).toFixed(1)} %)`);
        await session.click(await session.findElement('#export-searchable-text'));
      }
      await session.click(await session.findElement('#export-reset'));
    }
    const sorted = [...perPage].sort((a, b) => a - b);
    console.info(`searchable median: ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms a page over ${RUNS} runs (target 1500 ms)`);
  } finally {
    await session.quit().catch(() => {});
    await env.stop();
  }
}, 3_600_000);
