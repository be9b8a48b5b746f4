/**
 * JPEG segment walking: orientation, metadata findings, and copying the camera segment in and out.
 * Kept with the format readers because the photo inspector walks the same segments; the photo
 * intake and the burn use it from here.
 */

export const MARKER_APP1 = 0xe1;
export const MARKER_SOS = 0xda;
export const ORIENTATION_TAG = 0x0112;
/** Points from the first directory to the GPS directory. */
export const GPS_INFO_TAG = 0x8825;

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

type TagAnswer = number | 'absent' | 'unreadable';

/** The 16-bit value of a tag in the segment's first directory. */
function firstDirectoryTag(bytes: Uint8Array, segment: Segment, tag: number): TagAnswer {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tiff = segment.start + 10;
  if (tiff + 8 > bytes.length) return 'unreadable';
  const little = bytes[tiff] === 0x49 && bytes[tiff + 1] === 0x49;
  const directory = tiff + view.getUint32(tiff + 4, little);
  if (directory + 2 > bytes.length) return 'unreadable';
  const count = view.getUint16(directory, little);
  for (let i = 0; i < count; i += 1) {
    const entry = directory + 2 + i * 12;
    if (entry + 12 > bytes.length) break;
    if (view.getUint16(entry, little) === tag) return view.getUint16(entry + 8, little);
  }
  return 'absent';
}

/** The EXIF orientation value; 1 when absent or unreadable. */
export function readExifOrientation(bytes: Uint8Array): number {
  if (!isJpeg(bytes)) return 1;
  try {
    for (const segment of walkSegments(bytes)) {
      if (segment.marker !== MARKER_APP1 || !hasExifHeader(bytes, segment)) continue;
      const answer = firstDirectoryTag(bytes, segment, ORIENTATION_TAG);
      if (answer === 'unreadable') return 1;
      if (answer !== 'absent') return answer;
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

/**
 * Whether the segment carries location data: its text names it (XMP, or EXIF strings), or it is an
 * EXIF segment whose first directory points to a GPS directory. Binary EXIF stores GPS values under
 * numeric tags, so without the pointer check an ordinary camera photo's coordinates would go unseen.
 */
function segmentHasLocation(bytes: Uint8Array, segment: Segment): boolean {
  const text = latin1(bytes.subarray(segment.start, segment.end));
  if (text.includes('GPS') || text.includes('Latitude')) return true;
  if (!hasExifHeader(bytes, segment)) return false;
  try {
    return typeof firstDirectoryTag(bytes.subarray(0, segment.end), segment, GPS_INFO_TAG) === 'number';
  } catch {
    return false;
  }
}

/** One finding per APP1 segment, with location data recognised by name or by the GPS directory pointer. */
export function scanSegmentsForMetadata(bytes: Uint8Array): MetadataFindings {
  const found: string[] = [];
  let hasGpsData = false;
  if (bytes.length > 4 && isJpeg(bytes)) {
    for (const segment of walkSegments(bytes, 'cut')) {
      if (segment.marker !== MARKER_APP1) continue;
      found.push(EXIF_PACKET);
      if (segmentHasLocation(bytes, segment)) {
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
