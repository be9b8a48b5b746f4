/**
 * The studio in the real desktop window (the automation shell under Xvfb, driven through
 * WebKitWebDriver) against the native tools on the same files, run for run in turn so both see
 * the same load: open + detect against pdftotext, burn + verify against mutool draw -r 144 +
 * img2pdf, a 24 MP photo's burn against its target, and the web process's memory on a long burn.
 * Times of the studio are taken in page time, from the user's action to what the user sees.
 */
import { execFile } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { it } from 'vitest';
import { nativeFlatten, photoPdf, textPdf } from './burn.commands';
import { DISCARD_AND_CHECK, STEP_TOTALS, type StepTotals } from './pageScripts';
import { type ScanRun, readScan, reportedCores, tellPinnedCores } from './desktopScans';
import { scannedA4 } from './scanPages';
import {
  descendantRunning,
  openSession,
  startShellEnvironment,
  waitFor,
  waitForApp,
  type ShellEnvironment,
} from '../e2e/shell/support/shellHarness';
import type { WebDriverSession } from '../e2e/shell/support/webDriver';

const run = promisify(execFile);
const RUNS = Number(process.env.DESKTOP_BENCH_RUNS ?? 3);
/** Parts to run (memory, text, text-user, scans, photo-pages, photo), all by default: a busy machine may not have time for all. */
const PARTS = new Set((process.env.DESKTOP_BENCH_PARTS ?? 'memory,text,text-user,scans,photo-pages,photo').split(','));
/** How long the second memory run leaves the open document before burning it. */
const MEMORY_WAIT_MS = 15_000;
/** How long a user looks at the open photo before pressing Burn. */
const USER_WAIT_MS = 1500;
const WEB_PROCESS = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess';

/** Page times of the chosen file and of the workspace appearing, which happens once every page is read and detected. */
const WATCH_OPEN = `
  const times = (window.__bench = {});
  document.querySelector('#file-input').addEventListener('change', () => (times.chosen = performance.now()), { once: true });
  const watcher = new MutationObserver(() => {
    if (document.querySelector('#workspace')) { times.opened = performance.now(); watcher.disconnect(); }
  });
  watcher.observe(document.body, { childList: true, subtree: true });
  return true;`;

/** Presses Burn and notes when the button turns to "Burned ✓": the output is written, re-opened and checked by then. */
const PRESS_BURN = `
  const times = window.__bench;
  const buttons = () => [...document.querySelectorAll('#toolbar button')];
  const burn = buttons().find((b) => b.textContent.trim().startsWith('Burn ('));
  if (!burn) return false;
  const watcher = new MutationObserver(() => {
    if (buttons().some((b) => b.textContent.trim().startsWith('Burned'))) { times.burnt = performance.now(); times.burntWall = Date.now(); watcher.disconnect(); }
  });
  watcher.observe(document.body, { childList: true, subtree: true, characterData: true });
  times.readingAtBurn = document.querySelector('#reading-status')?.textContent ?? '';
  times.notesAtBurn = document.querySelector('#reading-notes')?.textContent ?? '';
  times.burnStart = performance.now();
  times.burnStartWall = Date.now();
  burn.click();
  // Asked whether to wait for the reading, the user takes the offered answer: wait, then burn.
  const asking = setInterval(() => {
    const wait = document.querySelector('#still-reading-wait');
    if (wait) { times.asked = true; wait.click(); }
    if (times.burnt !== undefined) clearInterval(asking);
  }, 50);
  return true;`;


/** The steps, longest first: "name 1234 ms (50×)". */
const stepLine = (totals: StepTotals) =>
  Object.entries(totals)
    .sort((a, b) => b[1].ms - a[1].ms)
    .map(([name, t]) => `${name} ${t.ms.toFixed(0)} ms${t.n > 1 ? ` (${t.n}x)` : ''}`)
    .join('; ');

interface PageTimes {
  chosen?: number;
  opened?: number;
  burnStart?: number;
  burnt?: number;
  burnStartWall?: number;
  burntWall?: number;
  /** The studio asked whether to wait for the reading before burning. */
  asked?: boolean;
  /** The reading's status line when Burn was pressed. */
  readingAtBurn?: string;
  /** The sidebar's reading notes then. */
  notesAtBurn?: string;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value: number) => `${value.toFixed(0)} ms`;
const mb = (kb: number) => `${(kb / 1024).toFixed(0)} MB`;

async function timed(command: string, args: string[]): Promise<number> {
  const started = process.hrtime.bigint();
  await run(command, args, { maxBuffer: 64 * 1024 * 1024 });
  return Number(process.hrtime.bigint() - started) / 1e6;
}

/**
 * The studio's measured steps that ran after the page time `window.__bench[from]` (Burn pressed, or
 * the file chosen), in the order they began, as "name +start..+end" in ms from then, up to the mark
 * `window.__bench[to]` shown as `label`.
 */
async function spansSince(session: WebDriverSession, from = 'burnStart', to = 'burnt', label = 'Burned shown'): Promise<string> {
  const spans = await session.execute<{ name: string; start: number; end: number }[]>(
    `
    const [fromKey, toKey, label] = arguments;
    const from = window.__bench[fromKey];
    const spans = performance.getEntriesByType('measure')
      .filter((m) => m.name.startsWith('murkel:') && m.startTime + m.duration >= from)
      .map((m) => ({ name: m.name.slice(7), start: m.startTime - from, end: m.startTime + m.duration - from }));
    spans.push({ name: label, start: window.__bench[toKey] - from, end: window.__bench[toKey] - from });
    return spans;`,
    from,
    to,
    label,
  );
  // Steps that ran many times (a page each) are shown once, from the first start to the last end.
  const merged = new Map<string, { start: number; end: number; n: number }>();
  for (const s of spans) {
    const m = merged.get(s.name);
    merged.set(s.name, m ? { start: Math.min(m.start, s.start), end: Math.max(m.end, s.end), n: m.n + 1 } : { ...s, n: 1 });
  }
  return [...merged.entries()]
    .sort((a, b) => a[1].start - b[1].start)
    .map(([name, m]) => `${name}${m.n > 1 ? ` (${m.n}x)` : ''} +${m.start.toFixed(0)}..+${m.end.toFixed(0)}`)
    .join('; ');
}

let probePid = 0;
function threadTicks(): Map<string, number> {
  const out = new Map<string, number>();
  if (!probePid) return out;
  for (const t of readdirSync(`/proc/${probePid}/task`)) {
    try {
      const stat = readFileSync(`/proc/${probePid}/task/${t}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      out.set(`${name}#${t}`, Number(f[11]) + Number(f[12]));
    } catch {}
  }
  return out;
}
function tickDelta(a: Map<string, number>, b: Map<string, number>): string {
  return [...b].map(([k, v]) => [k, v - (a.get(k) ?? 0)] as const).filter(([, d]) => d > 0).sort((x, y) => y[1] - x[1]).map(([k, d]) => `${k} ${d * 10}ms`).join(', ');
}
/** Opens the file through the file input and burns it through the toolbar; gives both page times. */
async function openAndBurn(
  session: WebDriverSession,
  path: string,
  timeoutMs: number,
  /** Time left between the open and the burn, as a user reading the findings would. */
  waitMs = 0,
): Promise<{ open: number; burn: number; asked: boolean; times: PageTimes; openSteps: StepTotals; openSpans: string; waitSpans: string; burnSteps: StepTotals }> {
  await waitFor('the landing screen', () => session.execute<boolean>(DISCARD_AND_CHECK));
  await session.execute(WATCH_OPEN);
  const t0 = threadTicks();
  await session.sendKeys(await session.findElement('#file-input'), path);
  await waitFor(`${path} open`, () => session.execute<boolean>('return window.__bench.opened !== undefined;'), timeoutMs);
  if (probePid) console.log(`desktop probe open threads: ${tickDelta(t0, threadTicks())}`);
  const openSteps = await session.execute<StepTotals>(STEP_TOTALS);
  const openSpans = await spansSince(session, 'chosen', 'opened', 'Workspace shown');
  if (waitMs > 0) await new Promise((resolve) => setTimeout(resolve, waitMs));
  // What ran while the user looked at the workspace; the burn forgets these steps when it begins.
  await session.execute('window.__bench.beforeBurn = performance.now(); return true;');
  const waitSpans = await spansSince(session, 'opened', 'beforeBurn', 'Burn about to be pressed');
  await waitFor('the Burn button', () => session.execute<boolean>(PRESS_BURN), timeoutMs);
  const times = await waitFor(
    `${path} burnt`,
    () => session.execute<PageTimes>('return window.__bench;').then((t) => (t.burnt !== undefined ? t : undefined)),
    timeoutMs,
  );
  const burnSteps = await session.execute<StepTotals>(STEP_TOTALS);
  await session.click(await session.findElement('#new-file'));
  // The burnt output was not exported, so the studio may ask before discarding the boxes.
  await waitFor('the landing screen again', () => session.execute<boolean>(DISCARD_AND_CHECK));
  return {
    open: (times.opened ?? NaN) - (times.chosen ?? NaN),
    burn: (times.burnt ?? NaN) - (times.burnStart ?? NaN),
    asked: times.asked === true,
    times,
    openSteps,
    openSpans,
    waitSpans,
    burnSteps,
  };
}

/** The longest the page's thread went without running a 10 ms timer, from now for `ms`: how long other work held it. */
const HOLD_WATCH = `
  const times = window.__bench;
  times.longestHold = 0;
  let last = performance.now();
  const beat = setInterval(() => {
    const now = performance.now();
    times.longestHold = Math.max(times.longestHold, now - last - 10);
    last = now;
  }, 10);
  setTimeout(() => { clearInterval(beat); times.holdDone = true; }, arguments[0]);
  return true;`;

/** Opens the file and, from `afterMs` after the workspace shows, watches the page's thread for `forMs`; gives the longest hold. */
async function longestHoldAfterOpen(session: WebDriverSession, path: string, afterMs: number, forMs: number): Promise<number> {
  await waitFor('the landing screen', () => session.execute<boolean>(DISCARD_AND_CHECK));
  await session.execute(WATCH_OPEN);
  await session.sendKeys(await session.findElement('#file-input'), path);
  await waitFor(`${path} open`, () => session.execute<boolean>('return window.__bench.opened !== undefined;'), 300_000);
  await new Promise((resolve) => setTimeout(resolve, afterMs));
  await session.execute(HOLD_WATCH, forMs);
  await waitFor('the watch over the thread', () => session.execute<boolean>('return window.__bench.holdDone === true;'), forMs + 60_000);
  const hold = await session.execute<number>('return window.__bench.longestHold;');
  await session.click(await session.findElement('#new-file'));
  await waitFor('the landing screen again', () => session.execute<boolean>(DISCARD_AND_CHECK));
  return hold;
}

/** A memory figure of the process, in kB, from its status file. */
function statusKb(pid: number, key: 'VmRSS' | 'VmHWM'): number {
  return Number(new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? NaN);
}

async function withShell<T>(body: (env: ShellEnvironment, session: WebDriverSession) => Promise<T>): Promise<T> {
  const env = await startShellEnvironment();
  try {
    const session = await openSession(env.driver);
    try {
      await waitForApp(session);
      await tellPinnedCores(session);
      return await body(env, session);
    } finally {
      await session.quit().catch(() => {});
    }
  } finally {
    await env.stop();
  }
}

it('desktop window against the native tools', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'murkel-desktop-bench-'));
  try {
    const makers: [string, string, () => Promise<Uint8Array>][] = [
      ['text', 'text-50', () => textPdf(50)],
      ['text-user', 'text-50', () => textPdf(50)],
      ['photo-pages', 'photo-10', () => photoPdf(10, folder)],
      ['memory', 'text-200', () => textPdf(200)],
    ];
    for (const [part, name, make] of makers) if (PARTS.has(part)) await writeFile(join(folder, `${name}.pdf`), await make());
    const photo = join(folder, 'photo-24mp.jpg');
    const scene = join(folder, 'scene-24mp.jpg');
    const sign = join(folder, 'sign-24mp.jpg');
    if (PARTS.has('photo')) {
      await run('convert', ['-seed', '11', '-size', '6000x4000', 'plasma:fractal', '-blur', '0x1', '-quality', '90', photo]);
      // A holiday snap: smooth sky and land, a few strokes of detail, no print.
      await run('convert', ['-seed', '7', '-size', '6000x4000', 'plasma:fractal', '-blur', '0x6', '-quality', '90', scene]);
      // The same snap with a sign in it: a few lines of print that the background reading takes up.
      await run('convert', [
        '-seed', '7', '-size', '6000x4000', 'plasma:fractal', '-blur', '0x6',
        '-fill', '#f4f1e8', '-draw', 'rectangle 3400,600 5600,1500', '-fill', '#202020', '-font', 'DejaVu-Sans', '-pointsize', '110',
        '-draw', "text 3520,850 'HARBOUR CAFE'", '-draw', "text 3520,1050 'Open daily 8 to 6'", '-draw', "text 3520,1250 'Call 020 7946 0018'",
        '-quality', '90', sign,
      ]);
    }
    const scans = PARTS.has('scans') ? { a4: await scannedA4(folder, 1), ten: await scannedA4(folder, 10) } : null;
    console.log(`load: ${(await readFile('/proc/loadavg', 'utf8')).trim()}`);

    // Scans, each run in a fresh window as a user's first scan of the day: the ten pages first,
    // paying for the readers' start, then the single page with the readers warm.
    if (scans) {
      const tens: ScanRun[] = [];
      const a4s: ScanRun[] = [];
      let cores = 0;
      for (let r = 0; r < RUNS; r++) {
        await withShell(async (_env, session) => {
          cores = await reportedCores(session);
          tens.push(await readScan(session, scans.ten));
          a4s.push(await readScan(session, scans.a4));
        });
      }
      const of = (runs: ScanRun[], key: 'opened' | 'firstFinding' | 'read') => `${ms(median(runs.map((x) => x[key])))} (runs ${runs.map((x) => ms(x[key])).join(', ')})`;
      console.log(`desktop scans: the page is told of ${cores} cores`);
      console.log(
        `desktop scan-a4-10, first open in the window: workspace ${of(tens, 'opened')}; first finding ${of(tens, 'firstFinding')} (target 10 s); ` +
          `every page read ${of(tens, 'read')}; ${tens.at(-1)?.rows} rows listed`,
      );
      console.log(`desktop scan-a4-10 steps (last run): ${stepLine(tens.at(-1)?.steps ?? {})}`);
      console.log(`desktop scan-a4-1, A4 at 300 dpi, readers warm: read ${of(a4s, 'read')} (target 6 s); first finding ${of(a4s, 'firstFinding')}; ${a4s.at(-1)?.rows} rows listed`);
      console.log(`desktop scan-a4-1 steps (last run): ${stepLine(a4s.at(-1)?.steps ?? {})}`);
    }

    // Memory first, in a web process of its own, so earlier runs do not lift its peak: burnt at once,
    // then after the background passes over the open document (words, ink) have had their time.
    for (const waitMs of PARTS.has('memory') ? [0, MEMORY_WAIT_MS] : []) await withShell(async (env, session) => {
      const label = waitMs ? `text-200 burnt after ${waitMs / 1000} s` : 'text-200';
      const pid = await waitFor('the web process', () => descendantRunning(env.driver.process, WEB_PROCESS));
      const empty = statusKb(pid, 'VmRSS');
      const samples: { at: number; rss: number }[] = [];
      const sampler = setInterval(() => samples.push({ at: Date.now(), rss: statusKb(pid, 'VmRSS') }), 100);
      let result: Awaited<ReturnType<typeof openAndBurn>>;
      try {
        result = await openAndBurn(session, join(folder, 'text-200.pdf'), 600_000, waitMs);
      } finally {
        clearInterval(sampler);
      }
      const start = result.times.burnStartWall ?? 0;
      const end = result.times.burntWall ?? 0;
      // Pages go at an even pace, so a quarter of the burn's time is about page 50.
      const quarter = start + (end - start) / 4;
      const upTo = (limit: number) => Math.max(...samples.filter((s) => s.at >= start && s.at <= limit).map((s) => s.rss));
      const atQuarter = upTo(quarter);
      const opened = Math.max(...samples.filter((s) => s.at < start).map((s) => s.rss));
      const peak = upTo(end);
      console.log(
        `desktop memory ${label}: web process peak (VmHWM) ${mb(statusKb(pid, 'VmHWM'))}; RSS with no document ${mb(empty)}, ` +
          `before the burn ${mb(opened)}; ` +
          `during the burn RSS up to page ~50 ${mb(atQuarter)}, ` +
          `up to page 200 ${mb(peak)}, growth ${((peak - atQuarter) / 1024 / 150).toFixed(2)} MB per page; burn ${ms(result.burn)}`,
      );
      const tenths = Array.from({ length: 10 }, (_, i) => {
        const from = start + ((end - start) * i) / 10;
        const to = start + ((end - start) * (i + 1)) / 10;
        return mb(Math.max(...samples.filter((s) => s.at >= from && s.at <= to).map((s) => s.rss)));
      });
      console.log(`desktop memory ${label}: RSS peak in each tenth of the burn ${tenths.join(', ')}`);
    });

    await withShell(async (env, session) => {
      const pdfs = [...(PARTS.has('text') ? ['text-50'] : []), ...(PARTS.has('photo-pages') ? ['photo-10'] : [])];
      for (const name of pdfs) {
        const pdf = join(folder, `${name}.pdf`);
        const ours = { open: [] as number[], burn: [] as number[] };
        const native = { text: [] as number[], flatten: [] as number[] };
        let steps = { open: {} as StepTotals, burn: {} as StepTotals };
        // One unmeasured pass warms up both sides.
        await openAndBurn(session, pdf, 300_000);
        await nativeFlatten(pdf, folder);
        for (let r = 0; r < RUNS; r++) {
          const result = await openAndBurn(session, pdf, 300_000);
          ours.open.push(result.open);
          ours.burn.push(result.burn);
          steps = { open: result.openSteps, burn: result.burnSteps };
          native.text.push(await timed('pdftotext', [pdf, join(folder, 'out.txt')]));
          native.flatten.push((await nativeFlatten(pdf, folder)).ms);
        }
        const [open, burn, text, flatten] = [ours.open, ours.burn, native.text, native.flatten].map(median);
        console.log(
          `desktop ${name}: open + detect ${ms(open)} vs pdftotext ${ms(text)}, ratio ${(open / text).toFixed(2)}x; ` +
            `burn + verify ${ms(burn)} vs mutool draw + img2pdf ${ms(flatten)}, ratio ${(burn / flatten).toFixed(2)}x`,
        );
        console.log(`desktop ${name} open steps (last run): ${stepLine(steps.open)}`);
        console.log(`desktop ${name} burn steps (last run): ${stepLine(steps.burn)}`);
      }
      if (PARTS.has('text-user')) {
        probePid = await waitFor('the web process', () => descendantRunning(env.driver.process, WEB_PROCESS));
        // As a user works: Burn pressed 1.5 s after the workspace shows, with the background work after
        // the open (word boxes, ink checks) under way.
        const pdf = join(folder, 'text-50.pdf');
        const ours = { open: [] as number[], burn: [] as number[] };
        const native = { text: [] as number[], flatten: [] as number[] };
        let last: Awaited<ReturnType<typeof openAndBurn>> | undefined;
        await openAndBurn(session, pdf, 300_000, USER_WAIT_MS);
        for (let r = 0; r < RUNS; r++) {
          last = await openAndBurn(session, pdf, 300_000, USER_WAIT_MS);
          ours.open.push(last.open);
          ours.burn.push(last.burn);
          native.text.push(await timed('pdftotext', [pdf, join(folder, 'out.txt')]));
          native.flatten.push((await nativeFlatten(pdf, folder)).ms);
        }
        const [open, burn, text, flatten] = [ours.open, ours.burn, native.text, native.flatten].map(median);
        console.log(
          `desktop text-50, Burn ${USER_WAIT_MS / 1000} s after the workspace shows: open + detect ${ms(open)} vs pdftotext ${ms(text)}, ratio ${(open / text).toFixed(2)}x (target 3x); ` +
            `burn + verify ${ms(burn)} vs mutool draw + img2pdf ${ms(flatten)}, ratio ${(burn / flatten).toFixed(2)}x (target 0.85x); ` +
            `runs: opens ${ours.open.map(ms).join(', ')}, burns ${ours.burn.map(ms).join(', ')}`,
        );
        if (last) console.log(`desktop text-50 burn steps, Burn after ${USER_WAIT_MS / 1000} s (last run): ${stepLine(last.burnSteps)}`);
        if (last) console.log(`desktop text-50 from the file chosen to the workspace shown (last run): ${last.openSpans}`);
        if (last) console.log(`desktop text-50 from the workspace shown to Burn (last run): ${last.waitSpans}`);
        if (last) console.log(`desktop text-50 from Burn pressed to "Burned" (last run): ${await spansSince(session)}`);
        if (last) console.log(`desktop text-50 when Burn was pressed (last run): reading status "${last.times.readingAtBurn ?? ''}", asked to wait for the reading: ${last.asked}`);
      }
      if (!PARTS.has('photo')) return;
      const opens: number[] = [];
      const burns: number[] = [];
      let askedAtOnce = 0;
      await openAndBurn(session, photo, 300_000);
      for (let r = 0; r < RUNS; r++) {
        const result = await openAndBurn(session, photo, 300_000);
        opens.push(result.open);
        burns.push(result.burn);
        if (result.asked) askedAtOnce += 1;
        if (r === RUNS - 1) {
          console.log(`desktop photo-24mp open steps (last run): ${stepLine(result.openSteps)}`);
          console.log(`desktop photo-24mp burn steps (last run): ${stepLine(result.burnSteps)}`);
        }
      }
      console.log(`desktop photo-24mp: open ${ms(median(opens))}; burn + verify ${ms(median(burns))}, asked to wait for the reading in ${askedAtOnce} of ${RUNS} (target 2000 ms)`);
      // As a user works: the photo's background work (deciding where text may be, reading it) is on
      // and has begun when Burn is pressed, 1.5 s after the workspace shows.
      // The background work alone: from half a second after the workspace shows (the open's own work
      // is done), how long at most it holds the page's thread while it decides and reads.
      for (const [label, file] of [['scene-24mp', scene], ['sign-24mp', sign]]) {
        const holds: number[] = [];
        for (let r = 0; r < RUNS; r++) holds.push(await longestHoldAfterOpen(session, file, 500, 8000));
        console.log(`desktop ${label}: longest hold of the page's thread by background work ${ms(median(holds))} (runs ${holds.map(ms).join(', ')}; target 50 ms)`);
      }
      for (const [label, file] of [['photo-24mp', photo], ['scene-24mp', scene], ['sign-24mp', sign]]) {
        const userBurns: number[] = [];
        let asked = 0;
        let reading = 0;
        for (let r = 0; r < RUNS; r++) {
          const result = await openAndBurn(session, file, 300_000, USER_WAIT_MS);
          userBurns.push(result.burn);
          if (result.asked) asked += 1;
          if (result.times.readingAtBurn) reading += 1;
          if (r === RUNS - 1 && result.times.notesAtBurn) console.log(`desktop ${label} reading notes when Burn was pressed: ${result.times.notesAtBurn}`);
          if (r === RUNS - 1) console.log(`desktop ${label} burn steps, Burn after ${USER_WAIT_MS / 1000} s (last run): ${stepLine(result.burnSteps)}`);
        }
        console.log(
          `desktop ${label}, Burn ${USER_WAIT_MS / 1000} s after the workspace shows: burn + verify ${ms(median(userBurns))} ` +
            `(runs ${userBurns.map(ms).join(', ')}; reading when pressed in ${reading} and asked to wait for it in ${asked} of ${RUNS}; target 2500 ms)`,
        );
      }
    });
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
});
