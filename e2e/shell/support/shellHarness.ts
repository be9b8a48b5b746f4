/**
 * Runs the real desktop shell under Xvfb for the end-to-end tests: a private X display, an isolated
 * HOME and XDG folders, WebKitWebDriver on 127.0.0.1, and cleanup of every process started here.
 */
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll } from 'vitest';
import { type ElementRef, WebDriverSession } from './webDriver';

const run = promisify(execFile);

export const REPO = resolve(import.meta.dirname, '../../..');
export const SHELL_BINARY = join(REPO, 'build/shell/murkel-studio');
export const AUTOMATION_BINARY = join(REPO, 'build/shell/murkel-studio-automation');
export const X11_HELPER = join(REPO, 'build/shell/murkel-test-x11');
export const APP_DIR = join(REPO, 'build/app');
export const APP_URL = 'murkel://localhost/';
/** The application name the automation binary reports; WebDriver matches it against browserName. */
export const BROWSER_NAME = 'murkel-studio';

export function sleep(ms: number) {
  return new Promise((r) => setTimeout(r, ms));
}

/** Polls until check gives a value other than undefined/false, or fails after timeoutMs (long: a busy machine is slow, and only a failure waits it out). */
export async function waitFor<T>(what: string, check: () => Promise<T | undefined | false> | T | undefined | false, timeoutMs = 60_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  while (Date.now() < deadline) {
    try {
      const value = await check();
      if (value !== undefined && value !== false) return value;
    } catch (error) {
      lastError = error;
    }
    await sleep(150);
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${String(lastError)}` : ''}`);
}

/** All descendants of a process, found through /proc, deepest first. */
function descendants(pid: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const list = children.get(ppid) ?? [];
      list.push(Number(entry));
      children.set(ppid, list);
    } catch {
      // The process ended while we looked.
    }
  }
  const out: number[] = [];
  const visit = (p: number) => {
    for (const child of children.get(p) ?? []) {
      visit(child);
      out.push(child);
    }
  };
  visit(pid);
  return out;
}

/** The process started (directly or not) by parent whose executable is binary, if any. */
export function descendantRunning(parent: ChildProcess, binary: string): number | undefined {
  if (!parent.pid) return undefined;
  return descendants(parent.pid).find((pid) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`) === binary && isRunning(pid);
    } catch {
      return false;
    }
  });
}

/** Running descendants of a process whose command name (as /proc shows it, 15 characters at most) is name. */
export function descendantsNamed(pid: number, name: string): number[] {
  return descendants(pid).filter((p) => {
    try {
      return readFileSync(`/proc/${p}/comm`, 'utf8').trim() === name && isRunning(p);
    } catch {
      return false;
    }
  });
}

export function isRunning(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3) !== 'Z';
  } catch {
    return false;
  }
}

/** Ends a process we started and everything it started, by process id, and waits until they are gone. */
export async function killTree(child: ChildProcess | undefined) {
  if (!child?.pid || child.exitCode !== null || child.signalCode !== null) return;
  const pids = [...descendants(child.pid), child.pid];
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // Already gone.
    }
  }
  const deadline = Date.now() + 5000;
  while (Date.now() < deadline && pids.some(isRunning)) await sleep(50);
}

export function exitOf(child: ChildProcess, timeoutMs: number): Promise<number | null> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(child.exitCode);
  return new Promise((resolvePromise, reject) => {
    const timer = setTimeout(() => reject(new Error(`process ${child.pid} did not exit within ${timeoutMs} ms`)), timeoutMs);
    child.once('exit', (code) => {
      clearTimeout(timer);
      resolvePromise(code);
    });
  });
}

async function freePort(): Promise<number> {
  return new Promise((resolvePromise, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolvePromise(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

export interface Screen {
  readonly display: string;
  readonly xvfb: ChildProcess;
}

/** A private Xvfb display; -displayfd lets the server pick a free number, and -noreset keeps it up between clients. */
export async function startXvfb(): Promise<Screen> {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-noreset', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise<string>((resolvePromise, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb did not report a display within 15 s')), 15_000);
    let text = '';
    xvfb.stdio[3]?.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolvePromise(text.trim());
      }
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
  return { display: `:${number}`, xvfb };
}

export interface Home {
  readonly root: string;
  readonly downloads: string;
  readonly env: NodeJS.ProcessEnv;
  remove(): Promise<void>;
}

/** Isolated HOME and XDG folders; the download folder is named in user-dirs.dirs and not created yet. */
export function makeHome(display: string): Home {
  const root = mkdtempSync(join(tmpdir(), 'murkel-shell-home-'));
  const runtime = join(root, 'runtime');
  mkdirSync(runtime, { mode: 0o700 });
  mkdirSync(join(root, '.config'));
  const downloads = join(root, 'Fetched files');
  writeFileSync(join(root, '.config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="$HOME/Fetched files"\n`);
  const env: NodeJS.ProcessEnv = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    DISPLAY: display,
    HOME: root,
    XDG_CONFIG_HOME: join(root, '.config'),
    XDG_DATA_HOME: join(root, '.local/share'),
    XDG_CACHE_HOME: join(root, '.cache'),
    XDG_RUNTIME_DIR: runtime,
    NO_AT_BRIDGE: '1',
    GTK_A11Y: 'none',
    // The engine's own switches (WEBKIT_*, JSC_*) set for a run reach the shell; nothing else of
    // the caller's environment does.
    ...Object.fromEntries(Object.entries(process.env).filter(([name]) => /^(WEBKIT|JSC)_/.test(name))),
  };
  // A web process of a shell that has just quit may still be writing its shader cache for a moment.
  const remove = async () => {
    for (let attempt = 0; ; attempt++) {
      try {
        rmSync(root, { recursive: true, force: true });
        return;
      } catch (error) {
        if (attempt >= 50) throw error;
        await sleep(200);
      }
    }
  };
  return { root, downloads, env, remove };
}

export interface Driver {
  readonly url: string;
  readonly process: ChildProcess;
  stop(): Promise<void>;
}

export async function startDriver(home: Home): Promise<Driver> {
  const port = await freePort();
  const child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env: home.env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr?.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
  const url = `http://127.0.0.1:${port}`;
  await waitFor(`WebKitWebDriver on ${url} (${stderr})`, async () => {
    const response = await fetch(`${url}/status`, { signal: AbortSignal.timeout(1000) });
    return response.ok;
  });
  return { url, process: child, stop: () => killTree(child) };
}

/** A session on the given shell binary, which the driver starts with no arguments. */
export function openSession(driver: Driver, binary = AUTOMATION_BINARY, timeoutMs = 60_000) {
  return WebDriverSession.create(
    driver.url,
    { browserName: BROWSER_NAME, 'webkitgtk:browserOptions': { binary, args: [] } },
    timeoutMs,
  );
}

/** Waits until the start page has run its scripts. */
export async function waitForApp(session: WebDriverSession) {
  await waitFor('the start page', () =>
    session.execute<boolean>(`return location.href.startsWith('murkel://localhost/') && document.readyState === 'complete';`),
  );
}

const SAVED_AS = /^Saved to .+ as (.+)$/;

/**
 * Presses the visible Export, then Save in the dialog, and gives the path of the file the shell
 * wrote to the download folder, by the name the dialog says it went under.
 */
export async function exportAndSave(session: WebDriverSession, downloads: string): Promise<string> {
  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const exportButton = await session.execute<ElementRef | null>(
    "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Export' && b.offsetParent !== null) ?? null;",
  );
  if (!exportButton) throw new Error('no Export button is shown');
  await session.click(exportButton);
  await waitFor('the export dialog', () => text('#export-save').then((t) => t !== null), 120_000);
  await session.click(await session.findElement('#export-save'));
  const outcome = await waitFor('where the file went', () => text('#export-outcome').then((o) => (o && SAVED_AS.test(o) ? o : undefined)), 120_000);
  return join(downloads, SAVED_AS.exec(outcome)![1]);
}

export async function xdotool(display: string, ...args: string[]): Promise<string> {
  const { stdout } = await run('xdotool', args, { env: { ...process.env, DISPLAY: display }, timeout: 20_000 });
  return stdout;
}

export interface WindowGeometry {
  readonly id: string;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** The first visible window whose title matches and that is laid out (wider than 100 px), if any. */
export async function visibleWindow(display: string, titlePattern: string): Promise<WindowGeometry | undefined> {
  const ids = (await xdotool(display, 'search', '--onlyvisible', '--name', titlePattern).catch(() => '')).trim().split('\n').filter(Boolean);
  for (const id of ids) {
    const shell = await xdotool(display, 'getwindowgeometry', '--shell', id).catch(() => '');
    const value = (key: string) => Number(new RegExp(`^${key}=(\\d+)`, 'm').exec(shell)?.[1] ?? 0);
    if (value('WIDTH') > 100) return { id, x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
  }
  return undefined;
}

/** Waits for the visible top-level window whose title matches, as X sees it. */
export async function findWindow(display: string, titlePattern: string): Promise<WindowGeometry> {
  return waitFor(`a window titled ${titlePattern}`, () => visibleWindow(display, titlePattern));
}

/** The main window, whatever the page calls itself: "Murkel Studio", "{name} — Murkel Studio" or the start page's title. */
export const SHELL_TITLE = '^(.+ — )?Murkel Studio( — 100% On-Device.*)?$';

/** Screen position of a point of the page: the window origin plus the menu bar above the view. */
export async function pageToScreen(session: WebDriverSession, display: string, x: number, y: number) {
  const window = await findWindow(display, SHELL_TITLE);
  const inner = await session.execute<{ w: number; h: number }>('return { w: innerWidth, h: innerHeight };');
  return { x: Math.round(window.x + x), y: Math.round(window.y + (window.height - inner.h) + y) };
}

export function appAssets(): string[] {
  return existsSync(join(APP_DIR, 'assets')) ? readdirSync(join(APP_DIR, 'assets')) : [];
}

/** Everything one test file needs: display, home, driver; torn down in reverse. */
export async function startShellEnvironment() {
  const screen = await startXvfb();
  const home = makeHome(screen.display);
  const driver = await startDriver(home);
  return {
    screen,
    home,
    driver,
    async stop() {
      await driver.stop();
      await killTree(screen.xvfb);
      await home.remove();
    },
  };
}

export type ShellEnvironment = Awaited<ReturnType<typeof startShellEnvironment>>;

/** Registers a describe block's set-up and tear-down: a shell environment with one session on the loaded app. */
export function useShellSession(): { readonly env: ShellEnvironment; readonly session: WebDriverSession } {
  const shell = {} as { env: ShellEnvironment; session: WebDriverSession };
  beforeAll(async () => {
    shell.env = await startShellEnvironment();
    shell.session = await openSession(shell.env.driver);
    await waitForApp(shell.session);
  });
  afterAll(async () => {
    await shell.session?.quit().catch(() => {});
    await shell.env?.stop();
  });
  return shell;
}

