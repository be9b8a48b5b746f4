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

function indexOf(haystack: Uint8Array, needle: Uint8Array): number {
  outer: for (let i = 0; i + needle.length <= haystack.length; i++) {
    for (let j = 0; j < needle.length; j++) if (haystack[i + j] !== needle[j]) continue outer;
    return i;
  }
  return -1;
}

/** A camera-style JPEG: orientation 6, maker and location entries, and a thumbnail in IFD1. */
function cameraJpeg(name: string, byteOrder: 'Little-endian' | 'Big-endian'): { file: Uint8Array; thumbnail: Uint8Array } {
  run('convert', ['-size', '64x48', 'gradient:red-blue', '-strip', `${name}.jpg`]);
  run('convert', ['-size', '16x12', 'xc:#33cc77', '-strip', `${name}-thumb.jpg`]);
  run('exiftool', [
    '-q', '-overwrite_original', `-ExifByteOrder=${byteOrder}`, '-Orientation#=6', '-Make=TestCam', '-Model=Model Z',
    '-GPSLatitude=51.5', '-GPSLatitudeRef=N', '-DateTimeOriginal=2024:05:06 07:08:09', `-ThumbnailImage<=${name}-thumb.jpg`, `${name}.jpg`,
  ]);
  return { file: new Uint8Array(readFileSync(join(dir, `${name}.jpg`))), thumbnail: new Uint8Array(readFileSync(join(dir, `${name}-thumb.jpg`))) };
}

function exifOf(name: string, bytes: Uint8Array): Record<string, unknown> {
  writeFileSync(join(dir, name), bytes);
  return JSON.parse(run('exiftool', ['-j', '-a', '-G1', '-n', '-all', '-validate', name]))[0];
}

// Each case runs exiftool and ImageMagick several times: seconds on a busy machine.
describe('cleanCameraSegment on exiftool-made camera JPEGs', { timeout: 60_000 }, () => {
  it.each(['Little-endian', 'Big-endian'] as const)('%s: upright, no thumbnail, everything else kept', (order) => {
    const { file, thumbnail } = cameraJpeg(`cam-${order}`, order);
    const segment = extractExifChunk(file)!;
    const before = exifOf(`before-${order}.jpg`, file);
    expect(before).toMatchObject({ 'IFD0:Orientation': 6, 'IFD1:ThumbnailLength': thumbnail.length });

    const cleaned = cleanCameraSegment(segment)!;
    // The thumbnail's bytes are gone, not merely unlinked.
    expect(indexOf(segment, thumbnail)).toBeGreaterThan(0);
    expect(indexOf(cleaned, thumbnail.subarray(0, 64))).toBe(-1);
    expect(cleaned.length).toBeLessThanOrEqual(segment.length - thumbnail.length);

    run('convert', [`cam-${order}.jpg`, '-strip', `base-${order}.jpg`]);
    const rewritten = insertSegmentAfterSoi(new Uint8Array(readFileSync(join(dir, `base-${order}.jpg`))), cleaned);
    const tags = exifOf(`after-${order}.jpg`, rewritten);
    expect(tags).toMatchObject({
      'IFD0:Orientation': 1,
      'IFD0:Make': 'TestCam',
      'IFD0:Model': 'Model Z',
      'GPS:GPSLatitude': 51.5,
      'ExifIFD:DateTimeOriginal': '2024:05:06 07:08:09',
    });
    expect(Object.keys(tags).filter((k) => k.startsWith('IFD1:') || k.includes('Thumbnail'))).toEqual([]);
    // The structure checks out no worse than before (the fixture lacks a few required tags itself).
    expect(tags['ExifTool:Validate']).toBe(before['ExifTool:Validate']);
    expect(tags['ExifTool:Warning']).toBe(before['ExifTool:Warning']);
  });
});

/** A hand-built little-endian EXIF segment: IFD0 with orientation 8 and a 40-byte UNDEFINED value. */
function handBuiltSegment(blob: number[]): Uint8Array {
  const tiff = new Uint8Array(8 + 2 + 2 * 12 + 4 + blob.length);
  const view = new DataView(tiff.buffer);
  tiff.set([0x49, 0x49, 42, 0]);
  view.setUint32(4, 8, true);
  view.setUint16(8, 2, true);
  view.setUint16(10, 0x0112, true); // orientation, SHORT, 1, value 8
  view.setUint16(12, 3, true);
  view.setUint32(14, 1, true);
  view.setUint16(18, 8, true);
  view.setUint16(22, 0x927c, true); // maker note, UNDEFINED, out of line
  view.setUint16(24, 7, true);
  view.setUint32(26, blob.length, true);
  view.setUint32(30, 38, true);
  view.setUint32(34, 0, true); // no IFD1
  tiff.set(blob, 38);
  const segment = new Uint8Array(10 + tiff.length);
  segment.set([0xff, 0xe1, (segment.length - 2) >> 8, (segment.length - 2) & 0xff, 0x45, 0x78, 0x69, 0x66, 0, 0]);
  segment.set(tiff, 10);
  return segment;
}

describe('cleanCameraSegment edge cases', () => {
  it('wipes a preview JPEG hidden in a maker note and keeps the rest in place', () => {
    const preview = [0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 4, 5, 6, 0xff, 0xd9];
    const blob = [9, 9, 9, 9, ...preview, 7, 7, 7, 7];
    const cleaned = cleanCameraSegment(handBuiltSegment(blob))!;
    expect(cleaned.length).toBe(handBuiltSegment(blob).length);
    expect([...cleaned.subarray(10 + 38)]).toEqual([9, 9, 9, 9, ...preview.map(() => 0), 7, 7, 7, 7]);
    expect(new DataView(cleaned.buffer).getUint16(10 + 18, true)).toBe(1);
  });

  it('gives nothing for a segment it cannot check', () => {
    const truncated = handBuiltSegment([1, 2, 3, 4, 5, 6]).subarray(0, 30);
    expect(cleanCameraSegment(truncated)).toBeNull();
    const unknown = new Uint8Array([0xff, 0xe1, 0, 8, 0x41, 0x42, 0x43, 0x44, 0, 0]);
    expect(cleanCameraSegment(unknown)).toBeNull();
    expect(cleanCameraSegment(new Uint8Array([0xff, 0xe0, 0, 2]))).toBeNull();
  });

  it('sets an XMP orientation upright and empties its thumbnails', () => {
    const xmp =
      'http://ns.adobe.com/xap/1.0/\0<x:xmpmeta><rdf:Description tiff:Orientation="6" xmp:CreatorTool="Cam">' +
      '<xmp:Thumbnails><rdf:Alt><rdf:li><xmpGImg:image>/9j/4AAQSkZJRg==</xmpGImg:image></rdf:li></rdf:Alt></xmp:Thumbnails>' +
      '</rdf:Description></x:xmpmeta>';
    const segment = new Uint8Array(4 + xmp.length);
    segment.set([0xff, 0xe1, (xmp.length + 2) >> 8, (xmp.length + 2) & 0xff]);
    for (let i = 0; i < xmp.length; i++) segment[4 + i] = xmp.charCodeAt(i);
    const cleaned = cleanCameraSegment(segment)!;
    const text = String.fromCharCode(...cleaned.subarray(4));
    expect(text).toContain('tiff:Orientation="1"');
    expect(text).toContain('<xmpGImg:image></xmpGImg:image>');
    expect(text).toContain('xmp:CreatorTool="Cam"');
    expect((cleaned[2] << 8) | cleaned[3]).toBe(cleaned.length - 2);
  });
});
