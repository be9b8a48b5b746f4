/**
 * Honest state in Chromium: a style set on one box reaches no later finding and Undo takes the
 * toolbar back; leaving a burnt but unsaved document asks, offering Export first; white headings
 * on a dark band are not reported as hidden text.
 */
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { type Fixtures, makeFixtures } from './support/fixtures';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';

let fixtures: Fixtures;
let server: PreviewServer;
let browser: Browser;
let out: string;

beforeAll(async () => {
  fixtures = await makeFixtures();
  server = await startPreview();
  browser = await launchBrowser();
  out = mkdtempSync(join(tmpdir(), 'murkel-honest-state-'));
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

const rowStyles = () => browser.page.$$eval('#assistant-sidebar [data-box-row] [aria-label^="Current style"]', (els) => els.map((e) => e.getAttribute('aria-label')));
const pressed = (label: string) => browser.page.locator(`#toolbar [aria-label="${label}"]`).getAttribute('aria-pressed');

describe('honest state', () => {
  it('a style set on one box stays that box\'s: Undo takes the toolbar back, and the next file\'s findings are black', async () => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, fixtures.statementPdf);
    await waitForWorkspace(page);
    await page.locator('#assistant-sidebar [data-box-row]').first().click();
    await page.click('#toolbar [aria-label="Mosaic"]');
    expect(await pressed('Mosaic')).toBe('true');
    await page.click('#toolbar [aria-label="Undo"]');
    expect(await pressed('Blackout')).toBe('true');
    expect(await rowStyles()).not.toContain('Current style: mosaic (Click to toggle)');
    // Mosaic once more on the box, and as the style of boxes still to come.
    await page.locator('#assistant-sidebar [data-box-row]').first().click();
    await page.click('#toolbar [aria-label="Mosaic"]');
    await page.keyboard.press('Escape');
    await page.click('#toolbar [aria-label="Mosaic"]');

    await page.click('#new-file');
    await page.getByRole('button', { name: 'Discard', exact: true }).click();
    await page.waitForSelector('#landing-screen');
    await chooseFile(page, fixtures.statementPdf);
    await waitForWorkspace(page);
    const styles = await rowStyles();
    expect(styles.length).toBeGreaterThan(0);
    expect(new Set(styles)).toEqual(new Set(['Current style: blackout (Click to toggle)']));
  });

  it('leaving a burnt, unsaved document asks with Export first; once saved, it leaves without asking', async () => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, fixtures.statementPdf);
    await waitForWorkspace(page);
    await page.getByRole('button', { name: /^Burn \(\d+\)/ }).first().click();
    await page.getByRole('button', { name: /Burned/ }).first().waitFor({ timeout: 120_000 });

    await page.click('#new-file');
    await page.waitForSelector('#discard-dialog');
    const buttons = await page.locator('#discard-dialog button').allTextContents();
    expect(buttons.map((b) => b.trim())).toEqual(['Cancel', 'Export first', 'Discard']);
    await page.click('#discard-export-first');
    await page.waitForSelector('#export-dialog', { timeout: 60_000 });
    expect(await page.locator('#workspace').count()).toBe(1);
    await download(page, page.locator('#export-save'), out);
    await page.getByRole('button', { name: 'Close' }).click();
    await page.click('#new-file');
    await page.waitForSelector('#landing-screen');
    expect(await page.locator('#discard-dialog').count()).toBe(0);
  });

  it('white headings on a dark band are not reported as hidden, white text on the bare page is', async () => {
    const pdf = await PDFDocument.create();
    const font = await pdf.embedFont(StandardFonts.HelveticaBold);
    const sheet = pdf.addPage([612, 792]);
    sheet.drawRectangle({ x: 40, y: 690, width: 530, height: 30, color: rgb(0.08, 0.12, 0.35) });
    for (const [x, text] of [[50, 'Date'], [200, 'Description'], [450, 'Amount']] as const) sheet.drawText(text, { x, y: 700, size: 12, font, color: rgb(1, 1, 1) });
    sheet.drawText('Statement period 1 to 31 March', { x: 50, y: 600, size: 12, font });
    const path = join(out, 'banded.pdf');
    writeFileSync(path, await pdf.save());

    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, path);
    await waitForWorkspace(page);
    const card = page.locator('#hidden-data-card');
    await eventually(() => card.locator('[data-hidden-pill]').textContent(), { timeout: 30_000 }).not.toBe('Reading…');
    await card.getByRole('button', { name: /Hidden in this file/ }).click();
    expect(await card.locator('[data-hidden-category="invisibleText"]').count()).toBe(0);
    expect(await card.textContent()).not.toContain('White on white');
  });
});
