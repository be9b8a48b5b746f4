/** A camera JPEG with location and orientation 6: opened upright, burned with metadata purged, then kept. */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { firstApp1Segment } from './support/jpeg';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';
import { exifTags, sha256File } from './support/tools';

const suite = useStudioSuite();

/** Mean colour of a small square of an image, through ImageMagick. */
function colourAt(path: string, x: number, y: number): number[] {
  const out = execFileSync('convert', [path, '-crop', `8x8+${x}+${y}`, '+repage', '-scale', '1x1!', '-format', '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]', 'info:'], {
    encoding: 'utf8',
  });
  return out.split(',').map(Number);
}

const isRed = ([r, g, b]: number[]) => r > 150 && g < 80 && b < 80;
const isBlue = ([r, g, b]: number[]) => b > 150 && r < 80 && g < 100;

describe('a camera photo', () => {
  it('opens upright, purges every metadata segment, and keeps the camera segment when asked', async () => {
    const page = suite.browser.page;
    const out = mkdtempSync(join(tmpdir(), 'murkel-photo-out-'));
    await page.goto(suite.server.url);
    await chooseFile(page, suite.fixtures.cameraJpeg);
    await waitForWorkspace(page);

    // Stored 400 × 300 with orientation 6: shown as a portrait page.
    await eventually(async () => {
      const box = await page.locator('[data-page]').first().boundingBox();
      return box ? box.height / box.width : 0;
    }, { timeout: 60_000 }).toBeCloseTo(400 / 300, 1);
    const banner = page.locator('#metadata-banner');
    // The banner says what this photo carries.
    expect(await banner.textContent()).toContain('GPS position 51.5007 N, 0.1246 W, camera FixtureCam FC-1. Purged from the export.');

    // Export burns first, then opens the dialog.
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 120_000 });
    expect(await page.locator('#export-status').textContent()).toContain('EXIF GPS: PURGED');
    expect(await page.locator('#export-save').textContent()).toBe('Save Image');
    const purged = await download(page, page.locator('#export-save'), mkdtempSync(join(out, 'purge-')));
    // A browser can only be asked to download: nothing claims the file is saved.
    await eventually(() => page.locator('#export-save').textContent()).toBe('Download started');
    expect(await page.locator('#export-outcome').textContent()).toBe('Asked the browser to download sanitized_camera.png; it goes where the browser keeps downloads.');
    // Purged photos are PNG, and named so.
    expect(purged.name).toBe('sanitized_camera.png');

    const purgedTags = exifTags(purged.path);
    expect(purgedTags['File:FileType']).toBe('PNG');
    const groups = new Set(Object.keys(purgedTags).map((k) => k.split(':')[0]));
    for (const group of ['IFD0', 'ExifIFD', 'GPS', 'XMP-x', 'IFD1', 'MakerNotes']) expect(groups.has(group)).toBe(false);
    expect(Object.keys(purgedTags).filter((k) => /GPS|Make|Model|Orientation/.test(k))).toEqual([]);
    expect([purgedTags['PNG:ImageWidth'], purgedTags['PNG:ImageHeight']]).toEqual([300, 400]);
    // Upright: the stored left half (red) is now on top, the right half (blue) below.
    expect(isRed(colourAt(purged.path, 146, 20))).toBe(true);
    expect(isBlue(colourAt(purged.path, 146, 372))).toBe(true);
    expect(await page.locator('#sanitized-sha256').textContent()).toBe(sha256File(purged.path));

    // Keep the camera metadata: the banner flips, the burn is stale, and a new export gives a JPEG.
    await page.getByRole('button', { name: 'Close' }).click();
    await page.locator('#metadata-purge').uncheck();
    expect(await banner.textContent()).toContain('GPS position 51.5007 N, 0.1246 W, camera FixtureCam FC-1. Only camera make, model, exposure and time are kept; location, previews and the rest are purged.');
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await eventually(() => page.locator('#export-status').textContent(), { timeout: 120_000 }).toContain('Camera data: KEPT');
    expect(await page.locator('#export-status').textContent()).toContain('EXIF GPS: PURGED');
    const kept = await download(page, page.locator('#export-save'), mkdtempSync(join(out, 'keep-')));
    expect(kept.name).toBe('sanitized_camera.jpg');
    const keptTags = exifTags(kept.path);
    expect(keptTags['File:FileType']).toBe('JPEG');
    expect(keptTags['IFD0:Make']).toBe('FixtureCam');
    expect(keptTags['IFD0:Model']).toBe('FC-1');
    // Only the allowed fields go out: the location stays behind with everything else the camera wrote.
    expect(exifTags(suite.fixtures.cameraJpeg)['GPS:GPSLatitude']).toBeDefined();
    expect(Object.keys(keptTags).filter((k) => /^(GPS|IFD1|XMP|IPTC|MakerNotes)/.test(k))).toEqual([]);
    // The pixels are already upright, so the carried segment must not make viewers turn them again.
    expect([keptTags['File:ImageWidth'], keptTags['File:ImageHeight']]).toEqual([300, 400]);
    expect(keptTags['IFD0:Orientation']).toBe('Horizontal (normal)');
    const source = firstApp1Segment(readFileSync(suite.fixtures.cameraJpeg))!;
    const carried = firstApp1Segment(readFileSync(kept.path))!;
    expect(carried.length).toBeLessThan(source.length);
    const keptBytes = readFileSync(kept.path);
    expect(keptBytes.indexOf(Buffer.from([0xff, 0xd8, 0xff]), 1)).toBe(-1);
    expect(keptBytes.indexOf(Buffer.from([0x89, 0x50, 0x4e, 0x47]))).toBe(-1);

    const certificate = JSON.parse(
      readFileSync((await download(page, page.locator('#export-audit'), out)).path, 'utf8'),
    );
    expect(certificate.redaction_metrics.exif_gps_erased).toBe(true);
    expect(certificate.document.file_type).toBe('image');
    expect(certificate.document.sanitized_sha256).toBe(sha256File(kept.path));
    expect(suite.browser.errors).toEqual([]);
  });
});
