/**
 * Harder scans (an office scan at 150 dpi, turned, blurred, tinted, JPEG 65; a typed letter with a
 * pasted photo of a card; the office scan under a lying invisible text layer, and made searchable
 * by Debian's tesseract): every planted value is found, and the burnt output leaves no stroke of
 * any of them in the clear, pixel for pixel against the value's ink in the source, nor anything a
 * reader (Debian's tesseract) can read back.
 */
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { burntPageImage, sourcePage, strokesLeft } from './support/burntInk';
import { makeHardScans } from './support/hardScans';
import type { ScanFixture } from './support/scanFixtures';
import { missedValues, shownBoxes } from './support/scanChecks';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';
import { ocrFirstPage } from './support/tools';

/** Reading a page takes tens of seconds on two shared cores, and the first read also starts the engine. */
const READING_TIMEOUT = 300_000;
const LETTER = { width: 612, height: 792 };

let fixtures: ScanFixture[];
let server: PreviewServer;
let browser: Browser;

beforeAll(async () => {
  fixtures = await makeHardScans(mkdtempSync(join(tmpdir(), 'murkel-hard-scans-')));
  server = await startPreview();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe('harder scans', () => {
  it.each([
    [0, /Statement period/, null],
    [1, /Dear tenant/, /picture on the page was read/],
    [2, /Statement period/, /text layer does not say what the page shows/],
    [3, /Statement period/, null],
  ])('scan %i: every value found, and the burn leaves none of its strokes', async (index, unplanted, note) => {
    const scan = fixtures[index];
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, scan.path);
    await waitForWorkspace(page, { untilChecked: false });
    await eventually(() => page.locator('#reading-status').count(), { timeout: 60_000 }).toBe(1);
    await eventually(() => page.locator('#reading-status').count(), { timeout: 280_000 }).toBe(0);
    expect(missedValues(await shownBoxes(page), scan.values), scan.name).toEqual([]);
    if (note) await expect(page.locator('#reading-notes').textContent()).resolves.toMatch(note);

    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 90_000 });
    const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-hard-out-')));

    const burnt = burntPageImage(saved.path);
    const source = sourcePage(scan.path, burnt.width, burnt.height);
    for (const value of scan.values) {
      const { ink, left } = strokesLeft(source, burnt, value, LETTER);
      // The value's ink was there to be seen, and not one pixel of it survives.
      expect(ink, value.kind).toBeGreaterThan(100);
      expect(left, `${value.kind}: ${left} of ${ink} ink pixels left in the clear`).toBe(0);
    }
    const text = ocrFirstPage(saved.path);
    expect(text).toMatch(unplanted);
    for (const v of scan.values) expect(text.replace(/\s/g, ''), v.kind).not.toContain(v.value.replace(/\s/g, ''));
  }, 2 * READING_TIMEOUT);
});
