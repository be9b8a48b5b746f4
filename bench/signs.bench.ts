/**
 * Signs of life in the real desktop window: for each long action, the page time from the user's
 * action to the first painted frame that shows a sign of it (the landing's progress, the burn's
 * strip, the search's "Searching…", a page still being drawn), and how late the frames after each
 * key typed into the search field came (the typing lag). A 50-page text statement, searched in
 * the worker.
 */
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { textPdf } from './burn.commands';
import { openSession, startShellEnvironment, waitFor, waitForApp } from '../e2e/shell/support/shellHarness';

const RUNS = Number(process.env.SIGNS_BENCH_RUNS ?? 3);

/** Notes when an element matching the selector first shows, at the frame after it appears. */
const WATCH = (name: string, selector: string, start: string) => `
  const times = (window.__signs ??= {});
  times['${name}:start'] = ${start};
  const seen = () => {
    if (!document.querySelector(${JSON.stringify(selector)})) return false;
    requestAnimationFrame(() => (times['${name}:shown'] = performance.now()));
    return true;
  };
  if (!seen()) {
    const watcher = new MutationObserver(() => { if (seen()) watcher.disconnect(); });
    watcher.observe(document.body, { childList: true, subtree: true, attributes: true, characterData: true });
  }`;

/** Each input event's delay to the next frame: how long a typed key waits to be seen. */
const WATCH_TYPING = `
  const lags = (window.__lags = []);
  document.getElementById('find-redact-input').addEventListener('input', (e) => {
    const typed = e.timeStamp;
    requestAnimationFrame(() => lags.push(performance.now() - typed));
  });
  return true;`;

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

it('signs of life in the desktop window', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'murkel-signs-'));
  const path = join(folder, 'statement-50.pdf');
  await writeFile(path, await textPdf(50));
  const env = await startShellEnvironment();
  const figures: Record<string, number[]> = { open: [], burn: [], search: [], pageDrawing: [], typingMax: [] };
  try {
    for (let run = 0; run < RUNS; run++) {
      const session = await openSession(env.driver);
      try {
        await waitForApp(session);
        const signs = () => session.execute<Record<string, number>>('return window.__signs ?? {};');
        const between = async (name: string) => {
          const t = await waitFor(`${name} shown`, async () => {
            const s = await signs();
            return s[`${name}:shown`] !== undefined ? s : undefined;
          }, 120_000);
          return t[`${name}:shown`] - t[`${name}:start`];
        };
        // Open: from the file chosen to the landing screen's progress on screen.
        await session.execute(`${WATCH('open', '#landing-progress', '0')} return true;`);
        await session.execute(`document.querySelector('#file-input').addEventListener('change', () => (window.__signs['open:start'] = performance.now()), { once: true }); return true;`);
        await session.sendKeys(await session.findElement('#file-input'), path);
        figures.open.push(await between('open'));
        await waitFor('the workspace', () => session.execute<boolean>(`return !!document.querySelector('#workspace [data-box-row], #workspace');`), 300_000);
        await waitFor('the find field', () => session.execute<boolean>(`return !!document.getElementById('find-redact-input');`), 300_000);

        // A page turn: from the click to the notice over the blank page.
        await session.execute(WATCH('pageDrawing', '[data-page-drawing]', 'performance.now()') + `
          document.getElementById('page-next').click(); return true;`);
        figures.pageDrawing.push(await between('pageDrawing'));

        // Search: from the first key to "Searching…", and each key's wait for its frame.
        await session.execute(WATCH_TYPING);
        await session.execute(`document.getElementById('find-redact-input').addEventListener('input', () => (window.__signs['search:start'] ??= performance.now()), { once: true }); return true;`);
        await session.execute(`${WATCH('search', '[data-searching]', 'undefined')} return true;`);
        await session.sendKeys(await session.findElement('#find-redact-input'), 'settlement account');
        figures.search.push(await between('search'));
        await waitFor('the search answered', () => session.execute<boolean>(`return !document.querySelector('[data-searching]');`), 120_000);
        figures.typingMax.push(Math.max(...(await session.execute<number[]>('return window.__lags;'))));

        // Burn: from the press to its sign, the question about pages still being checked or the
        // strip that says the burn runs; then from going on to the strip.
        await session.execute(WATCH('burn', '#burn-progress, #still-reading-dialog', 'performance.now()') + `
          [...document.querySelectorAll('#toolbar button')].find((b) => b.textContent.trim().startsWith('Burn (')).click(); return true;`);
        figures.burn.push(await between('burn'));
        if (await session.execute<boolean>(`return !!document.getElementById('still-reading-proceed');`)) {
          await session.execute(WATCH('burnStrip', '#burn-progress', 'performance.now()') + `
            document.getElementById('still-reading-proceed').click(); return true;`);
          (figures.burnStrip ??= []).push(await between('burnStrip'));
        }
        await session.execute(`document.getElementById('burn-cancel')?.click(); return true;`);
      } finally {
        await session.quit().catch(() => {});
      }
    }
  } finally {
    await env.stop();
    await rm(folder, { recursive: true, force: true });
  }
  for (const [name, xs] of Object.entries(figures)) {
    console.log(`signs ${name}: median ${median(xs).toFixed(0)} ms, max ${Math.max(...xs).toFixed(0)} ms (${xs.map((x) => x.toFixed(0)).join(', ')})`);
  }
});
