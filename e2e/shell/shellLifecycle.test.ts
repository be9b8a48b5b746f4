/** The product binary on its own: closing or quitting ends it with status 0, and it never accepts automation. */
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { promisify } from 'node:util';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import {
  exitOf,
  findWindow,
  killTree,
  openSession,
  SHELL_BINARY,
  sleep,
  SHELL_TITLE,
  startShellEnvironment,
  waitFor,
  visibleWindow,
  X11_HELPER,
  xdotool,
} from './support/shellHarness';

const run = promisify(execFile);

describe('the product binary', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let shell: ChildProcess | undefined;

  beforeAll(async () => {
    env = await startShellEnvironment();
  });
  afterEach(() => killTree(shell));
  afterAll(async () => {
    await env?.stop();
  });

  const launch = () => {
    shell = spawn(SHELL_BINARY, [], { env: env.home.env, stdio: 'ignore' });
    return shell;
  };

  const endings: [string, (window: { id: string; x: number; y: number }, shell: ChildProcess) => Promise<unknown>][] = [
    ['its window is closed', (window) => run(X11_HELPER, ['close', window.id], { env: env.home.env, timeout: 10_000 })],
    [
      'Quit is chosen with Ctrl+Q',
      async (window) => {
        await xdotool(env.screen.display, 'mousemove', '--sync', String(window.x + 600), String(window.y + 400));
        await xdotool(env.screen.display, 'key', 'ctrl+q');
      },
    ],
    ['it is asked to terminate', async (_window, shell) => shell.kill('SIGTERM')],
  ];

  it.each(endings)('ends with status 0 when %s', async (_name, end) => {
    const child = launch();
    const window = await findWindow(env.screen.display, SHELL_TITLE);
    await end(window, child);
    expect(await exitOf(child, 15_000)).toBe(0);
  });

  it('shows the product name in the about item of the application menu', async () => {
    launch();
    const window = await findWindow(env.screen.display, SHELL_TITLE);
    const display = env.screen.display;
    const aboutWindow = () => visibleWindow(display, '^About Murkel Studio$');
    // The window can show before its menu bar takes clicks, so the menu is opened again until the
    // about window answers. On a busy machine GTK may handle a try's clicks only after the next try
    // has begun, and that try's Escape would then close the window just shown: so a try first looks
    // for a window that an earlier one opened, and the window counts only once it stays up.
    const steady = async () => {
      if (!(await aboutWindow())) return undefined;
      await sleep(1_000);
      return aboutWindow();
    };
    const about = await waitFor(
      'the about window',
      async () => {
        const open = await steady();
        if (open) return open;
        await xdotool(display, 'key', 'Escape');
        // The application menu is the first one of the menu bar; its first item is the about item.
        await xdotool(display, 'mousemove', '--sync', String(window.x + 40), String(window.y + 10));
        await xdotool(display, 'click', '1');
        await xdotool(display, 'mousemove', '--sync', String(window.x + 70), String(window.y + 36));
        await xdotool(display, 'click', '1');
        for (let wait = 0; wait < 40; wait++) {
          const shown = await steady();
          if (shown) return shown;
          await sleep(150);
        }
        return false;
      },
      90_000,
    );
    expect(about.width).toBeGreaterThan(100);
  });

  it('refuses a WebDriver session', async () => {
    const refusal = await openSession(env.driver, SHELL_BINARY, 15_000).then(() => 'accepted', (error: Error) => error.message);
    // The driver starts the binary, finds no automation on offer and gives up.
    expect(refusal).toMatch(/session not created/);
  });
});
