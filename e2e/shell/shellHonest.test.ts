/**
 * In the real desktop shell, what the screen shows matches what is written: the window title names
 * the document, an edit after a burn shows the page in the clear again, a long burn shows its pages
 * and can be cancelled, and a save names the folder and file the shell wrote.
 */
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFDocument } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import { findWindow, pageToScreen, useShellSession, waitFor, xdotool } from './support/shellHarness';
import type { ElementRef } from './support/webDriver';
import { makeFixtures } from '../support/fixtures';

/** Mean brightness of a rectangle (fractions of the page) of the page canvas, read in the page. */
const CANVAS_MEAN = `
  const [r] = arguments;
  const canvas = document.querySelector('[data-page] canvas');
  if (!canvas || canvas.width === 0) return null;
  const d = canvas.getContext('2d').getImageData(Math.round(r.x * canvas.width), Math.round(r.y * canvas.height),
    Math.max(1, Math.round(r.w * canvas.width)), Math.max(1, Math.round(r.h * canvas.height))).data;
  let sum = 0;
  for (let i = 0; i < d.length; i += 4) sum += (d[i] + d[i + 1] + d[i + 2]) / 3;
  return sum / (d.length / 4) / 255;`;

/** The topmost box frame on the page: its rectangle in fractions of the page and its centre in page pixels. */
const TOP_BOX = `
  const sheet = document.querySelector('[data-page]').getBoundingClientRect();
  const frames = [...document.querySelectorAll('[data-page] [data-box-frame]')].map((f) => f.getBoundingClientRect());
  const top = frames.sort((a, b) => a.y - b.y)[0];
  return { rect: { x: (top.x - sheet.x) / sheet.width, y: (top.y - sheet.y) / sheet.height, w: top.width / sheet.width, h: top.height / sheet.height },
    cx: top.x + top.width / 2, cy: top.y + top.height / 2, sheetWidth: sheet.width };`;

interface Rect { x: number; y: number; w: number; h: number }

function pdfMean(path: string, r: Rect): number {
  const prefix = join(mkdtempSync(join(tmpdir(), 'murkel-ppm-')), 'p');
  execFileSync('pdftoppm', ['-r', '72', '-f', '1', '-l', '1', '-png', path, prefix]);
  const png = `${prefix}-1.png`;
  const [w, h] = execFileSync('identify', ['-format', '%w %h', png], { encoding: 'utf8' }).split(' ').map(Number);
  const crop = `${Math.round(r.w * w)}x${Math.round(r.h * h)}+${Math.round(r.x * w)}+${Math.round(r.y * h)}`;
  return Number(execFileSync('convert', [png, '-crop', crop, '+repage', '-colorspace', 'Gray', '-format', '%[fx:mean]', 'info:'], { encoding: 'utf8' }));
}

describe('the desktop shell shows what it writes', () => {
  const shell = useShellSession();
  const text = (css: string) => shell.session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const buttonMatching = (pattern: string) =>
    waitFor(`a button matching ${pattern}`, () =>
      shell.session.execute<ElementRef | null>(
        "return [...document.querySelectorAll('button')].find((b) => new RegExp(arguments[0]).test(b.textContent.trim()) && b.offsetParent !== null) ?? null;",
        pattern,
      ).then((element) => element ?? undefined),
    );
  const choose = async (path: string) => shell.session.sendKeys(await shell.session.findElement('#file-input'), path);

  it('names the document in the window title; after a burn, moving a box shows the page in the clear, and the save says where it went', async () => {
    const fixtures = await makeFixtures();
    const display = shell.env.screen.display;
    await choose(fixtures.statementPdf);
    await waitFor('the findings', () => shell.session.execute<number>("return document.querySelectorAll('#assistant-sidebar [data-box-row]').length;").then((n) => n === 6), 90_000);
    await findWindow(display, '^statement\\.pdf — Murkel Studio$');
    // Until every page is checked for print its text lacks, Burn asks first.
    await waitFor('every page checked', async () => (await text('#reading-status')) === null, 120_000);

    await shell.session.click(await buttonMatching('^Burn \\(6\\)'));
    await waitFor('the burn', () => buttonMatching('Burned ✓'), 120_000);
    const card = await shell.session.execute<{ rect: Rect; cx: number; cy: number; sheetWidth: number }>(TOP_BOX);
    await waitFor('the burnt card line on screen', () => shell.session.execute<number | null>(CANVAS_MEAN, card.rect).then((m) => m !== null && m < 0.1), 30_000);

    // A real drag, a third of the page to the right.
    const from = await pageToScreen(shell.session, display, card.cx, card.cy);
    await xdotool(display, 'mousemove', '--sync', String(from.x), String(from.y));
    await xdotool(display, 'mousedown', '1');
    for (let step = 1; step <= 6; step++) {
      await xdotool(display, 'mousemove', '--sync', String(Math.round(from.x + (card.sheetWidth / 3) * (step / 6))), String(from.y));
    }
    await xdotool(display, 'mouseup', '1');
    await waitFor('the page in the clear where the box was', () => shell.session.execute<number | null>(CANVAS_MEAN, card.rect).then((m) => m !== null && m > 0.6), 30_000);

    await shell.session.click(await buttonMatching('^Export$'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    await shell.session.click(await shell.session.findElement('#export-save'));
    await waitFor('where the file went', () => text('#export-outcome').then((t) => t === 'Saved to Fetched files as sanitized_statement.pdf'), 60_000);
    const saved = join(shell.env.home.downloads, 'sanitized_statement.pdf');
    expect(existsSync(saved)).toBe(true);
    expect(pdfMean(saved, card.rect)).toBeGreaterThan(0.6);
  });

  it('shows a long burn page by page, and Cancel leaves the document as it was', async () => {
    const pdf = await PDFDocument.create();
    for (let i = 0; i < 80; i++) pdf.addPage([612, 792]);
    const path = join(mkdtempSync(join(tmpdir(), 'murkel-long-')), 'long.pdf');
    writeFileSync(path, await pdf.save());
    await shell.session.click(await shell.session.findElement('#export-reset'));
    await waitFor('the landing screen', () => text('#browse-files').then((t) => t !== null));
    await choose(path);
    await findWindow(shell.env.screen.display, '^long\\.pdf — Murkel Studio$');
    await shell.session.click(await buttonMatching('^Burn \\(0\\)'));
    // Blank pages are taken for scans and read; the burn goes on without waiting for them.
    await shell.session.click(await waitFor('the question', () => shell.session.findElement('#still-reading-proceed').catch(() => undefined)));
    await waitFor('page progress', () => text('#burn-progress-text').then((t) => /^Burning page ([3-9]|\d\d) of 80$/.test(t ?? '')), 60_000);
    await shell.session.click(await shell.session.findElement('#burn-cancel'));
    await waitFor('the burn to stop', () => text('#burn-progress').then((t) => t === null), 30_000);
    expect(await shell.session.execute<number>("return [...document.querySelectorAll('button')].filter((b) => b.textContent.includes('Burned')).length;")).toBe(0);
    expect(await text('#export-dialog')).toBeNull();
  });
});
