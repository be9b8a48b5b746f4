/**
 * Print turned every way (scans stored a quarter turn either way and upside down, a phone photo of
 * the statement in perspective under uneven light and one of it lying turned 45°, a scan with a
 * block turned a quarter): every planted value is found, and the burn leaves none of its strokes in
 * the clear, pixel for pixel against the value's ink in the source, nor anything Debian's tesseract
 * reads back.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, type Browser } from './support/browser';
import { type GreyRaster, burntPageImage, greyOf, sourcePage, strokesLeft } from './support/burntInk';
import type { ScanFixture } from './support/scanFixtures';
import { WATCH_READING, missedValues, shownBoxes, unlistedValues } from './support/scanChecks';
import { startPreview, type PreviewServer } from './support/server';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';
import { makeTurnedScans } from './support/turnedScans';

/** Reading a page takes tens of seconds on two shared cores, and a turned page is tried more than one way. */
const READING_TIMEOUT = 300_000;

let fixtures: ScanFixture[];
let server: PreviewServer;
let browser: Browser;

beforeAll(async () => {
  fixtures = await makeTurnedScans(mkdtempSync(join(tmpdir(), 'murkel-turned-')));
  server = await startPreview();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

/** What Debian's tesseract reads on the output, turned upright first by `degrees`. */
function readBack(path: string, photo: boolean, degrees: number): string {
  const dir = mkdtempSync(join(tmpdir(), 'murkel-turned-back-'));
  const png = join(dir, 'upright.png');
  if (photo) execFileSync('convert', [path, '-rotate', String(degrees), png]);
  else {
    execFileSync('pdftoppm', ['-r', '300', '-gray', '-png', '-singlefile', path, join(dir, 'burnt')]);
    execFileSync('convert', [join(dir, 'burnt.png'), '-rotate', String(degrees), png]);
  }
  return execFileSync('tesseract', [png, '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

describe('print turned every way', () => {
  it.each([
    [0, 'pdf', -90, /Statement period/i, true],
    [1, 'pdf', 90, /Statement period/i, true],
    [2, 'pdf', 180, /Statement period/i, true],
    [3, 'photo', 0, /Statement period/i, true],
    [4, 'pdf', 0, /Statement period/i, true],
    // Upright boxes round lines turned 45° reach over their neighbours: only the last line stays legible.
    [5, 'photo', -45, /closing balance/i, true],
  ] as const)('case %i: every value found, and the burn leaves none of its strokes', async (index, kind, upright, unplanted, eachListed) => {
    const scan = fixtures[index];
    const page = browser.page;
    await page.goto(server.url);
    await page.evaluate(`(() => {${WATCH_READING}})()`);
    await chooseFile(page, scan.path);
    await waitForWorkspace(page, { untilChecked: false });
    await eventually(() => page.locator('#reading-status').count(), { timeout: 60_000 }).toBe(1);
    await eventually(() => page.locator('#reading-status').count(), { timeout: 280_000 }).toBe(0);
    const missed = missedValues(await shownBoxes(page), scan.values);
    const times = (await page.evaluate('window.__readingTimes')) as { started?: number; ended?: number };
    // Recall and read time go to the log for the report; only the recall is checked.
    console.info(`${scan.name}: ${scan.values.length - missed.length}/${scan.values.length} found, read in ${Math.round(((times.ended ?? 0) - (times.started ?? 0)) / 100) / 10} s`);
    expect(missed, scan.name).toEqual([]);
    // A box may reach over a neighbouring value on turned print: each value must be a finding of its own.
    const rows = await page.$$eval('#assistant-sidebar [data-box-row]', (els) => els.map((el) => el.textContent ?? ''));
    if (eachListed) expect(unlistedValues(rows, scan.values), rows.join(' / ')).toEqual([]);

    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 90_000 });
    const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-turned-out-')));

    let burnt: GreyRaster;
    let source: GreyRaster;
    let size: { width: number; height: number };
    if (kind === 'photo') {
      burnt = greyOf(saved.path);
      source = greyOf(scan.path);
      expect([burnt.width, burnt.height]).toEqual([source.width, source.height]);
      size = { width: source.width, height: source.height };
    } else {
      burnt = burntPageImage(saved.path);
      source = sourcePage(scan.path, burnt.width, burnt.height);
      size = burnt.width > burnt.height ? { width: 792, height: 612 } : { width: 612, height: 792 };
    }
    for (const value of scan.values) {
      const { ink, left } = strokesLeft(source, burnt, value, size);
      // The value's ink was there to be seen, and not one pixel of it survives.
      expect(ink, value.kind).toBeGreaterThan(100);
      expect(left, `${value.kind}: ${left} of ${ink} ink pixels left in the clear`).toBe(0);
    }
    const text = readBack(saved.path, kind === 'photo', upright);
    expect(text).toMatch(unplanted);
    for (const v of scan.values) expect(text.replace(/\s/g, ''), v.kind).not.toContain(v.value.replace(/\s/g, ''));
  }, 2 * READING_TIMEOUT);
});
