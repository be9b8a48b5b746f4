/**
 * The desktop window at 900 × 700: the toolbar's commands stay reachable by name, the arrow keys
 * move a box chosen in the list, the photo is fitted again when the window grows, and the window
 * menu's keys reach the studio.
 */
import { describe, expect, it } from 'vitest';
import { pageToScreen, useShellSession, waitFor, xdotool } from './support/shellHarness';

describe('keys and a small window in the desktop shell', () => {
  const shell = useShellSession();
  const display = () => shell.env.screen.display;
  const run = <T,>(script: string) => shell.session.execute<T>(script);
  const key = (name: string) => xdotool(display(), 'key', '--delay', '40', name);
  const clickOn = async (css: string) => {
    // Scrolled into view first: a short window may hold it below the fold.
    const rect = await waitFor(`${css} on screen`, () =>
      run<{ x: number; y: number; width: number; height: number } | null>(`const el = document.querySelector(${JSON.stringify(css)});
        if (!el || el.getClientRects().length === 0) return null;
        el.scrollIntoView({ block: 'center' });
        const r = el.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };`).then((r) => r ?? undefined),
    );
    const point = await pageToScreen(shell.session, display(), rect.x + rect.width / 2, rect.y + rect.height / 2);
    await xdotool(display(), 'mousemove', '--sync', String(point.x), String(point.y));
    await xdotool(display(), 'click', '1');
  };
  const place = (id: string) =>
    run<number[]>(`const s = document.querySelector('[data-box-id="${id}"]').style; return [s.left, s.top].map((v) => parseFloat(v));`);
  const selected = () => run<string | null>(`return document.querySelector('[data-box-frame][aria-current="true"]')?.closest('[data-box-id]')?.getAttribute('data-box-id') ?? null;`);

  it('keeps Apply to All in a labelled menu, moves the box chosen in the list by keys, refits the photo and takes the menu keys', async () => {
    // The inner size is the page's: the menu bar comes on top of it.
    const menuBar = (await shell.session.windowRect()).height - (await run<number>('return innerHeight;'));
    await shell.session.setWindowRect({ width: 900, height: 700 + Math.max(0, menuBar) });
    await waitFor('the window at 900 px', async () => ((await run<number>('return innerWidth;')) === 900 ? true : undefined));

    await clickOn('#try-sample');
    await waitFor('the sample in the workspace', () => run<boolean>(`return document.querySelectorAll('#assistant-sidebar [data-box-row]').length === 4;`), 60_000);

    // Every toolbar control that shows no word has a name, and the More menu is on screen, named.
    const unnamed = await run<string[]>(`return [...document.querySelectorAll('#toolbar button')]
      .filter((b) => b.offsetParent !== null && !(b.getAttribute('aria-label') || b.textContent.trim())).map((b) => b.outerHTML);`);
    expect(unnamed).toEqual([]);
    await clickOn('#toolbar-more');
    const apply = await waitFor('the More menu', () =>
      run<{ right: number; name: string } | null>(`const el = document.getElementById('more-apply-to-all');
        return el ? { right: el.getBoundingClientRect().right, name: el.textContent.trim() } : null;`).then((r) => r ?? undefined),
    );
    expect(apply.name).toBe('Apply to All');
    expect(apply.right).toBeLessThanOrEqual(900);
    await key('Escape');
    await waitFor('the menu to close', () => run<boolean>(`return !document.getElementById('more-apply-to-all');`));

    // A box chosen in the list takes the arrows: a percent, ten with Shift, one page point with Alt.
    await clickOn('[data-box-row="sample-email"] [data-row-choose]');
    await waitFor('the box to be selected', async () => ((await selected()) === 'sample-email' ? true : undefined));
    const [x0, y0] = await place('sample-email');
    await key('Right');
    await waitFor('a move of one percent', async () => {
      const p = await place('sample-email');
      return Math.abs(p[0] - (x0 + 1)) < 1e-6 ? true : undefined;
    });
    await key('shift+Down');
    await waitFor('a move of ten percent', async () => (Math.abs((await place('sample-email'))[1] - (y0 + 10)) < 1e-6 ? true : undefined));
    await key('alt+Left');
    const [x1] = await waitFor('a move of one page pixel', async () => {
      const p = await place('sample-email');
      return p[0] < x0 + 1 - 1e-6 ? p : undefined;
    });
    expect(x0 + 1 - x1).toBeGreaterThan(0);
    expect(x0 + 1 - x1).toBeLessThan(0.5);

    // The fitted photo follows the window as it grows.
    const zoom = () => run<string>(`return document.getElementById('zoom-controls')?.textContent ?? '';`);
    const fitted = await zoom();
    await shell.session.setWindowRect({ width: 1200, height: 900 + Math.max(0, menuBar) });
    await waitFor('the photo fitted to the larger window', async () => ((await zoom()) !== fitted ? true : undefined));

    // The window menu's keys: Next Finding moves on from the selected box, Zoom In changes the zoom.
    await key('F3');
    await waitFor('the next finding', async () => {
      const now = await selected();
      return now && now !== 'sample-email' ? now : undefined;
    });
    const before = await zoom();
    await key('ctrl+equal');
    await waitFor('the zoom to change', async () => ((await zoom()) !== before ? true : undefined));
  });
});
