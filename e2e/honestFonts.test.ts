/**
 * Fonts are checked against their ink without doubting honest ones: documents from real producers
 * whose fonts are embedded (TrueType and CFF subsets, Type 1, Type 3 appearances) have their fonts'
 * lines read and are trusted, with no note in the sidebar, while the statement whose fonts map the
 * drawn characters to other letters gets the note.
 */
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { makeLyingFontStatement } from './support/lyingFonts';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, eventually, waitForWorkspace } from './support/studio';

const PRODUCED = (name: string) => resolve(__dirname, '../app/detect/fixtures', name);
const UNTRUE = /text layer does not say what the page shows/;

let lying: string;
let server: PreviewServer;
let browser: Browser;

beforeAll(async () => {
  lying = (await makeLyingFontStatement(mkdtempSync(join(tmpdir(), 'murkel-honest-fonts-')))).path;
  server = await startPreview();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe('checking fonts against their ink', () => {
  it.each([
    ['a browser print', 'browser.pdf', false],
    ['cairo', 'cairo.pdf', false],
    ['groff through Ghostscript', 'groff.pdf', false],
    ['LuaTeX', 'luatex.pdf', false],
    ['pdfTeX', 'pdftex.pdf', false],
    ['an office suite, from .docx', 'office-docx.pdf', false],
    ['an office suite, from .odt (two pages)', 'office-odt.pdf', false],
    ['enscript through Ghostscript', 'personal-enscript.pdf', false],
    ['wkhtmltopdf', 'personal-wkhtml.pdf', false],
    ['WeasyPrint', 'weasyprint.pdf', false],
    ['fonts that lie', null, true],
  ])('%s', async (_, file, untrue) => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, file ? PRODUCED(file) : lying);
    await waitForWorkspace(page, { untilChecked: false });
    await eventually(() => page.locator('#reading-status').count(), { timeout: 240_000 }).toBe(0);
    // The fonts' lines were read: the document was checked, not passed over.
    const read = await page.evaluate(() => performance.getEntriesByName('murkel:reading: font lines').length);
    expect(read).toBeGreaterThan(0);
    const notes = (await page.locator('#reading-notes').count()) > 0 ? ((await page.locator('#reading-notes').textContent()) ?? '') : '';
    expect(UNTRUE.test(notes), notes).toBe(untrue);
  }, 300_000);
});
