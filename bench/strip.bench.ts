/**
 * The page strip in the real desktop window on a 200-page text document, in page time: how long
 * the first thumbnails take once the workspace is up, the longest stall of the page's thread (a
 * 10 ms timer's late ticks) while thumbnails are drawn and the strip is scrolled end to end, how
 * long a click on a far entry takes to show its page, and its neighbours' thumbnails after it.
 */
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { openSession, startShellEnvironment, waitFor, waitForApp } from '../e2e/shell/support/shellHarness';

const PAGES = 200;
const RUNS = Number(process.env.STRIP_BENCH_RUNS ?? 3);

async function longPdf(): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (let n = 1; n <= PAGES; n += 1) {
    const page = pdf.addPage([612, 792]);
    for (let r = 0; r < 30; r += 1) page.drawText(`Page ${n} line ${r}: the committee met and agreed the minutes`, { x: 50, y: 750 - r * 22, size: 11, font });
    if (n % 10 === 0) page.drawText('Email: x.y@example.org', { x: 50, y: 60, size: 11, font });
  }
  return pdf.save();
}

/** Late ticks of a 10 ms timer: the page's thread was held for about that long. */
const WATCH_STALLS = `
  window.__stalls = [];
  let last = performance.now();
  window.__stallTimer = setInterval(() => {
    const now = performance.now();
    if (now - last > 20) window.__stalls.push(now - last);
    last = now;
  }, 10);
  return true;`;

const drawnCount = 'return document.querySelectorAll("[data-thumbnail=drawn]").length;';
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

it('page strip on 200 pages', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'murkel-strip-bench-'));
  const file = join(dir, 'long.pdf');
  await writeFile(file, await longPdf());
  const figures: Record<string, number[]> = { first: [], stall: [], jump: [], after: [] };
  try {
    for (let runIndex = 0; runIndex <= RUNS; runIndex += 1) {
      const env = await startShellEnvironment();
      const session = await openSession(env.driver);
      try {
        await waitForApp(session);
        await session.sendKeys(await session.findElement('#file-input'), file);
        await waitFor('the strip', () => session.execute<boolean>('return !!document.querySelector("#page-strip");'), 300_000);
        const shown = await session.execute<number>('return performance.now();');
        await waitFor('first thumbnails', async () => (await session.execute<number>(drawnCount)) >= 4, 120_000);
        const first = (await session.execute<number>('return performance.now();')) - shown;
        await waitFor('every page checked', async () => session.execute<boolean>('return !document.querySelector("#reading-status");'), 300_000);

        await session.execute(WATCH_STALLS);
        // Scroll the strip end to end in steps, as a hurried reviewer would, letting thumbnails draw.
        for (let step = 0; step < 40; step += 1) {
          await session.execute('document.querySelector("#page-strip ol").scrollBy(0, 800); return null;');
          await new Promise((r) => setTimeout(r, 150));
        }
        const jump = await session.execute<number>(`
          const start = performance.now();
          document.querySelector('#page-strip [data-strip-page="150"]').click();
          return new Promise((resolve) => {
            const check = () => document.querySelector('#page-indicator')?.textContent === '150 / ${PAGES}' ? resolve(performance.now() - start) : setTimeout(check, 5);
            check();
          });`);
        const jumped = await session.execute<number>('return performance.now();');
        await waitFor('thumbnails near page 150', async () => (await session.execute<number>(drawnCount)) >= 4, 60_000);
        const after = (await session.execute<number>('return performance.now();')) - jumped;
        const stalls = await session.execute<number[]>('clearInterval(window.__stallTimer); return window.__stalls;');
        // The first run warms the machine's caches and is not counted.
        if (runIndex > 0) {
          figures.first.push(first);
          figures.stall.push(Math.max(0, ...stalls));
          figures.jump.push(jump);
          figures.after.push(after);
        }
      } finally {
        await session.quit().catch(() => {});
        await env.stop();
      }
    }
    const ms = (name: string) => `${Math.round(median(figures[name]))} ms`;
    console.log(`strip: first 4 thumbnails after the workspace shows: ${ms('first')} (median of ${RUNS})`);
    console.log(`strip: longest stall of the page's thread while scrolling ${PAGES} pages and drawing: ${ms('stall')}`);
    console.log(`strip: click on page 150 to its page shown: ${ms('jump')}; its neighbours' thumbnails: ${ms('after')}`);
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}, 1_800_000);
