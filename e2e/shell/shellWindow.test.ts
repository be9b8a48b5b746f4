/**
 * The window speaks for the page: its title is the page's, File > Open and Edit > Undo/Redo reach the
 * page as menu commands, and a text field keeps its own undo.
 */
import { describe, expect, it } from 'vitest';
import {
  findWindow,
  pageToScreen,
  sleep,
  useShellSession,
  waitFor,
  xdotool,
} from './support/shellHarness';

const FIXTURE = `
  const box = document.createElement('div');
  box.style.cssText = 'position:fixed;left:0;top:0;width:400px;height:300px;z-index:2147483647;background:#fff';
  box.innerHTML = '<textarea id="w-text" style="position:absolute;left:20px;top:20px;width:300px;height:50px"></textarea>'
    + '<div id="w-pad" tabindex="-1" style="position:absolute;left:20px;top:120px;width:300px;height:80px"></div>';
  document.body.appendChild(box);
  window.__commands = [];
  window.addEventListener('murkel:menu-command', (e) => window.__commands.push(e.detail.command));
  return null;`;

describe('the window and its menus in the desktop shell', () => {
  const shell = useShellSession();
  const display = () => shell.env.screen.display;

  const clickOn = async (css: string) => {
    const rect = await shell.session.elementRect(await shell.session.findElement(css));
    const point = await pageToScreen(shell.session, display(), rect.x + rect.width / 2, rect.y + rect.height / 2);
    // --sync waits for the pointer to move, which never happens when it is already there.
    await xdotool(display(), 'mousemove', String(point.x), String(point.y));
    await sleep(100);
    await xdotool(display(), 'click', '1');
  };
  const press = (...keys: string[]) => xdotool(display(), 'key', '--delay', '120', ...keys);
  const state = () => shell.session.execute<{ text: string; commands: string[] }>(
    `return { text: document.getElementById('w-text').value, commands: window.__commands };`,
  );

  it('takes its title from the page', async () => {
    // Once mounted, the app names the window itself; set the title after that.
    await waitFor('the app', () => shell.session.title().then((t) => t === 'Murkel Studio \u2014 100% On-Device Document & Photo Sanitizer'), 90_000);
    await shell.session.execute('document.title = "letter.pdf — Murkel Studio"; return null;');
    const window = await findWindow(display(), '^letter\\.pdf — Murkel Studio$');
    expect(window.width).toBeGreaterThan(100);
    await shell.session.execute(FIXTURE);
  });

  it('sends File > Open (Ctrl+O) to the page', async () => {
    await clickOn('#w-pad');
    await press('ctrl+o');
    await waitFor('the open command', async () => (await state()).commands.includes('open'));
    expect((await state()).commands).toEqual(['open']);
  });

  it('sends Edit > Undo and Redo to the page outside text fields, and undoes the text inside one', async () => {
    await clickOn('#w-pad');
    await press('alt+e', 'u');
    await press('alt+e', 'r');
    await waitFor('undo and redo', async () => (await state()).commands.length === 3);
    expect((await state()).commands).toEqual(['open', 'undo', 'redo']);

    // The first click after a menu closes only gives the view its focus back, and on a busy
    // machine that can take more than one: click until the field has the keyboard.
    await waitFor('the text field to take the keyboard', async () => {
      await clickOn('#w-text');
      return shell.session.execute<boolean>(`return document.hasFocus() && document.activeElement?.id === 'w-text';`);
    });
    await xdotool(display(), 'type', '--delay', '40', 'typed');
    await waitFor('typing', async () => (await state()).text === 'typed');
    await press('alt+e', 'u');
    await waitFor('the text undo', async () => (await state()).text === '');
    await sleep(300);
    expect((await state()).commands).toEqual(['open', 'undo', 'redo']);
  });
});
