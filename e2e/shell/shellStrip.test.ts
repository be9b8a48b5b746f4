/**
 * Reviewing a twelve-page letter from the page strip in the desktop window, with real clicks and
 * keys: the strip's counts and viewed marks, the finding and zoom keys, Ctrl+wheel, and the export
 * summary naming a never-viewed page and the dismissed finding.
 */
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { REVIEW_PAGE_COUNT, reviewLetterPdf } from '../../app/ui/testing/reviewPdf';
import { pageToScreen, useShellSession, waitFor, xdotool } from './support/shellHarness';

describe('the page strip in the desktop shell', () => {
  const shell = useShellSession();
  const display = () => shell.env.screen.display;
  const text = (css: string) => shell.session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const attribute = (css: string, name: string) =>
    shell.session.execute<string | null>('return document.querySelector(arguments[0])?.getAttribute(arguments[1]) ?? null;', css, name);
  const pointAt = async (css: string) => {
    const rect = await shell.session.elementRect(await shell.session.findElement(css));
    const point = await pageToScreen(shell.session, display(), rect.x + rect.width / 2, rect.y + rect.height / 2);
    await xdotool(display(), 'mousemove', '--sync', String(point.x), String(point.y));
  };
  const clickOn = async (css: string) => {
    await pointAt(css);
    await xdotool(display(), 'click', '1');
  };
  const press = (...keys: string[]) => xdotool(display(), 'key', '--delay', '80', ...keys);
  const onPage = (n: number) => waitFor(`page ${n}`, async () => (await text('#page-indicator')) === `${n} / ${REVIEW_PAGE_COUNT}`, 30_000);
  const entries = () =>
    shell.session.execute<string[]>(
      `return [...document.querySelectorAll('#page-strip [data-strip-page]')].map((e) =>
        e.getAttribute('data-strip-page') + ':' + e.getAttribute('data-boxes') + (e.getAttribute('data-viewed') === 'true' ? ' seen' : ''));`,
    );

  it('reviews page by page from the strip and the summary names what was missed', async () => {
    const letter = join(mkdtempSync(join(tmpdir(), 'murkel-shell-strip-')), 'review.pdf');
    writeFileSync(letter, await reviewLetterPdf());
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), letter);
    await waitFor('the strip', () => text('#page-strip').then((t) => t !== null), 90_000);
    await waitFor('every page checked', async () => (await text('#reading-status')) === null, 120_000);
    await waitFor('the first thumbnail', async () => (await attribute('#page-strip [data-strip-page="1"] [data-thumbnail]', 'data-thumbnail')) === 'drawn', 60_000);

    // The first page has been on screen since the open: it counts as viewed once it has stayed a moment.
    await waitFor('page 1 viewed', async () => (await attribute('#page-strip [data-strip-page="1"]', 'data-viewed')) === 'true', 20_000);
    await clickOn('#page-strip [data-strip-page="3"]');
    await onPage(3);
    // A page counts as viewed once it has stayed on screen a moment.
    await waitFor('page 3 viewed', async () => (await attribute('#page-strip [data-strip-page="3"]', 'data-viewed')) === 'true', 20_000);
    await press('n', 'n');
    await onPage(7);
    await waitFor('page 7 viewed', async () => (await attribute('#page-strip [data-strip-page="7"]', 'data-viewed')) === 'true', 20_000);
    await press('shift+n');
    await onPage(3);
    await press('F3');
    await onPage(7);

    // The finding on page 7 dismissed from its row: the strip counts no box there any more.
    await shell.session.execute(`
      const row = [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].find((r) => r.textContent.includes('accounts.example'));
      row.querySelector('[aria-label^="Active"]').setAttribute('data-test-target', '');
      return null;`);
    await clickOn('[data-test-target]');
    await waitFor('page 7 without a box', async () => (await attribute('#page-strip [data-strip-page="7"]', 'data-boxes')) === '0', 30_000);

    // Ctrl+= and Ctrl+wheel zoom the page; Ctrl+0 does what the header's Fit Page does.
    const fitted = await text('#zoom-percent');
    await press('ctrl+equal');
    await waitFor('zoomed by key', async () => (await text('#zoom-percent')) !== fitted, 20_000);
    const byKey = await text('#zoom-percent');
    await pointAt('#canvas-area');
    await xdotool(display(), 'keydown', 'ctrl');
    await xdotool(display(), 'click', '4');
    await xdotool(display(), 'keyup', 'ctrl');
    await waitFor('zoomed by wheel', async () => (await text('#zoom-percent')) !== byKey, 20_000);
    await press('ctrl+0');
    await waitFor('fitted', async () => (await text('#zoom-percent')) === '72%', 20_000);

    expect(await entries()).toEqual(
      Array.from({ length: REVIEW_PAGE_COUNT }, (_, i) => {
        const n = i + 1;
        return `${n}:${[1, 3, 12].includes(n) ? 1 : 0}${[1, 3, 7].includes(n) ? ' seen' : ''}`;
      }),
    );

    await clickOn('button[title^="Export / Download"]');
    await waitFor('the export summary', () => text('#export-review').then((t) => t ?? undefined), 120_000);
    expect(await text('#export-review-unviewed')).toBe(`Never viewed:${[2, 4, 5, 6, 8, 9, 10, 11, 12].map((n) => `Page ${n}`).join('')}`);
    expect(await text('#export-review-dismissed')).toBe('Dismissed:Direct Email, page 7');

    await clickOn('#export-review-unviewed [data-show-page="12"]');
    await waitFor('the dialog closed', async () => (await text('#export-dialog')) === null, 20_000);
    await onPage(12);
    await waitFor('page 12 viewed', async () => (await attribute('#page-strip [data-strip-page="12"]', 'data-viewed')) === 'true', 20_000);
  }, 600_000);
});
