/**
 * Review with confidence in Chromium: Export while a scan is still being read stops and says so,
 * and waits or goes on as the user chooses, the certificate naming pages not checked; a surname
 * typeset with a ligature is found on every page and burnt out of every page (Debian's tesseract
 * reads the output).
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { LIGATURE_SURNAME, ligatureLetterPdf } from '../app/detect/testing/ligaturePdf';
import { launchBrowser, type Browser } from './support/browser';
import { type ScanFixtures, makeScanFixtures } from './support/scanFixtures';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';

const READING_TIMEOUT = 300_000;
const STILL_READING = /^(Reading|Checking) page \d of 1 \u2014 the result would miss what is still being read\.$/;

let scans: ScanFixtures;
let server: PreviewServer;
let browser: Browser;
let out: string;

beforeAll(async () => {
  scans = await makeScanFixtures();
  server = await startPreview();
  browser = await launchBrowser();
  out = mkdtempSync(join(tmpdir(), 'murkel-review-'));
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function certificateOf(): Promise<{ redaction_metrics: { total_redactions_applied: number; pages_not_checked: number[] } }> {
  const proof = await download(browser.page, browser.page.locator('#export-audit'), out);
  return JSON.parse(readFileSync(proof.path, 'utf8'));
}

describe('export while a scan is being read', () => {
  it('stops and says so; going on anyway names the page in the certificate', async () => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, scans.scans[0].path);
    await waitForWorkspace(page, { untilChecked: false });
    // While the page is read the sidebar does not reassure.
    await eventually(() => page.locator('#sidebar-reading').count()).toBe(1);
    expect(await page.locator('#assistant-sidebar').textContent()).not.toContain('No sensitive entities');

    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#still-reading-dialog');
    expect(await page.locator('#still-reading-text').textContent()).toMatch(STILL_READING);
    await page.click('#still-reading-proceed');
    await page.waitForSelector('#export-dialog', { timeout: 90_000 });
    expect((await certificateOf()).redaction_metrics.pages_not_checked).toEqual([1]);
  }, READING_TIMEOUT);

  it('waiting exports once the page is read, with its findings burnt and every page checked', async () => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, scans.scans[0].path);
    await waitForWorkspace(page, { untilChecked: false });
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#still-reading-dialog');
    await page.click('#still-reading-wait');
    // The dialog is gone and nothing is exported until the reading ends.
    await eventually(() => page.locator('#still-reading-dialog').count()).toBe(0);
    expect(await page.locator('#reading-then').textContent()).toBe('Export starts when it ends');
    expect(await page.locator('#export-dialog').count()).toBe(0);
    await page.waitForSelector('#export-dialog', { timeout: READING_TIMEOUT });
    const certificate = await certificateOf();
    expect(certificate.redaction_metrics.pages_not_checked).toEqual([]);
    expect(certificate.redaction_metrics.total_redactions_applied).toBeGreaterThanOrEqual(scans.scans[0].values.length);
  }, 2 * READING_TIMEOUT);
});

describe('a surname typeset with a ligature', () => {
  it('is found on every page, marked before Redact all, and burnt out of every page', async () => {
    const page = browser.page;
    const letter = join(out, 'letter.pdf');
    writeFileSync(letter, await ligatureLetterPdf());
    await page.goto(server.url);
    await chooseFile(page, letter);
    await waitForWorkspace(page);
    await page.fill('#find-redact-input', LIGATURE_SURNAME);
    await eventually(() => page.locator('#find-redact-count').textContent()).toBe('3 matches on 3 pages');
    expect(await page.locator('#find-redact-pages').textContent()).toBe('p.1: 1p.2: 1p.3: 1');
    expect(await page.locator('[data-find-highlight]').count()).toBeGreaterThan(0);
    await page.click('#find-redact-all');
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 90_000 });
    const saved = await download(page, page.locator('#export-save'), out);
    execFileSync('pdftoppm', ['-r', '200', '-gray', '-png', saved.path, join(out, 'burnt')]);
    const text = [1, 2, 3]
      .map((n) => execFileSync('tesseract', [join(out, `burnt-${n}.png`), '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }))
      .join('\n');
    // The rest of the letter is still there to read, the name nowhere.
    expect(text).toMatch(/Thank you for your letter/);
    expect(text).not.toMatch(/whit|field|eld,/i);
  }, READING_TIMEOUT);
});
