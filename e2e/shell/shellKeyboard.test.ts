/** Keys alone in the desktop shell, where WebKitGTK moves Tab its own way: sample, finding, zone, export dialog and back. */
import { describe, expect, it } from 'vitest';
import { pageToScreen, useShellSession, waitFor, xdotool } from './support/shellHarness';

interface Focus {
  readonly id: string;
  readonly label: string;
  readonly chooser: boolean;
  readonly boxId: string | null;
  readonly inDialog: boolean;
  readonly body: boolean;
}

const FOCUS = `
  const el = document.activeElement;
  return {
    id: el?.id ?? '',
    label: el?.getAttribute('aria-label') ?? el?.textContent?.trim() ?? '',
    chooser: !!el?.hasAttribute('data-row-choose'),
    boxId: el?.hasAttribute('data-box-frame') ? el.closest('[data-box-id]').getAttribute('data-box-id') : null,
    inDialog: !!el?.closest('#export-dialog'),
    body: !el || el === document.body,
  };`;

describe('the keyboard in the desktop shell', () => {
  const shell = useShellSession();
  const display = () => shell.env.screen.display;
  const focused = () => shell.session.execute<Focus>(FOCUS);
  const key = (name: string) => xdotool(display(), 'key', '--delay', '40', name);
  const tabTo = async (test: (f: Focus) => boolean, back = false, max = 60) => {
    for (let i = 0; i < max; i++) {
      await key(back ? 'shift+Tab' : 'Tab');
      const f = await focused();
      if (test(f)) return f;
    }
    throw new Error(`focus did not arrive; it is on ${JSON.stringify(await focused())}`);
  };

  it('opens the sample, reaches a finding, adds and moves a zone, and the export dialog keeps and returns focus', async () => {
    // Focus the window with a click on plain text, then keys only.
    await waitFor('the landing screen', () => shell.session.execute<boolean>(`return !!document.querySelector('#landing-screen h1');`));
    const title = await shell.session.elementRect(await shell.session.findElement('#landing-screen h1'));
    const point = await pageToScreen(shell.session, display(), title.x + 5, title.y + title.height / 2);
    await xdotool(display(), 'mousemove', '--sync', String(point.x), String(point.y));
    await xdotool(display(), 'click', '1');

    await tabTo((f) => f.id === 'try-sample');
    await key('Return');
    await waitFor('the sample in the workspace', () =>
      shell.session.execute<boolean>(`return document.querySelectorAll('#assistant-sidebar [data-box-row]').length === 4;`),
      60_000,
    );

    const row = await tabTo((f) => f.chooser);
    expect(row.label).toContain(', page 1,');

    await tabTo((f) => f.label === 'Draw Zone', true);
    await key('Return');
    const zone = await waitFor('the new zone to take focus', async () => {
      const f = await focused();
      return f.boxId ? f : undefined;
    });
    expect(zone.label).toBe('Custom Redaction #1, page 1, active');
    await key('Right');
    await key('shift+Down');
    const place = () =>
      shell.session.execute<string>(`const s = document.querySelector('[data-box-id="${zone.boxId}"]').style; return [s.left, s.top].join(' ');`);
    await waitFor('the zone to move', async () => (await place()) === '41% 55%');

    await tabTo((f) => f.label === 'Export');
    await key('Return');
    await waitFor('the dialog to take focus', async () => (await focused()).inDialog, 120_000);
    for (let i = 0; i < 12; i++) {
      await key(i < 8 ? 'Tab' : 'shift+Tab');
      const f = await focused();
      // WebKitGTK may hand focus to the window itself past the last control; never to the page behind.
      expect(f.inDialog || f.body, JSON.stringify(f)).toBe(true);
    }
    await key('Escape');
    await waitFor('the dialog to close', () => shell.session.execute<boolean>(`return !document.getElementById('export-dialog');`));
    expect((await focused()).label).toBe('Export');
  });
});
