/**
 * Reviewing a twelve-page letter from the page strip in Chromium: the strip counts each page's
 * boxes and marks the pages shown, the finding keys and zoom keys work, and the export dialog's
 * summary names the pages never viewed and the finding dismissed, each a way back to the page.
 */
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { REVIEW_PAGE_COUNT, reviewLetterPdf } from '../app/ui/testing/reviewPdf';
import { launchBrowser, type Browser } from './support/browser';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, eventually, waitForWorkspace } from './support/studio';

let server: PreviewServer;
let browser: Browser;
let letter: string;

beforeAll(async () => {
  server = await startPreview();
  browser = await launchBrowser();
  letter = join(mkdtempSync(join(tmpdir(), 'murkel-strip-')), 'review.pdf');
  writeFileSync(letter, await reviewLetterPdf());
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

/** Each strip entry's page, box count and viewed mark, as the strip shows them. */
function stripEntries() {
  return browser.page.$$eval('#page-strip [data-strip-page]', (entries) =>
    entries.map((e) => `${e.getAttribute('data-strip-page')}:${e.getAttribute('data-boxes')}${e.getAttribute('data-viewed') === 'true' ? ' seen' : ''}`),
  );
}

describe('the page strip', () => {
  it('counts boxes, marks viewed pages, steps through findings, and the export summary names what was missed', async () => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, letter);
    await waitForWorkspace(page);
    await eventually(stripEntries).toEqual(
      Array.from({ length: REVIEW_PAGE_COUNT }, (_, i) => `${i + 1}:${[1, 3, 7, 12].includes(i + 1) ? 1 : 0}${i === 0 ? ' seen' : ''}`),
    );
    // Thumbnails are drawn for the entries in view, lazily; the first is in view.
    await eventually(() => page.locator('#page-strip [data-strip-page="1"] [data-thumbnail]').getAttribute('data-thumbnail'), { timeout: 60_000 }).toBe('drawn');

    await page.click('#page-strip [data-strip-page="3"]');
    await eventually(() => page.locator('#page-indicator').textContent()).toBe(`3 / ${REVIEW_PAGE_COUNT}`);
    // A page counts as viewed once it has stayed on screen a moment.
    await eventually(() => page.locator('#page-strip [data-strip-page="3"]').getAttribute('data-viewed')).toBe('true');
    // N from page 3 selects its finding; N again turns to the next finding's page.
    await page.keyboard.press('n');
    await page.keyboard.press('n');
    await eventually(() => page.locator('#page-indicator').textContent()).toBe(`7 / ${REVIEW_PAGE_COUNT}`);
    await eventually(() => page.locator('#page-strip [data-strip-page="7"]').getAttribute('data-viewed')).toBe('true');
    await page.keyboard.press('Shift+N');
    await eventually(() => page.locator('#page-indicator').textContent()).toBe(`3 / ${REVIEW_PAGE_COUNT}`);
    await page.keyboard.press('F3');
    await eventually(() => page.locator('#page-indicator').textContent()).toBe(`7 / ${REVIEW_PAGE_COUNT}`);

    // Dismiss the finding on page 7: its entry counts no box any more.
    const row7 = page.locator('#assistant-sidebar [data-box-row]', { hasText: 'accounts.example' });
    await row7.getByRole('button', { name: /Active/ }).click();
    await eventually(() => page.locator('#page-strip [data-strip-page="7"]').getAttribute('data-boxes')).toBe('0');

    // Zoom keys zoom the page, not the window.
    const zoomBefore = await page.locator('#zoom-percent').textContent();
    await page.keyboard.press('Control+Equal');
    await eventually(() => page.locator('#zoom-percent').textContent()).not.toBe(zoomBefore);
    // Ctrl+wheel too, with the pointer over the sidebar: it is the page that zooms.
    const zoomByKey = await page.locator('#zoom-percent').textContent();
    await page.mouse.move(150, 700);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    await eventually(() => page.locator('#zoom-percent').textContent()).not.toBe(zoomByKey);
    expect(await page.evaluate(() => window.visualViewport?.scale ?? 1)).toBe(1);

    expect(await stripEntries()).toEqual(
      Array.from({ length: REVIEW_PAGE_COUNT }, (_, i) => {
        const n = i + 1;
        const boxes = [1, 3, 12].includes(n) ? 1 : 0;
        return `${n}:${boxes}${[1, 3, 7].includes(n) ? ' seen' : ''}`;
      }),
    );

    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 120_000 });
    const neverViewed = await page.locator('#export-review-unviewed [data-show-page]').allTextContents();
    expect(neverViewed).toEqual([2, 4, 5, 6, 8, 9, 10, 11, 12].map((n) => `Page ${n}`));
    expect(await page.locator('#export-review-dismissed').textContent()).toMatch(/page 7/);
    expect(await page.locator('#export-review-boxes').textContent()).toBe('Boxes:Financial Data 2 \u00b7 Contact Info 1');

    // Going to a never-viewed page closes the dialog, shows the page and marks it viewed.
    await page.click('#export-review-unviewed [data-show-page="12"]');
    await eventually(() => page.locator('#export-dialog').count()).toBe(0);
    await eventually(() => page.locator('#page-indicator').textContent()).toBe(`12 / ${REVIEW_PAGE_COUNT}`);
    await eventually(() => page.locator('#page-strip [data-strip-page="12"]').getAttribute('data-viewed')).toBe('true');
    await page.screenshot({ path: join(tmpdir(), 'murkel-review-strip.png') });
  }, 300_000);
});
