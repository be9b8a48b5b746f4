/**
 * Scanned PDFs and a photographed card, read on the device: every planted value is found with a
 * box over where it is printed, no request leaves the app's own origin, and the burnt output no
 * longer shows the values to a reader (Debian's tesseract).
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { type ScanFixtures, makeScanFixtures } from './support/scanFixtures';
import { startPreview, type PreviewServer } from './support/server';
import { covers, missedValues, shownBoxes } from './support/scanChecks';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';
import { ocrFirstPage, pdfText } from './support/tools';

/** Reading a page takes tens of seconds on two shared cores, and the first read also starts the engine. */
const READING_TIMEOUT = 300_000;

let fixtures: ScanFixtures;
let server: PreviewServer;
let browser: Browser;
/** Every request the page made that was not for the app's own origin. */
const foreign: string[] = [];

beforeAll(async () => {
  fixtures = await makeScanFixtures();
  server = await startPreview();
  browser = await launchBrowser();
  const origin = new URL(server.url).origin;
  await browser.context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(origin) || url.startsWith('blob:') || url.startsWith('data:')) return route.continue();
    foreign.push(url);
    return route.abort();
  });
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function openAndWaitForReading(page: Page, path: string): Promise<void> {
  await page.goto(server.url);
  await chooseFile(page, path);
  await waitForWorkspace(page, { untilChecked: false });
  await eventually(() => page.locator('#reading-status').count(), { timeout: 60_000 }).toBe(1);
  await eventually(() => page.locator('#reading-status').count(), { timeout: 280_000 }).toBe(0);
}

describe('scanned documents', () => {
  it.each([0, 1, 2])('scan %i: every planted value is found and boxed where it is printed', async (index) => {
    const scan = fixtures.scans[index];
    const page = browser.page;
    await openAndWaitForReading(page, scan.path);
    expect(missedValues(await shownBoxes(page), scan.values), scan.name).toEqual([]);
    expect(foreign).toEqual([]);
  }, READING_TIMEOUT);

  it('a scan of three pages is read through the pool of readers: every page lists its values, boxed where they are printed', async () => {
    // The office scans at 200 and 300 dpi and the 200 dpi one again, as the three pages of one file.
    const path = join(fixtures.dir, 'scan-three-pages.pdf');
    const images = ['scan-200.jpg', 'scan-300.jpg', 'scan-200.jpg'].map((name) => join(fixtures.dir, name));
    execFileSync('img2pdf', ['--pagesize', 'Letter', '-o', path, ...images]);
    const { values } = fixtures.scans[0];
    const page = browser.page;
    await openAndWaitForReading(page, path);
    for (const n of [1, 2, 3]) {
      await page.click(`#page-strip [data-strip-page="${n}"]`);
      await eventually(() => page.locator(`#page-strip [data-strip-page="${n}"]`).getAttribute('data-viewed')).toBe('true');
      expect(missedValues(await shownBoxes(page), values), `page ${n}`).toEqual([]);
    }
    expect(foreign).toEqual([]);
  }, READING_TIMEOUT);

  it('a photographed card: its number is found and boxed', async () => {
    const page = browser.page;
    await openAndWaitForReading(page, fixtures.cardPhoto.path);
    const boxes = await shownBoxes(page);
    const [card] = fixtures.cardPhoto.values;
    expect(boxes.some((b) => covers(b, card))).toBe(true);
    await expect(page.locator('#assistant-sidebar [data-box-row]', { hasText: '9015' }).count()).resolves.toBe(1);
    expect(foreign).toEqual([]);
  }, READING_TIMEOUT);

  it('the burnt scan no longer shows the values to a reader', async () => {
    const scan = fixtures.scans[1];
    const page = browser.page;
    const out = mkdtempSync(join(tmpdir(), 'murkel-scan-out-'));
    await openAndWaitForReading(page, scan.path);
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 90_000 });
    const saved = await download(page, page.locator('#export-save'), out);
    const text = ocrFirstPage(saved.path);
    // The unplanted text is still there, so the reader did read the page.
    expect(text).toMatch(/Statement period/);
    for (const v of scan.values) expect(text.replace(/\s/g, ''), v.kind).not.toContain(v.value.replace(/\s/g, ''));
    // Saved searchable (the default): its text layer, read from the burnt page, holds the page's
    // words and none of the values that only the pixels of the original carried.
    const layer = pdfText(saved.path);
    expect(layer).toMatch(/Statement\s+period/);
    for (const v of scan.values) {
      expect(layer.replace(/\s/g, ''), v.kind).not.toContain(v.value.replace(/\s/g, ''));
      const digits = v.value.replace(/\D/g, '');
      if (digits.length >= 6) expect(layer.replace(/\D/g, ''), v.kind).not.toContain(digits);
    }
    expect(foreign).toEqual([]);
  }, 2 * READING_TIMEOUT);
});
