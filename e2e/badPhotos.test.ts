/**
 * Photos the reader cannot use, opened as a user would: a strip of 1 × 100000 pixels and a photo
 * of noise. Each opens, the reading is skipped at once, and the sidebar says why.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { crc32, deflateSync } from 'node:zlib';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, eventually } from './support/studio';

/** A grey PNG one pixel wide, written directly: image tools refuse to make one this tall. */
function stripPng(height: number): Buffer {
  const chunk = (type: string, data: Buffer) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(1, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 0, 0, 0, 0], 8);
  // Each row: filter byte 0, then one grey pixel, dark for a stretch of the strip.
  const rows = Buffer.alloc(height * 2);
  for (let y = 0; y < height; y += 1) rows[y * 2 + 1] = y > 500 && y < 900 ? 20 : 240;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

let server: PreviewServer;
let browser: Browser;
let dir: string;

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), 'murkel-bad-photos-'));
  writeFileSync(join(dir, 'strip.png'), stripPng(100_000));
  execFileSync('convert', ['-size', '1200x900', 'xc:gray', '+noise', 'Random', '-colorspace', 'Gray', '-quality', '90', join(dir, 'noise.jpg')]);
  server = await startPreview();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe('photos that cannot be read', () => {
  it.each([
    ['strip.png', 'The text in this photo was not read: it is a strip of 1 \u00d7 100000 pixels.'],
    ['noise.jpg', 'The text in this photo was not read: it shows no print, only noise.'],
  ])('%s opens, and the sidebar says why nothing in it was read', async (name, note) => {
    const page = browser.page;
    await page.goto(server.url);
    await chooseFile(page, join(dir, name));
    await page.waitForSelector('#workspace', { timeout: 90_000 });
    await eventually(() => page.locator('#reading-notes').textContent(), { timeout: 120_000 }).toBe(note);
    await eventually(() => page.locator('#reading-status').count()).toBe(0);
    await expect(page.locator('#workspace').isVisible()).resolves.toBe(true);
  }, 180_000);
});
