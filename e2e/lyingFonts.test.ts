/**
 * A printed statement whose fonts map the drawn digits and letters to other letters: its text says
 * nothing sensitive, yet the card number, e-mail and sort code are printed plainly. The fonts are
 * checked against the ink, the page is read from its print, the sidebar says so, and the burnt
 * output leaves no stroke of any value in the clear.
 */
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { burntPageImage, sourcePage, strokesLeft } from './support/burntInk';
import { makeLyingFontStatement } from './support/lyingFonts';
import type { ScanFixture } from './support/scanFixtures';
import { missedValues, shownBoxes } from './support/scanChecks';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';
import { ocrFirstPage } from './support/tools';

/** The first read also starts the reading engine, on two shared cores. */
const READING_TIMEOUT = 300_000;
const A4 = { width: 595.28, height: 841.89 };

let statement: ScanFixture;
let server: PreviewServer;
let browser: Browser;

beforeAll(async () => {
  statement = await makeLyingFontStatement(mkdtempSync(join(tmpdir(), 'murkel-lying-fonts-')));
  server = await startPreview();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe('fonts that map the drawn characters to other letters', () => {
  it('are caught: every value is found, the sidebar says the layer was not used, and the burn leaves none of it', async () => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, statement.path);
    await waitForWorkspace(page, { untilChecked: false });
    await eventually(() => page.locator('#reading-notes').textContent(), { timeout: READING_TIMEOUT }).toMatch(/text layer does not say what the page shows/);
    await eventually(async () => missedValues(await shownBoxes(page), statement.values), { timeout: READING_TIMEOUT }).toEqual([]);
    await eventually(() => page.locator('#reading-status').count(), { timeout: READING_TIMEOUT }).toBe(0);

    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 90_000 });
    const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-lying-out-')));

    const burnt = burntPageImage(saved.path);
    const source = sourcePage(statement.path, burnt.width, burnt.height);
    for (const value of statement.values) {
      const { ink, left } = strokesLeft(source, burnt, value, A4);
      expect(ink, value.kind).toBeGreaterThan(100);
      expect(left, `${value.kind}: ${left} of ${ink} ink pixels left in the clear`).toBe(0);
    }
    const text = ocrFirstPage(saved.path);
    expect(text).toMatch(/Completion statement/);
    for (const v of statement.values) expect(text.replace(/\s/g, ''), v.kind).not.toContain(v.value.replace(/\s/g, ''));
  }, 3 * READING_TIMEOUT);
});
