/**
 * A photo is read only where it may hold text: a holiday snap is left unread and says so, and
 * reads on request; a photographed card is still read, and its number boxed.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { cardPhoto } from './support/scanFixtures';
import { covers, shownBoxes } from './support/scanChecks';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, eventually } from './support/studio';

const NOT_READ = 'No text was seen in this photo, so it was not read.';

let server: PreviewServer;
let browser: Browser;
let dir: string;

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), 'murkel-photo-text-'));
  // Smooth sky and land with soft detail, as a camera makes them, and no print.
  execFileSync('convert', ['-seed', '7', '-size', '3000x2000', 'plasma:fractal', '-blur', '0x6', '-quality', '88', join(dir, 'holiday.jpg')]);
  server = await startPreview();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

/** Counts, from now on, every time the reading's status line appears. */
const COUNT_READINGS = `
  window.__readings = 0;
  new MutationObserver(() => {
    const shown = !!document.querySelector('#reading-status');
    if (shown && !window.__shown) window.__readings += 1;
    window.__shown = shown;
  }).observe(document.body, { childList: true, subtree: true });`;

describe('reading text in photos', () => {
  it('a holiday photo is not read, and the sidebar button reads it', async () => {
    const page = browser.page;
    await page.goto(server.url);
    await page.evaluate(COUNT_READINGS);
    await chooseFile(page, join(dir, 'holiday.jpg'));
    await page.waitForSelector('#workspace', { timeout: 90_000 });
    await eventually(() => page.locator('#reading-notes').textContent(), { timeout: 120_000 }).toContain(NOT_READ);
    await expect(page.evaluate('window.__readings')).resolves.toBe(0);

    await page.locator('#sidebar-read-photo-text').click();
    await eventually(() => page.evaluate('window.__readings'), { timeout: 60_000 }).toBe(1);
    await eventually(() => page.locator('#reading-status').count(), { timeout: 240_000 }).toBe(0);
    await expect(page.locator('#reading-notes').count()).resolves.toBe(0);
    await expect(page.locator('#sidebar-read-photo-text').count()).resolves.toBe(0);
  }, 360_000);

  it('a photographed card is read, and its number boxed', async () => {
    const card = cardPhoto(dir);
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, card.path);
    await page.waitForSelector('#workspace', { timeout: 90_000 });
    await eventually(() => page.locator('#reading-status').count(), { timeout: 60_000 }).toBe(1);
    await eventually(() => page.locator('#reading-status').count(), { timeout: 240_000 }).toBe(0);
    const boxes = await shownBoxes(page);
    expect(boxes.some((b) => covers(b, card.values[0]))).toBe(true);
    await expect(page.locator('#sidebar-read-photo-text').count()).resolves.toBe(0);
  }, 360_000);
});
