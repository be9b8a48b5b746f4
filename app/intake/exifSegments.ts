/** JPEG segment walking: orientation, metadata findings, and copying the camera segment in and out. */

export const MARKER_APP1 = 0xe1;
export const MARKER_SOS = 0xda;
export const ORIENTATION_TAG = 0x0112;

export const EXIF_PACKET = 'EXIF / XMP Packet';
export const GPS_FINDING = 'GPS Geolocation Coordinates';
export const CLEAN_FINDING = 'Clean (0 EXIF bytes)';

export interface Segment {
  /** Offset of the 0xFF marker byte. */
  readonly start: number;
  readonly marker: number;
  /** The length field: counts itself and the data, not the two marker bytes. */
  readonly length: number;
  /** Offset just past the segment. */
  readonly end: number;
}

export function isJpeg(bytes: Uint8Array): boolean {
  return bytes.length >= 4 && bytes[0] === 0xff && bytes[1] === 0xd8;
}

/**
 * The segments before the scan data, in order. The walk stops at start of scan, at anything that
 * is not a marker, at a length below 2 and at a segment that runs past the end: a malformed file
 * gives what was read before the fault, never a loop or a read outside the data.
 */
export function* walkSegments(bytes: Uint8Array, truncated: 'stop' | 'cut' = 'stop'): Generator<Segment> {
  let offset = 2;
  while (offset + 4 < bytes.length && bytes[offset] === 0xff) {
    const marker = bytes[offset + 1];
    if (marker === MARKER_SOS) return;
    const length = (bytes[offset + 2] << 8) | bytes[offset + 3];
    if (length < 2) return;
    const end = offset + 2 + length;
    if (end > bytes.length) {
      // The metadata scan still looks at what there is of a cut-off segment, then stops.
      if (truncated === 'cut') yield { start: offset, marker, length, end: bytes.length };
      return;
    }
    yield { start: offset, marker, length, end };
    offset = end;
  }
}

function hasExifHeader(bytes: Uint8Array, segment: Segment): boolean {
  const h = segment.start + 4;
  return (
    segment.start + 10 <= bytes.length &&
    bytes[h] === 0x45 && // E
    bytes[h + 1] === 0x78 && // x
    bytes[h + 2] === 0x69 && // i
    bytes[h + 3] === 0x66 && // f
    bytes[h + 4] === 0 &&
    bytes[h + 5] === 0
  );
}

type OrientationAnswer = number | 'next' | 'fallback';

function orientationInSegment(bytes: Uint8Array, segment: Segment): OrientationAnswer {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tiff = segment.start + 10;
  if (tiff + 8 > bytes.length) return 'fallback';
  const little = bytes[tiff] === 0x49 && bytes[tiff + 1] === 0x49;
  const directory = tiff + view.getUint32(tiff + 4, little);
  if (directory + 2 > bytes.length) return 'fallback';
  const count = view.getUint16(directory, little);
  for (let i = 0; i < count; i += 1) {
    const entry = directory + 2 + i * 12;
    if (entry + 12 > bytes.length) break;
    if (view.getUint16(entry, little) === ORIENTATION_TAG) return view.getUint16(entry + 8, little);
  }
  return 'next';
}

/** The EXIF orientation value; 1 when absent or unreadable. */
export function readExifOrientation(bytes: Uint8Array): number {
  if (!isJpeg(bytes)) return 1;
  try {
    for (const segment of walkSegments(bytes)) {
      if (segment.marker !== MARKER_APP1 || !hasExifHeader(bytes, segment)) continue;
      const answer = orientationInSegment(bytes, segment);
      if (answer === 'fallback') return 1;
      if (answer !== 'next') return answer;
    }
  } catch (error) {
    console.warn('EXIF orientation read skipped:', error);
  }
  return 1;
}

export interface MetadataFindings {
  readonly hasGpsData: boolean;
  /** Empty when the file has no APP1 segment. */
  readonly metadataFound: readonly string[];
}

function latin1(bytes: Uint8Array): string {
  let out = '';
  // Chunks keep the argument list of fromCharCode short on large segments.
  for (let i = 0; i < bytes.length; i += 8192) {
    out += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return out;
}

/** One finding per APP1 segment, with location data recognised by its tag names. */
export function scanSegmentsForMetadata(bytes: Uint8Array): MetadataFindings {
  const found: string[] = [];
  let hasGpsData = false;
  if (bytes.length > 4 && isJpeg(bytes)) {
    for (const segment of walkSegments(bytes, 'cut')) {
      if (segment.marker !== MARKER_APP1) continue;
      found.push(EXIF_PACKET);
      const text = latin1(bytes.subarray(segment.start, segment.end));
      if (text.includes('GPS') || text.includes('Latitude')) {
        hasGpsData = true;
        found.push(GPS_FINDING);
      }
    }
  }
  return { hasGpsData, metadataFound: found };
}

/** A copy of the first APP1 segment (EXIF or XMP), marker included, or null. */
export function extractExifChunk(bytes: Uint8Array): Uint8Array | null {
  if (!isJpeg(bytes)) return null;
  try {
    for (const segment of walkSegments(bytes)) {
      if (segment.marker === MARKER_APP1) return bytes.slice(segment.start, segment.end);
    }
  } catch (error) {
    console.warn('extractExifChunk error:', error);
  }
  return null;
}

/** The JPEG with the segment right after its start-of-image marker; other bytes come back as they were. */
export function insertSegmentAfterSoi(image: Uint8Array, segment: Uint8Array): Uint8Array {
  if (!isJpeg(image)) return image;
  const out = new Uint8Array(image.length + segment.length);
  out.set(image.subarray(0, 2), 0);
  out.set(segment, 2);
  out.set(image.subarray(2), 2 + segment.length);
  return out;
}

/** Writes the camera segment back into encoded image bytes; the input is given back when it is not a JPEG. */
export async function injectExifChunk(image: Blob, segment: Uint8Array): Promise<Blob> {
  try {
    const bytes = new Uint8Array(await image.arrayBuffer());
    if (!isJpeg(bytes)) return image;
    return new Blob([insertSegmentAfterSoi(bytes, segment) as Uint8Array<ArrayBuffer>], { type: 'image/jpeg' });
  } catch (error) {
    console.warn('injectExifChunk error:', error);
    return image;
  }
}
