/** Real key presses under Xvfb: the page sees Ctrl+Z once, and the edit keys work in its text fields. */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openSession, pageToScreen, startShellEnvironment, waitFor, waitForApp, xdotool } from './support/shellHarness';
import type { WebDriverSession } from './support/webDriver';

const FIXTURE = `
  const box = document.createElement('div');
  box.style.cssText = 'position:fixed;left:0;top:0;width:400px;height:300px;z-index:2147483647;background:#fff';
  box.innerHTML = '<textarea id="k-a" style="position:absolute;left:20px;top:20px;width:300px;height:50px"></textarea>'
    + '<textarea id="k-b" style="position:absolute;left:20px;top:100px;width:300px;height:50px"></textarea>'
    + '<div id="k-pad" tabindex="-1" style="position:absolute;left:20px;top:180px;width:300px;height:80px"></div>';
  document.body.appendChild(box);
  window.__keys = [];
  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey) window.__keys.push((e.shiftKey ? 'shift+' : '') + e.key.toLowerCase());
  }, true);
  return null;`;

describe('keys in the desktop shell', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;
  const display = () => env.screen.display;

  const clickOn = async (css: string) => {
    const rect = await session.elementRect(await session.findElement(css));
    const point = await pageToScreen(session, display(), rect.x + rect.width / 2, rect.y + rect.height / 2);
    await xdotool(display(), 'mousemove', '--sync', String(point.x), String(point.y));
    await xdotool(display(), 'click', '1');
  };
  const press = (...keys: string[]) => xdotool(display(), 'key', '--delay', '60', ...keys);
  const state = () =>
    session.execute<{ a: string; b: string; keys: string[] }>(
      `return { a: document.getElementById('k-a').value, b: document.getElementById('k-b').value, keys: window.__keys };`,
    );
  const count = (keys: string[], key: string) => keys.filter((k) => k === key).length;

  beforeAll(async () => {
    env = await startShellEnvironment();
    session = await openSession(env.driver);
    await waitForApp(session);
    await session.execute(FIXTURE);
  });

  afterAll(async () => {
    await session?.quit().catch(() => {});
    await env?.stop();
  });

  it('copies, pastes, undoes and redoes in text fields, each key reaching the page once', async () => {
    await clickOn('#k-a');
    await xdotool(display(), 'type', '--delay', '40', 'hello');
    await waitFor('typing', async () => (await state()).a === 'hello');
    await press('ctrl+a', 'ctrl+c');
    await clickOn('#k-b');
    await press('ctrl+v');
    await waitFor('the paste', async () => (await state()).b === 'hello');

    await press('ctrl+z');
    await waitFor('the undo', async () => (await state()).b === '');
    await press('ctrl+shift+z');
    await waitFor('the redo', async () => (await state()).b === 'hello');

    const { keys } = await state();
    expect(count(keys, 'z')).toBe(1);
    expect(count(keys, 'shift+z')).toBe(1);
    expect(count(keys, 'c')).toBe(1);
    expect(count(keys, 'v')).toBe(1);
  });

  it('hands Ctrl+Z outside text fields to the page exactly once', async () => {
    await clickOn('#k-pad');
    const before = count((await state()).keys, 'z');
    await press('ctrl+z');
    await waitFor('the key', async () => count((await state()).keys, 'z') > before);
    await new Promise((r) => setTimeout(r, 500));
    expect(count((await state()).keys, 'z')).toBe(before + 1);
  });
});
