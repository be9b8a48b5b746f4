/**
 * The shell outlives its web process, and under root gives the processes it starts no capability
 * beyond the two the sandbox needs.
 */
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { makeFixtures } from '../support/fixtures';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import {
  AUTOMATION_BINARY,
  descendantRunning,
  descendantsNamed,
  exitOf,
  findWindow,
  killTree,
  openSession,
  SHELL_BINARY,
  SHELL_TITLE,
  sleep,
  startShellEnvironment,
  waitFor,
  waitForApp,
  xdotool,
} from './support/shellHarness';

const WEB_PROCESS = 'WebKitWebProces';
const NETWORK_PROCESS = 'WebKitNetworkPr';

function capabilities(pid: number): bigint {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return BigInt(`0x${/^CapEff:\s*([0-9a-f]+)/m.exec(status)?.[1] ?? '0'}`);
}

const CAP_NET_ADMIN = 12n;
const CAP_SYS_ADMIN = 21n;
const isRoot = process.getuid?.() === 0;

describe('faults of the web process', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let shell: ChildProcess | undefined;
  let stderr = '';

  beforeAll(async () => {
    env = await startShellEnvironment();
  });
  afterEach(() => killTree(shell));
  afterAll(async () => {
    await env?.stop();
  });

  const launch = () => {
    stderr = '';
    shell = spawn(SHELL_BINARY, [], { env: env.home.env, stdio: ['ignore', 'ignore', 'pipe'] });
    shell.stderr?.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
    return shell;
  };
  const webProcess = (pid: number) => waitFor('the web process', () => descendantsNamed(pid, WEB_PROCESS)[0]);
  /** Kills every web process of the shell (the page's and the offline-cache worker's); gives the new one that follows. */
  async function killWebProcesses(pid: number): Promise<number> {
    await webProcess(pid);
    // A process killed while WebKit is still launching it counts as a failed launch, not as a crash.
    await sleep(3000);
    const killed = descendantsNamed(pid, WEB_PROCESS);
    for (const p of killed) process.kill(p, 'SIGKILL');
    return waitFor(`a new web process after ${killed.join(', ')} (${stderr})`, () => descendantsNamed(pid, WEB_PROCESS).find((p) => !killed.includes(p)), 30_000);
  }

  // WebDriver loses its session with the page's process, so the window's title shows the fresh start
  // page; the address it loads (with crashed=1) is checked by the native tests.
  it('loads the app again when the web process is killed', async () => {
    const session = await openSession(env.driver);
    try {
      await waitForApp(session);
      // Once mounted, the app names the window itself; the test's title goes on after that.
      await waitFor('the app', () => session.title().then((t) => t === 'Murkel Studio \u2014 100% On-Device Document & Photo Sanitizer'), 90_000);
      const shellPid = descendantRunning(env.driver.process, AUTOMATION_BINARY);
      expect(shellPid).toBeDefined();
      await session.execute('document.title = "Before the crash — Murkel Studio"; return null;');
      await findWindow(env.screen.display, '^Before the crash — Murkel Studio$');
      await killWebProcesses(shellPid ?? 0);
      const reloaded = await findWindow(env.screen.display, '^Murkel Studio( — 100% On-Device.*)?$');
      expect(reloaded.width).toBeGreaterThan(100);
    } finally {
      await session.quit().catch(() => {});
    }
  });

  /** The text the reloaded window shows, read off the screen: WebDriver's session died with the page's process. */
  async function landingText(): Promise<string> {
    const shot = join(mkdtempSync(join(tmpdir(), 'murkel-crash-')), 'screen.png');
    // Read until the landing screen is up; the notice, when there is one, comes with its first drawing.
    return waitFor('the landing screen on the display', () => {
      execFileSync('import', ['-display', env.screen.display, '-window', 'root', shot]);
      const text = execFileSync('tesseract', [shot, '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).replace(/\s+/g, ' ');
      return text.includes('Drop your PDF') ? text : undefined;
    }, 60_000);
  }

  it.each([
    ['a file was open', true],
    ['no file was open', false],
  ])('after the web process is killed while %s, the crash notice shows only for an open file', async (_name, withFile) => {
    const session = await openSession(env.driver);
    try {
      await waitForApp(session);
      await waitFor('the app', () => session.title().then((t) => t === 'Murkel Studio \u2014 100% On-Device Document & Photo Sanitizer'), 90_000);
      if (withFile) {
        const fixtures = await makeFixtures();
        await session.sendKeys(await session.findElement('#file-input'), fixtures.statementPdf);
        await findWindow(env.screen.display, '^statement\\.pdf — Murkel Studio$');
      }
      const shellPid = descendantRunning(env.driver.process, AUTOMATION_BINARY) ?? 0;
      await killWebProcesses(shellPid);
      await findWindow(env.screen.display, '^Murkel Studio( — 100% On-Device.*)?$');
      const text = await landingText();
      expect(text.includes('stopped while working on your file')).toBe(withFile);
    } finally {
      await session.quit().catch(() => {});
    }
  });

  it('still quits with status 0 after the web process died', async () => {
    const child = launch();
    const window = await findWindow(env.screen.display, SHELL_TITLE);
    await killWebProcesses(child.pid ?? 0);
    await waitFor('the reload', () => stderr.includes('The web process crashed; loading the app again'));
    await xdotool(env.screen.display, 'mousemove', '--sync', String(window.x + 600), String(window.y + 400));
    await xdotool(env.screen.display, 'key', 'ctrl+q');
    expect(await exitOf(child, 20_000)).toBe(0);
  });

  it.skipIf(!isRoot)('under root says so and leaves the web process only the sandbox capabilities', async () => {
    const child = launch();
    await findWindow(env.screen.display, SHELL_TITLE);
    const web = await webProcess(child.pid ?? 0);
    const network = await waitFor('the network process', () => descendantsNamed(child.pid ?? 0, NETWORK_PROCESS)[0]);
    expect(stderr).toContain('running as root');
    expect(capabilities(web)).toBe((1n << CAP_NET_ADMIN) | (1n << CAP_SYS_ADMIN));
    expect(capabilities(network)).toBe((1n << CAP_NET_ADMIN) | (1n << CAP_SYS_ADMIN));
    expect(capabilities(child.pid ?? 0)).toBe(0n);
  });
});
