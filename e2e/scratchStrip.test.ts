import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { launchBrowser } from './support/browser';
import { startPreview } from './support/server';
import { chooseFile, waitForWorkspace } from './support/studio';

it('scratch', async () => {
  const server = await startPreview();
  const browser = await launchBrowser();
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (let n = 1; n <= 200; n++) {
    const p = pdf.addPage([612, 792]);
    for (let r = 0; r < 30; r++) p.drawText(`Page ${n} line ${r} lorem ipsum dolor sit amet consectetur`, { x: 50, y: 750 - r * 22, size: 11, font });
    if (n % 10 === 0) p.drawText('Email: x.y@example.org', { x: 50, y: 60, size: 11, font });
  }
  const file = join(mkdtempSync(join(tmpdir(), 'scr-')), 'long.pdf');
  writeFileSync(file, await pdf.save());
  const page = browser.page;
  await page.goto(server.url);
  const t0 = Date.now();
  await chooseFile(page, file);
  await waitForWorkspace(page);
  console.log('open ms', Date.now() - t0);
  // Long tasks on the page's thread while thumbnails draw and the strip scrolls.
  await page.evaluate(() => {
    (window as any).__long = [];
    new PerformanceObserver((l) => { for (const e of l.getEntries()) (window as any).__long.push(Math.round(e.duration)); }).observe({ type: 'longtask', buffered: false });
  });
  await page.waitForTimeout(3000);
  for (let i = 0; i < 10; i++) { await page.mouse.move(1215, 400); await page.mouse.wheel(0, 1500); await page.waitForTimeout(300); }
  await page.waitForTimeout(3000);
  const t1 = Date.now();
  await page.click('#page-strip [data-page="150"]').catch(() => {});
  await page.waitForFunction(() => document.querySelector('#page-indicator')?.textContent === '150 / 200').catch(() => {});
  console.log('jump ms', Date.now() - t1);
  console.log('long tasks', JSON.stringify(await page.evaluate(() => (window as any).__long)));
  console.log('drawn', await page.locator('[data-thumbnail="drawn"]').count());
  await page.screenshot({ path: '/tmp/scr-long.png' });
  await page.setViewportSize({ width: 900, height: 700 });
  await page.waitForTimeout(500);
  await page.screenshot({ path: '/tmp/scr-900.png' });
  await page.setViewportSize({ width: 600, height: 700 });
  await page.waitForTimeout(500);
  await page.screenshot({ path: '/tmp/scr-600.png' });
  await browser.close();
  await server.close();
}, 600_000);
