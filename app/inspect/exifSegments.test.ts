import { describe, expect, it, vi } from 'vitest';
import {
  CLEAN_FINDING,
  EXIF_PACKET,
  GPS_FINDING,
  extractExifChunk,
  injectExifChunk,
  insertSegmentAfterSoi,
  readExifOrientation,
  scanSegmentsForMetadata,
  walkSegments,
} from './exifSegments';

const SOI = [0xff, 0xd8];
const SOS = [0xff, 0xda, 0x00, 0x04, 0x01, 0x02];
const ascii = (s: string) => [...s].map((c) => c.charCodeAt(0));

function segment(marker: number, data: number[]): number[] {
  const length = data.length + 2;
  return [0xff, marker, length >> 8, length & 0xff, ...data];
}

/** An EXIF APP1 payload whose first directory holds the given tags. */
function exifPayload(order: 'II' | 'MM', entries: [tag: number, value: number][], extra: number[] = []): number[] {
  const u16 = (v: number) => (order === 'II' ? [v & 0xff, v >> 8] : [v >> 8, v & 0xff]);
  const u32 = (v: number) => (order === 'II' ? [v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, v >>> 24] : [v >>> 24, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff]);
  const tiff = [...ascii(order), ...u16(42), ...u32(8), ...u16(entries.length)];
  for (const [tag, value] of entries) tiff.push(...u16(tag), ...u16(3), ...u32(1), ...u16(value), 0, 0);
  tiff.push(0, 0, 0, 0);
  return [...ascii('Exif'), 0, 0, ...tiff, ...extra];
}

function jpeg(...segments: number[][]): Uint8Array {
  return new Uint8Array([...SOI, ...segments.flat(), ...SOS, 0x11, 0x22, 0xff, 0xd9]);
}

const xmpWithLatitude = segment(0xe1, ascii('http://ns.adobe.com/xap/1.0/\0<x:xmpmeta exif:GPSLatitude="51,30N"/>'));
const xmpPlain = segment(0xe1, ascii('http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>'));
const app0 = segment(0xe0, [...ascii('JFIF'), 0, 1, 1, 0, 0, 1, 0, 1, 0, 0]);

describe('readExifOrientation', () => {
  it.each([
    ['little-endian', jpeg(app0, segment(0xe1, exifPayload('II', [[0x0100, 4000], [0x0112, 6]]))), 6],
    ['big-endian', jpeg(segment(0xe1, exifPayload('MM', [[0x0112, 8]]))), 8],
    ['no orientation entry', jpeg(segment(0xe1, exifPayload('II', [[0x0100, 10]]))), 1],
    ['XMP first, EXIF second', jpeg(xmpPlain, segment(0xe1, exifPayload('MM', [[0x0112, 3]]))), 3],
    ['EXIF without orientation, then one with it', jpeg(segment(0xe1, exifPayload('II', [])), segment(0xe1, exifPayload('II', [[0x0112, 6]]))), 6],
    ['a PNG', new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), 1],
    ['too short', new Uint8Array([0xff, 0xd8, 0xff]), 1],
    ['EXIF after start of scan is not read', new Uint8Array([...SOI, ...SOS, ...segment(0xe1, exifPayload('II', [[0x0112, 6]]))]), 1],
  ])('%s', (_name, bytes, expected) => {
    expect(readExifOrientation(bytes)).toBe(expected);
  });

  it.each([
    ['length 0', new Uint8Array([...SOI, 0xff, 0xe1, 0x00, 0x00, 0xff, 0xe1, 0x00, 0x00, 0, 0])],
    ['length 1', new Uint8Array([...SOI, 0xff, 0xe0, 0x00, 0x01, 0, 0, 0, 0])],
    ['segment running past the end', (() => {
      const full = jpeg(segment(0xe1, exifPayload('II', [[0x0112, 6]])));
      const cut = full.slice(0, 20);
      return cut;
    })()],
    ['directory offset far outside the data', (() => {
      const payload = exifPayload('II', [[0x0112, 6]]);
      payload.splice(10, 4, 0xff, 0xff, 0xff, 0x7f);
      return jpeg(segment(0xe1, payload));
    })()],
    ['entry count larger than the data', (() => {
      const payload = exifPayload('MM', [[0x0100, 1]]);
      payload.splice(14, 2, 0xff, 0xff);
      return jpeg(segment(0xe1, payload));
    })()],
    ['random bytes after the start marker', new Uint8Array([...SOI, ...Array.from({ length: 300 }, (_, i) => (i * 37) & 0xff)])],
  ])('malformed: %s gives 1 without throwing', (_name, bytes) => {
    expect(readExifOrientation(bytes)).toBe(1);
    expect(extractExifChunk(bytes) === null || extractExifChunk(bytes) instanceof Uint8Array).toBe(true);
  });

  it('a zero-length segment does not make the walk loop', () => {
    const bytes = new Uint8Array([...SOI, ...Array.from({ length: 64 }, (_, i) => (i % 4 < 2 ? 0xff : 0))]);
    expect([...walkSegments(bytes)]).toEqual([]);
  });
});

describe('scanSegmentsForMetadata', () => {
  it('lists each APP1 segment and flags the ones with location data', () => {
    const gpsExif = segment(0xe1, exifPayload('II', [[0x0112, 1]], ascii('GPS')));
    expect(scanSegmentsForMetadata(jpeg(app0, gpsExif, xmpPlain))).toEqual({
      hasGpsData: true,
      metadataFound: [EXIF_PACKET, GPS_FINDING, EXIF_PACKET],
    });
  });

  it('binary EXIF with a GPS directory pointer has location data although no text names it', () => {
    const bytes = jpeg(segment(0xe1, exifPayload('MM', [[0x010f, 1], [0x8825, 26]])));
    expect(scanSegmentsForMetadata(bytes)).toEqual({ hasGpsData: true, metadataFound: [EXIF_PACKET, GPS_FINDING] });
    expect(scanSegmentsForMetadata(jpeg(segment(0xe1, exifPayload('MM', [[0x010f, 1]])))).hasGpsData).toBe(false);
  });

  it('an XMP-only photo naming a latitude has location data, and that XMP segment is the one copied', () => {
    const bytes = jpeg(app0, xmpWithLatitude);
    expect(scanSegmentsForMetadata(bytes).hasGpsData).toBe(true);
    expect([...extractExifChunk(bytes)!]).toEqual(xmpWithLatitude);
  });

  it('finds nothing in a PNG or a JPEG without APP1', () => {
    expect(scanSegmentsForMetadata(new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0, 0]))).toEqual({ hasGpsData: false, metadataFound: [] });
    expect(scanSegmentsForMetadata(jpeg(app0)).metadataFound).toEqual([]);
    expect(CLEAN_FINDING).toBe('Clean (0 EXIF bytes)');
  });

  it('still reads a cut-off APP1 segment as far as the data goes', () => {
    const bytes = jpeg(xmpWithLatitude).slice(0, 2 + xmpWithLatitude.length - 3);
    expect(scanSegmentsForMetadata(bytes)).toEqual({ hasGpsData: true, metadataFound: [EXIF_PACKET, GPS_FINDING] });
    expect(extractExifChunk(bytes)).toBeNull();
  });
});

describe('extractExifChunk and injectExifChunk', () => {
  it('copies the first APP1 segment only, as a copy', () => {
    const exif = segment(0xe1, exifPayload('II', [[0x0112, 6]]));
    const bytes = jpeg(app0, exif, xmpPlain);
    const chunk = extractExifChunk(bytes)!;
    expect([...chunk]).toEqual(exif);
    chunk[0] = 0;
    expect(bytes[2 + app0.length]).toBe(0xff);
  });

  it('gives none without APP1', () => {
    expect(extractExifChunk(jpeg(app0))).toBeNull();
  });

  it('inserts the segment right after the start marker, keeping any that is there', async () => {
    const exif = segment(0xe1, exifPayload('II', [[0x0112, 6]]));
    const image = jpeg(app0, xmpPlain);
    const out = await injectExifChunk(new Blob([image as Uint8Array<ArrayBuffer>]), new Uint8Array(exif));
    expect(out.type).toBe('image/jpeg');
    const bytes = new Uint8Array(await out.arrayBuffer());
    expect([...bytes]).toEqual([...SOI, ...exif, ...image.slice(2)]);
    expect(scanSegmentsForMetadata(bytes).metadataFound).toEqual([EXIF_PACKET, EXIF_PACKET]);
  });

  it('gives PNG bytes back unchanged', async () => {
    const png = new Blob([new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3])], { type: 'image/png' });
    expect(await injectExifChunk(png, new Uint8Array([0xff, 0xe1, 0, 2]))).toBe(png);
    const raw = new Uint8Array([1, 2, 3, 4]);
    expect(insertSegmentAfterSoi(raw, new Uint8Array([9]))).toBe(raw);
  });

  it('logs and gives the image back when it cannot be read', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const broken = { arrayBuffer: () => Promise.reject(new Error('gone')) } as unknown as Blob;
    expect(await injectExifChunk(broken, new Uint8Array())).toBe(broken);
    expect(warn).toHaveBeenCalledWith('injectExifChunk error:', expect.any(Error));
    warn.mockRestore();
  });
});
