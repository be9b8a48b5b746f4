/**
 * What the screen shows is what the output holds: the preview after an edit to a burnt document,
 * a failed or cancelled burn, the question before edits are thrown away, and the landing screen's
 * keys. Outputs are checked with poppler and ImageMagick.
 */
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { repoRoot } from './support/server';
import { chooseFile, download, eventually, rowWith, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';

const suite = useStudioSuite();

interface Rect {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

/** Mean brightness (0 black to 1 white) of a rectangle of the page canvas, given in fractions of the page. */
function canvasMean(page: Page, r: Rect): Promise<number> {
  return page.evaluate((rect) => {
    const canvas = document.querySelector<HTMLCanvasElement>('[data-page] canvas')!;
    const ctx = canvas.getContext('2d')!;
    const x = Math.round(rect.x * canvas.width);
    const y = Math.round(rect.y * canvas.height);
    const data = ctx.getImageData(x, y, Math.max(1, Math.round(rect.w * canvas.width)), Math.max(1, Math.round(rect.h * canvas.height))).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum += (data[i] + data[i + 1] + data[i + 2]) / 3;
    return sum / (data.length / 4) / 255;
  }, r);
}

/** Mean brightness of a rectangle of page 1 of a PDF, rendered by poppler. */
function pdfMean(path: string, r: Rect): number {
  const prefix = join(mkdtempSync(join(tmpdir(), 'murkel-ppm-')), 'p');
  execFileSync('pdftoppm', ['-r', '72', '-f', '1', '-l', '1', '-png', path, prefix]);
  const png = `${prefix}-1.png`;
  const [w, h] = execFileSync('identify', ['-format', '%w %h', png], { encoding: 'utf8' }).split(' ').map(Number);
  const crop = `${Math.round(r.w * w)}x${Math.round(r.h * h)}+${Math.round(r.x * w)}+${Math.round(r.y * h)}`;
  return Number(execFileSync('convert', [png, '-crop', crop, '+repage', '-colorspace', 'Gray', '-format', '%[fx:mean]', 'info:'], { encoding: 'utf8' }));
}

/** The frame of the topmost box on the page, in fractions of the page. */
async function topBox(page: Page): Promise<{ rect: Rect; centre: { x: number; y: number } }> {
  const sheet = (await page.locator('[data-page]').first().boundingBox())!;
  const frames = await page.locator('[data-page] [data-box-frame]').all();
  const boxes = (await Promise.all(frames.map((f) => f.boundingBox()))).filter((b) => b !== null);
  const top = boxes.sort((a, b) => a.y - b.y)[0];
  return {
    rect: { x: (top.x - sheet.x) / sheet.width, y: (top.y - sheet.y) / sheet.height, w: top.width / sheet.width, h: top.height / sheet.height },
    centre: { x: top.x + top.width / 2, y: top.y + top.height / 2 },
  };
}

async function writePdf(name: string, pages: (readonly [number, number])[], line = (n: number) => `Page ${n}`): Promise<string> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  pages.forEach(([w, h], i) => {
    const p = pdf.addPage([w, h]);
    if (w > 100) p.drawText(line(i + 1), { x: 50, y: h - 80, size: 14, font });
  });
  const path = join(suite.fixtures.dir, name);
  writeFileSync(path, await pdf.save());
  return path;
}

describe('after a burn, the preview follows the boxes', () => {
  it('moving a burnt box shows the page in the clear where it was, and the next export agrees', async () => {
    const page = await suite.browser.newPage();
    const out = mkdtempSync(join(tmpdir(), 'murkel-honest-'));
    try {
      await page.goto(suite.server.url);
      await chooseFile(page, suite.fixtures.statementPdf);
      await waitForWorkspace(page);
      await eventually(() => page.locator('#assistant-sidebar [data-box-row]').count(), { timeout: 30_000 }).toBe(6);
      await page.getByRole('button', { name: /^Burn \(6\)/ }).click();
      await eventually(() => page.getByRole('button', { name: /Burned ✓/ }).count(), { timeout: 120_000 }).toBeGreaterThan(0);

      // The card line is burnt black on the canvas, and its box is still there to grab, saying why.
      const card = await topBox(page);
      await eventually(() => canvasMean(page, card.rect), { timeout: 30_000 }).toBeLessThan(0.1);
      const frame = page.locator('[data-page] [data-box-frame][data-burned]').first();
      expect(await frame.getAttribute('title')).toContain('Burn again');

      // Drag it a third of the page to the right.
      const sheet = (await page.locator('[data-page]').first().boundingBox())!;
      await page.mouse.move(card.centre.x, card.centre.y);
      await page.mouse.down();
      await page.mouse.move(card.centre.x + sheet.width / 3, card.centre.y, { steps: 6 });
      await page.mouse.up();
      await eventually(() => page.getByRole('button', { name: /^Burn \(6\)/ }).count()).toBe(1);
      // Where the box was, the canvas shows the source again: paper with the card number's ink.
      await eventually(() => canvasMean(page, card.rect), { timeout: 30_000 }).toBeGreaterThan(0.6);

      await page.getByRole('button', { name: /^Export$/ }).first().click();
      await page.waitForSelector('#export-dialog', { timeout: 120_000 });
      const saved = await download(page, page.locator('#export-save'), out);
      expect(pdfMean(saved.path, card.rect)).toBeGreaterThan(0.6);
      const moved = { ...card.rect, x: card.rect.x + 1 / 3 };
      expect(pdfMean(saved.path, { ...moved, x: moved.x + moved.w * 0.2, w: moved.w * 0.6 })).toBeLessThan(0.1);
    } finally {
      await page.close();
    }
  });
});

describe('a burn says how it is going and how it ended', () => {
  it('a failed burn says why, keeps the document and opens no export', async () => {
    const page = await suite.browser.newPage();
    try {
      await page.goto(suite.server.url);
      await chooseFile(page, await writePdf('tiny-page.pdf', [[612, 792], [0.1, 0.1]]));
      await waitForWorkspace(page);
      await page.getByRole('button', { name: /^Export$/ }).first().click();
      await eventually(() => page.locator('#burn-failure').textContent(), { timeout: 120_000 }).toMatch(
        /^The burn failed: .+\. Nothing was written; the document is as it was\.$/,
      );
      expect(await page.locator('#export-dialog').count()).toBe(0);
      expect(await page.getByRole('button', { name: /^Burn \(0\)/ }).count()).toBe(1);
    } finally {
      await page.close();
    }
  });

  it('a long burn shows page N of M with a bar, and Cancel leaves the document as it was', async () => {
    const page = await suite.browser.newPage();
    try {
      await page.goto(suite.server.url);
      await chooseFile(page, await writePdf('long.pdf', Array.from({ length: 80 }, () => [612, 792] as const)));
      await waitForWorkspace(page);
      await page.getByRole('button', { name: /^Burn \(0\)/ }).click();
      await eventually(() => page.locator('#burn-progress-text').textContent(), { timeout: 60_000 }).toMatch(/^Burning page ([3-9]|\d\d) of 80$/);
      const bar = Number(await page.getByRole('progressbar', { name: 'Burn progress' }).getAttribute('aria-valuenow'));
      expect(bar).toBeGreaterThan(0);
      await page.click('#burn-cancel');
      await eventually(() => page.locator('#burn-progress').count(), { timeout: 30_000 }).toBe(0);
      expect(await page.getByRole('button', { name: /Burned ✓/ }).count()).toBe(0);
      expect(await page.locator('#burn-failure').count()).toBe(0);
      expect(await page.locator('#export-dialog').count()).toBe(0);
    } finally {
      await page.close();
    }
  });
});

describe('work is not thrown away without asking', () => {
  it('New File and closing the tab ask while edits are unexported; Cancel keeps them, Discard goes', async () => {
    const page = await suite.browser.newPage();
    try {
      await page.goto(suite.server.url);
      await chooseFile(page, suite.fixtures.statementPdf);
      await waitForWorkspace(page);
      await eventually(() => page.locator('#assistant-sidebar [data-box-row]').count(), { timeout: 30_000 }).toBe(6);
      // Dismissing a finding is an edit that no export holds yet.
      await rowWith(page, '07700').getByTitle('Active (Click to disable)').click();

      await page.click('#new-file');
      const dialog = page.locator('#discard-dialog');
      await dialog.waitFor();
      expect(await page.locator('#discard-title').textContent()).toContain('Discard the boxes on statement.pdf?');
      await page.keyboard.press('Escape');
      await eventually(() => dialog.count()).toBe(0);
      expect(await page.locator('#workspace').count()).toBe(1);

      const asked = new Promise<string>((resolve) =>
        page.once('dialog', async (d) => {
          resolve(d.type());
          await d.dismiss();
        }),
      );
      await page.close({ runBeforeUnload: true });
      expect(await asked).toBe('beforeunload');
      expect(page.isClosed()).toBe(false);

      await page.click('#new-file');
      await page.getByRole('button', { name: 'Discard', exact: true }).click();
      await page.waitForSelector('#landing-screen');
      expect(await page.title()).toBe('Murkel Studio \u2014 100% On-Device Document & Photo Sanitizer');
    } finally {
      if (!page.isClosed()) await page.close();
    }
  });
});

describe('the landing screen by keyboard', () => {
  it('Enter on Browse Files opens the chooser and the file loads; Enter on Try Sample Document opens the sample only', async () => {
    const page = await suite.browser.newPage();
    let choosers = 0;
    page.on('filechooser', () => choosers++);
    try {
      await page.goto(suite.server.url);
      await page.focus('#browse-files');
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Enter')]);
      await chooser.setFiles(suite.fixtures.statementPdf);
      await waitForWorkspace(page);
      expect(await page.title()).toBe('statement.pdf — Murkel Studio');

      await page.click('#new-file');
      await page.focus('#try-sample');
      await page.keyboard.press('Enter');
      await waitForWorkspace(page);
      expect(await page.title()).toBe('Confidential_Sample_Statement.png — Murkel Studio');
      expect(choosers).toBe(1);

      // The README's picture of the workspace, made here so it shows the studio as it is.
      const shot = join(repoRoot, 'docs', 'workspace.jpg');
      if (process.env.MURKEL_UPDATE_SCREENSHOTS === '1' || !existsSync(shot)) {
        mkdirSync(join(repoRoot, 'docs'), { recursive: true });
        await page.setViewportSize({ width: 1280, height: 800 });
        await page.waitForTimeout(500);
        await page.screenshot({ path: shot, type: 'jpeg', quality: 70 });
      }
    } finally {
      await page.close();
    }
  });
});
