import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { type HiddenReport, countsOf, findingOf } from '../model/hiddenData';
import { inspectPhotoBytes } from './photoInspect';
import { FIXTURE_AUTHOR, ICC_DESCRIPTION, makeHiddenHeic, makeHiddenJpeg, makeIccProfile, withBadExifOffset } from './testing/hiddenFixtures';

let jpeg: Uint8Array;
let report: HiddenReport;

// The fixtures are made by ImageMagick and exiftool, which take seconds on a busy machine.
const TOOL_TIMEOUT = 60_000;

beforeAll(() => {
  jpeg = makeHiddenJpeg();
  report = inspectPhotoBytes(jpeg);
}, TOOL_TIMEOUT);

const values = (r: HiddenReport, category: Parameters<typeof findingOf>[1]) =>
  findingOf(r, category)!.details.map((d) => `${d.label}=${d.value ?? ''}`);

describe('inspectPhotoBytes on a JPEG carrying every category', () => {
  it('counts each category and reads nothing as broken', () => {
    expect(countsOf(report)).toMatchObject({ gps: 1, xmp: 1, iptc: 2, icc: 1, makerNotes: 1, thumbnails: 1, auxiliaryImages: 0 });
    expect(findingOf(report, 'exif')!.count).toBeGreaterThan(5);
    expect(report.unreadable).toEqual([]);
  });

  it('names camera, dates, position, authors and the profile', () => {
    expect(values(report, 'exif')).toEqual(['Camera make=FixtureCam', 'Camera model=FC-1', `Artist=${FIXTURE_AUTHOR}`, 'Taken=2024:03:01 09:30:00']);
    expect(values(report, 'gps')).toEqual(['Coordinates=51.50070° N, 0.12460° W']);
    expect(values(report, 'xmp')).toEqual([`Author=${FIXTURE_AUTHOR}`, 'Creator tool=FixturePhoto 3']);
    expect(values(report, 'iptc')).toEqual([`By-line=${FIXTURE_AUTHOR}`, 'City=London']);
    expect(values(report, 'icc')).toEqual([`${ICC_DESCRIPTION}=255 bytes`]);
  });

  it('lists a bad EXIF offset as unreadable and still reads the other segments', () => {
    const broken = inspectPhotoBytes(withBadExifOffset(jpeg));
    expect(broken.unreadable).toEqual([{ category: 'exif', reason: 'EXIF offset points outside the data' }]);
    expect(countsOf(broken)).toMatchObject({ exif: 0, gps: 0, xmp: 1, iptc: 2, icc: 1 });
  });

  it.each([
    ['cut in the middle of a segment', (b: Uint8Array) => b.subarray(0, 200)],
    ['only the start marker', () => new Uint8Array([0xff, 0xd8, 0xff])],
    ['random bytes', () => new Uint8Array(Array.from({ length: 500 }, (_, i) => (i * 131) % 256))],
  ])('does not fail on a file %s', (_, cut) => {
    expect(() => inspectPhotoBytes(cut(jpeg))).not.toThrow();
  });
});

describe('other photo formats', { timeout: TOOL_TIMEOUT }, () => {
  it('reads EXIF and XMP from a PNG written by exiftool', () => {
    const dir = mkdtempSync(join(tmpdir(), 'murkel-png-'));
    const png = join(dir, 'p.png');
    execFileSync('convert', ['-size', '8x8', 'xc:#808080', png]);
    execFileSync('exiftool', ['-q', '-overwrite_original', '-EXIF:Make=PngCam', '-Software=PngWriter', `-XMP-dc:Creator=${FIXTURE_AUTHOR}`, png]);
    const r = inspectPhotoBytes(new Uint8Array(readFileSync(png)));
    // The EXIF chunk and the plain text chunks both count as camera data.
    expect(values(r, 'exif')).toEqual(expect.arrayContaining(['Camera make=PngCam', 'Software=PngWriter']));
    expect(values(r, 'xmp')).toEqual([`Author=${FIXTURE_AUTHOR}`]);
  });

  it('reads the EXIF, XMP and ICC chunks of a WebP photo', () => {
    const dir = mkdtempSync(join(tmpdir(), 'murkel-webp-'));
    const webp = join(dir, 'w.webp');
    writeFileSync(join(dir, 'p.icc'), makeIccProfile(ICC_DESCRIPTION));
    execFileSync('convert', ['-size', '8x8', 'xc:#808080', webp]);
    execFileSync('exiftool', ['-q', '-overwrite_original', '-Make=WebpCam', `-XMP-dc:Creator=${FIXTURE_AUTHOR}`, `-ICC_Profile<=${join(dir, 'p.icc')}`, webp]);
    const r = inspectPhotoBytes(new Uint8Array(readFileSync(webp)));
    expect(values(r, 'exif')).toEqual(['Camera make=WebpCam']);
    expect(values(r, 'xmp')).toEqual([`Author=${FIXTURE_AUTHOR}`]);
    expect(values(r, 'icc')).toEqual([`${ICC_DESCRIPTION}=255 bytes`]);
  });

  it('reads the EXIF and XMP items of a HEIC photo', () => {
    const r = inspectPhotoBytes(makeHiddenHeic());
    expect(values(r, 'exif')).toEqual(['Camera make=HeicCam', 'Camera model=H-1']);
    expect(values(r, 'gps')).toEqual(['Coordinates=48.85000° N, 2.35000° E']);
    expect(values(r, 'xmp')).toEqual([`Author=${FIXTURE_AUTHOR}`]);
    expect(r.unreadable).toEqual([]);
  });

  it('counts the thumbnails and auxiliary images a HEIF file references', () => {
    const r = inspectPhotoBytes(heifWithReferences());
    expect(countsOf(r)).toMatchObject({ thumbnails: 1, auxiliaryImages: 2 });
  });
});

/** A HEIF skeleton: four image items, one a thumbnail and two auxiliary (depth, alpha) of the first. */
function heifWithReferences(): Uint8Array {
  const box = (type: string, ...parts: number[][]) => {
    const body = parts.flat();
    const size = 8 + body.length;
    return [size >>> 24, (size >>> 16) & 255, (size >>> 8) & 255, size & 255, ...[...type].map((c) => c.charCodeAt(0)), ...body];
  };
  const u16 = (n: number) => [n >> 8, n & 255];
  const text = (s: string) => [...s].map((c) => c.charCodeAt(0));
  const fullBox = (type: string, ...parts: number[][]) => box(type, [0, 0, 0, 0], ...parts);
  const infe = (id: number) => box('infe', [2, 0, 0, 0], u16(id), u16(0), text('hvc1'), [0]);
  const ref = (type: string, from: number, to: number) => box(type, u16(from), u16(1), u16(to));
  const meta = fullBox(
    'meta',
    fullBox('hdlr', [0, 0, 0, 0], text('pict'), new Array(13).fill(0)),
    fullBox('iinf', u16(4), infe(1), infe(2), infe(3), infe(4)),
    fullBox('iref', ref('thmb', 2, 1), ref('auxl', 3, 1), ref('auxl', 4, 1)),
  );
  return new Uint8Array([...box('ftyp', text('heic'), [0, 0, 0, 0], text('mif1heic')), ...meta]);
}
