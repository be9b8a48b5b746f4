/**
 * Quitting with edits that were not exported asks "Discard the boxes on {name}?" in a native dialog;
 * Cancel keeps the studio open, Discard ends it with status 0. WebDriver accepts every beforeunload
 * prompt by itself, so the product binary is driven here with real clicks, at places measured
 * beforehand through an automated session on the same window size.
 */
import { spawn, type ChildProcess } from 'node:child_process';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  APP_URL,
  exitOf,
  findWindow,
  isRunning,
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
import type { WebDriverSession } from './support/webDriver';

interface Point {
  readonly x: number;
  readonly y: number;
}

/** The centre of the first visible button whose text matches, in page coordinates. */
function buttonCentre(session: WebDriverSession, pattern: string): Promise<Point> {
  return waitFor(`a button ${pattern}`, async () =>
    (await session.execute<Point | null>(
      `const b = [...document.querySelectorAll('button')].find((e) => new RegExp(arguments[0]).test(e.textContent.trim()) && e.offsetParent);
      if (!b) return null;
      const r = b.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
      pattern,
    )) ?? undefined, 60_000);
}

describe('quitting over unexported edits', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let shell: ChildProcess | undefined;
  let sample: Point;
  let clear: Point;
  let menuHeight = 0;

  beforeAll(async () => {
    env = await startShellEnvironment();
    const session = await openSession(env.driver);
    try {
      await waitForApp(session);
      sample = await buttonCentre(session, '^Try Sample Document');
      await session.navigate(APP_URL + '?sample=1');
      await waitForApp(session);
      clear = await buttonCentre(session, '^Clear');
      const window = await findWindow(env.screen.display, SHELL_TITLE);
      menuHeight = window.height - (await session.execute<number>('return innerHeight;'));
    } finally {
      await session.quit().catch(() => {});
    }
  });
  afterAll(async () => {
    await killTree(shell);
    await env?.stop();
  });

  it('asks, keeps the studio on Cancel, and ends with status 0 on Discard', async () => {
    const display = env.screen.display;
    shell = spawn(SHELL_BINARY, [], { env: env.home.env, stdio: 'ignore' });
    const window = await findWindow(display, SHELL_TITLE);
    const click = async (point: Point) => {
      await xdotool(display, 'mousemove', String(window.x + point.x), String(window.y + menuHeight + point.y));
      await sleep(100);
      await xdotool(display, 'click', '1');
    };
    const answer = async (key: string) => {
      const question = await findWindow(display, '^Discard the boxes on Confidential_Sample_Statement\\.png\\?$');
      await xdotool(display, 'mousemove', String(question.x + question.width / 2), String(question.y + 10));
      await sleep(300);
      await xdotool(display, 'key', key);
    };

    // The window keeps the shell's title while the app mounts, so nothing tells when the landing
    // screen takes clicks: the sample is clicked until it opens.
    const sampleOpen = () =>
      xdotool(display, 'search', '--onlyvisible', '--name', '^Confidential_Sample_Statement\\.png — Murkel Studio$').catch(() => undefined);
    await waitFor('the sample to open', async () => (await sampleOpen()) ?? (await click(sample), await sleep(3000), sampleOpen()), 90_000);
    await sleep(1500);
    await click(clear);
    await sleep(500);

    // Quit twice: the second waits for the question already asked.
    await xdotool(display, 'key', 'ctrl+q');
    await sleep(300);
    await xdotool(display, 'key', 'ctrl+q');
    await answer('Escape');
    // Longer than the shell waits for a page that does not answer: a question being asked is an answer.
    await sleep(7000);
    expect(isRunning(shell.pid ?? 0)).toBe(true);

    await xdotool(display, 'key', 'ctrl+q');
    await answer('alt+d');
    expect(await exitOf(shell, 20_000)).toBe(0);
  });
});
