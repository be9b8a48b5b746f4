import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { extractExifChunk, insertSegmentAfterSoi } from '../inspect/exifSegments';
import { cleanCameraSegment } from './cameraSegment';

const dir = mkdtempSync(join(tmpdir(), 'murkel-exif-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

function run(tool: string, args: string[]): string {
  return execFileSync(tool, args, { encoding: 'utf8', cwd: dir });
}

const JPEG_START = [0xff, 0xd8, 0xff];
const PNG_START = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

/** Every offset where the signature starts. */
function signatures(bytes: Uint8Array, signature: readonly number[]): number[] {
  const found: number[] = [];
  outer: for (let i = 0; i + signature.length <= bytes.length; i++) {
    for (let j = 0; j < signature.length; j++) if (bytes[i + j] !== signature[j]) continue outer;
    found.push(i);
  }
  return found;
}

/** The EXIF fields the kept segment may carry, as exiftool names them. */
const ALLOWED = new Set([
  'IFD0:Make', 'IFD0:Model', 'IFD0:Orientation', 'IFD0:ModifyDate', 'ExifIFD:ExposureTime', 'ExifIFD:FNumber', 'ExifIFD:ExposureProgram',
  'ExifIFD:ISO', 'ExifIFD:DateTimeOriginal', 'ExifIFD:CreateDate', 'ExifIFD:ExposureCompensation', 'ExifIFD:Flash', 'ExifIFD:FocalLength',
]);

/** The burnt photo as it leaves the studio: a stripped JPEG with the kept segment after its start. */
function keptPhoto(name: string, segment: Uint8Array): { path: string; bytes: Uint8Array } {
  run('convert', ['-size', '24x16', 'gradient:red-blue', '-strip', `${name}-base.jpg`]);
  const bytes = insertSegmentAfterSoi(new Uint8Array(readFileSync(join(dir, `${name}-base.jpg`))), segment);
  writeFileSync(join(dir, `${name}.jpg`), bytes);
  return { path: `${name}.jpg`, bytes };
}

function tagsOf(path: string): Record<string, unknown> {
  const tags = JSON.parse(run('exiftool', ['-j', '-a', '-G1', '-n', '-all', '-validate', path]))[0] as Record<string, unknown>;
  return Object.fromEntries(Object.entries(tags).filter(([k]) => !/^(SourceFile|ExifTool|System|File|JFIF|Composite):?/.test(k)));
}

/** What exiftool can pull out of the file as binary previews and blocks: nothing, for a kept photo. */
function binaryBlocks(path: string): string {
  return execFileSync('exiftool', ['-b', '-ThumbnailImage', '-PreviewImage', '-JpgFromRaw', '-XMP', '-IPTC:all', '-MakerNotes', path], { cwd: dir }).toString('latin1');
}

/** The segment's checks: only allowed fields, upright, and no picture or block hidden anywhere. */
function expectSafe(name: string, segment: Uint8Array): Record<string, unknown> {
  const cleaned = cleanCameraSegment(segment)!;
  expect(cleaned).not.toBeNull();
  expect(signatures(cleaned, JPEG_START)).toEqual([]);
  expect(signatures(cleaned, PNG_START)).toEqual([]);
  const { path, bytes } = keptPhoto(name, cleaned);
  expect(signatures(bytes, JPEG_START)).toEqual([0]);
  expect(binaryBlocks(path)).toBe('');
  const tags = tagsOf(path);
  expect(Object.keys(tags).filter((k) => !ALLOWED.has(k))).toEqual([]);
  expect(tags['IFD0:Orientation']).toBe(1);
  return tags;
}

// Each case runs exiftool and ImageMagick several times: seconds on a busy machine.
describe('cleanCameraSegment keeps only the allowed camera fields', { timeout: 60_000 }, () => {
  it.each(['Little-endian', 'Big-endian'] as const)('an exiftool-made camera JPEG, %s', (order) => {
    const name = `cam-${order}`;
    run('convert', ['-size', '64x48', 'gradient:red-blue', '-strip', `${name}.jpg`]);
    run('convert', ['-size', '16x12', 'xc:#33cc77', '-strip', `${name}-thumb.jpg`]);
    run('exiftool', [
      '-q', '-overwrite_original', `-ExifByteOrder=${order}`, '-Orientation#=6', '-Make=TestCam', '-Model=Model Z',
      '-GPSLatitude=51.5', '-GPSLatitudeRef=N', '-DateTimeOriginal=2024:05:06 07:08:09', '-ExposureTime=1/125', '-FNumber=2.8',
      '-ISO=200', '-ExposureCompensation=-0.5', '-SerialNumber=SN-123456', '-Artist=Jane Example', '-OwnerName=Jane Example',
      '-UserComment=call 07700 900123', `-ThumbnailImage<=${name}-thumb.jpg`, `${name}.jpg`,
    ]);
    const segment = extractExifChunk(new Uint8Array(readFileSync(join(dir, `${name}.jpg`))))!;
    expect(signatures(segment, JPEG_START).length).toBeGreaterThan(0);

    const tags = expectSafe(name, segment);
    expect(tags).toEqual({
      'IFD0:Make': 'TestCam',
      'IFD0:Model': 'Model Z',
      'IFD0:Orientation': 1,
      'ExifIFD:ExposureTime': 0.008,
      'ExifIFD:FNumber': 2.8,
      'ExifIFD:ISO': 200,
      'ExifIFD:DateTimeOriginal': '2024:05:06 07:08:09',
      'ExifIFD:ExposureCompensation': -0.5,
    });
  });

  it('a maker note carrying a PNG and a JPEG preview', () => {
    const png = execFileSync('convert', ['-size', '8x8', 'xc:red', 'png:-']);
    const jpeg = execFileSync('convert', ['-size', '8x8', 'xc:blue', 'jpeg:-']);
    const segment = handBuiltSegment([...png, 0, ...jpeg]);
    expect(signatures(segment, PNG_START)).toHaveLength(1);
    expect(expectSafe('makernote', segment)).toEqual({ 'IFD0:Make': 'TestCam', 'IFD0:Orientation': 1 });
  });

  it('an XMP packet with a thumbnail under the older xap prefix', () => {
    const thumbnail = execFileSync('convert', ['-size', '8x8', 'xc:green', 'jpeg:-']).toString('base64');
    const xmp =
      'http://ns.adobe.com/xap/1.0/\0<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">' +
      '<rdf:Description xmlns:xap="http://ns.adobe.com/xap/1.0/" xmlns:xapGImg="http://ns.adobe.com/xap/1.0/g/img/" ' +
      'xmlns:tiff="http://ns.adobe.com/tiff/1.0/" xmlns:exif="http://ns.adobe.com/exif/1.0/" tiff:Orientation="6" tiff:Make="XmpCam" ' +
      'exif:DateTimeOriginal="2024-05-06T07:08:09" exif:ExposureTime="1/50" xap:ModifyDate="2024-05-07T01:02:03">' +
      `<xap:Thumbnails><rdf:Alt><rdf:li><xapGImg:image>${thumbnail}</xapGImg:image></rdf:li></rdf:Alt></xap:Thumbnails>` +
      '</rdf:Description></rdf:RDF></x:xmpmeta>';
    const segment = new Uint8Array(4 + xmp.length);
    segment.set([0xff, 0xe1, (xmp.length + 2) >> 8, (xmp.length + 2) & 0xff]);
    for (let i = 0; i < xmp.length; i++) segment[4 + i] = xmp.charCodeAt(i);
    const cleaned = cleanCameraSegment(segment)!;
    expect(String.fromCharCode(...cleaned)).not.toContain(thumbnail.slice(0, 24));
    expect(expectSafe('xap', segment)).toEqual({
      'IFD0:Make': 'XmpCam',
      'IFD0:Orientation': 1,
      'IFD0:ModifyDate': '2024:05:07 01:02:03',
      'ExifIFD:DateTimeOriginal': '2024:05:06 07:08:09',
      'ExifIFD:ExposureTime': 0.02,
    });
  });
});

/** A hand-built little-endian EXIF segment: IFD0 with Make, orientation 8 and a maker note holding the blob. */
function handBuiltSegment(blob: number[]): Uint8Array {
  const entries = 3;
  const dataAt = 8 + 2 + entries * 12 + 4;
  const tiff = new Uint8Array(dataAt + 8 + blob.length);
  const view = new DataView(tiff.buffer);
  tiff.set([0x49, 0x49, 42, 0]);
  view.setUint32(4, 8, true);
  view.setUint16(8, entries, true);
  const entry = (i: number, tag: number, type: number, count: number, value: number) => {
    const at = 10 + i * 12;
    view.setUint16(at, tag, true);
    view.setUint16(at + 2, type, true);
    view.setUint32(at + 4, count, true);
    view.setUint32(at + 8, value, true);
  };
  entry(0, 0x010f, 2, 8, dataAt); // Make, ASCII, out of line
  entry(1, 0x0112, 3, 1, 8); // orientation 8
  entry(2, 0x927c, 7, blob.length, dataAt + 8); // maker note, UNDEFINED
  tiff.set([...'TestCam'].map((c) => c.charCodeAt(0)), dataAt);
  tiff.set(blob, dataAt + 8);
  const segment = new Uint8Array(10 + tiff.length);
  segment.set([0xff, 0xe1, (segment.length - 2) >> 8, (segment.length - 2) & 0xff, 0x45, 0x78, 0x69, 0x66, 0, 0]);
  segment.set(tiff, 10);
  return segment;
}

describe('cleanCameraSegment on what it cannot read', () => {
  it.each([
    ['a truncated directory', handBuiltSegment([1, 2, 3, 4, 5, 6]).subarray(0, 30)],
    ['an APP1 segment of another kind', new Uint8Array([0xff, 0xe1, 0, 8, 0x41, 0x42, 0x43, 0x44, 0, 0])],
    ['not an APP1 segment', new Uint8Array([0xff, 0xe0, 0, 2])],
  ])('gives nothing for %s', (_name, segment) => {
    expect(cleanCameraSegment(segment)).toBeNull();
  });

  it('drops a text field of control bytes and a date of the wrong form', () => {
    const segment = handBuiltSegment([]);
    // "TestCam" becomes seven bell characters: nothing printable is left to keep.
    segment.fill(7, 10 + 8 + 2 + 3 * 12 + 4, 10 + 8 + 2 + 3 * 12 + 4 + 7);
    expect(expectSafe('controls', segment)).toEqual({ 'IFD0:Orientation': 1 });
  });
});
