/** Photo facts read back from files that exiftool wrote, so the reader is checked against a real writer. */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { exifSegmentOf, heifExifTiff } from './heifExif';
import { describePhotoFacts, readJpegFacts, readTiffFacts } from './photoFacts';

const dir = mkdtempSync(join(tmpdir(), 'murkel-facts-'));
const base = join(dir, 'base.jpg');
execFileSync('convert', ['-size', '16x16', 'xc:#808080', base]);

const TAGS = ['-Make=Test', '-Model=Test Cam 1', '-DateTimeOriginal=2024:05:17 10:00:00', '-GPSLatitude=48.8584', '-GPSLatitudeRef=N', '-GPSLongitude=2.2945', '-GPSLongitudeRef=E'];
const FOUND = 'GPS position 48.8584 N, 2.2945 E, camera Test Cam 1, taken 2024-05-17';

function written(name: string, source: string, args: string[]): Uint8Array {
  const out = join(dir, name);
  execFileSync('exiftool', ['-q', '-o', out, ...args, source]);
  return new Uint8Array(readFileSync(out));
}

describe('what a photo says about itself', () => {
  it.each([
    ['EXIF', ['-n', ...TAGS]],
    ['XMP only', ['-XMP-tiff:Make=Test', '-XMP-tiff:Model=Test Cam 1', '-XMP-exif:DateTimeOriginal=2024:05:17 10:00:00', '-XMP-exif:GPSLatitude=48.8584 N', '-XMP-exif:GPSLongitude=2.2945 E']],
  ])('reads GPS, camera and date from %s', (name, args) => {
    expect(describePhotoFacts(readJpegFacts(written(`${name}.jpg`, base, args)))).toBe(FOUND);
  });

  it('reads southern and western positions, and a maker the model does not name', () => {
    const bytes = written('sw.jpg', base, ['-Make=Acme', '-Model=X100', '-GPSLatitude=33.8688', '-GPSLatitudeRef=S', '-GPSLongitude=151.2093', '-GPSLongitudeRef=W']);
    expect(describePhotoFacts(readJpegFacts(bytes))).toBe('GPS position 33.8688 S, 151.2093 W, camera Acme X100');
  });

  it('finds nothing in a photo without metadata, and nothing to say about it', () => {
    const facts = readJpegFacts(new Uint8Array(readFileSync(base)));
    expect(facts).toEqual({});
    expect(describePhotoFacts(facts)).toBeNull();
  });

  it('reads a HEIC EXIF item, which then travels as a JPEG camera segment', () => {
    const heic = written('g.heic', 'app/intake/fixtures/tiny.heic', TAGS);
    const tiff = heifExifTiff(heic)!;
    expect(describePhotoFacts(readTiffFacts(tiff))).toBe(FOUND);
    const segment = exifSegmentOf(tiff)!;
    const jpeg = readFileSync(base);
    const withSegment = new Uint8Array([...jpeg.subarray(0, 2), ...segment, ...jpeg.subarray(2)]);
    expect(describePhotoFacts(readJpegFacts(withSegment))).toBe(FOUND);
  });

  it('gives nothing for a HEIC without EXIF or a truncated one', () => {
    const plain = new Uint8Array(readFileSync('app/intake/fixtures/tiny.heic'));
    expect(heifExifTiff(plain)).toBeNull();
    const heic = written('t.heic', 'app/intake/fixtures/tiny.heic', TAGS);
    expect(heifExifTiff(heic.subarray(0, 300))).toBeNull();
  });
});
