/**
 * Makes a kept camera-metadata segment safe to write back into a burnt photo: the orientation
 * entry says upright (the pixels already are), and no picture of the unredacted photo rides
 * along (the EXIF thumbnail of the second image directory, or any other embedded JPEG).
 */
import { type Range, TiffData, type TiffEntry, valueRange } from '../inspect/tiffData';

const EXIF_HEADER = [0x45, 0x78, 0x69, 0x66, 0, 0]; // "Exif\0\0"
const XMP_HEADER = 'http://ns.adobe.com/xap/1.0/\0';
const TIFF_START = 10; // FF E1, two length bytes, "Exif\0\0"

const TAG_ORIENTATION = 0x0112;
const TAG_STRIP_OFFSETS = 0x0111;
const TAG_STRIP_BYTE_COUNTS = 0x0117;
const TAG_THUMBNAIL_OFFSET = 0x0201;
const TAG_THUMBNAIL_LENGTH = 0x0202;
const SUB_DIRECTORY_TAGS = new Set([0x8769, 0x8825, 0xa005]); // Exif, GPS, Interoperability

function isExif(segment: Uint8Array): boolean {
  return EXIF_HEADER.every((b, i) => segment[4 + i] === b);
}

function isXmp(segment: Uint8Array): boolean {
  return latin1(segment.subarray(4, 4 + XMP_HEADER.length)) === XMP_HEADER;
}

/**
 * The segment ready to write back, or null when it cannot be made safe (not EXIF or XMP,
 * or malformed): then nothing is written back rather than something unchecked.
 */
export function cleanCameraSegment(segment: Uint8Array): Uint8Array | null {
  if (segment.length < 4 || segment[0] !== 0xff || segment[1] !== 0xe1) return null;
  try {
    if (isExif(segment)) return cleanExifSegment(segment);
    if (isXmp(segment)) return cleanXmpSegment(segment);
  } catch {
    return null;
  }
  return null;
}

function cleanExifSegment(segment: Uint8Array): Uint8Array {
  const tiff = new TiffData(segment.slice(TIFF_START));
  const firstOffset = tiff.u32(4);
  const first = tiff.directory(firstOffset);

  // Everything the kept directories use stays exactly where it is, so no offset needs rewriting.
  const kept: Range[] = [{ start: 0, end: 8 }];
  const visit = (at: number, depth: number) => {
    const dir = at === firstOffset ? first : tiff.directory(at);
    kept.push(dir.range);
    for (const entry of dir.entries) {
      kept.push(valueRange(entry));
      if (SUB_DIRECTORY_TAGS.has(entry.tag) && depth < 4) visit(tiff.numbers(entry)[0], depth + 1);
    }
  };
  visit(firstOffset, 0);

  const orientation = first.entries.find((entry) => entry.tag === TAG_ORIENTATION);
  if (orientation) {
    tiff.set16(orientation.field - 6, 3);
    tiff.set32(orientation.field - 4, 1);
    tiff.set32(orientation.field, 0);
    tiff.set16(orientation.field, 1);
  }

  const wiped: Range[] = [];
  const secondOffset = tiff.u32(first.nextPointer);
  if (secondOffset !== 0) {
    const second = tiff.directory(secondOffset);
    tiff.set32(first.nextPointer, 0);
    const overlapsKept = (r: Range) => kept.some((k) => r.start < k.end && k.start < r.end);
    for (const r of [second.range, ...second.entries.map(valueRange)]) if (!overlapsKept(r)) wiped.push(r);
    // The thumbnail's pixels go whatever else they share bytes with.
    wiped.push(...thumbnailRanges(tiff, second.entries));
  }
  for (const r of wiped) tiff.bytes.fill(0, Math.max(0, r.start), Math.min(tiff.bytes.length, r.end));
  for (const r of embeddedJpegs(tiff.bytes)) {
    tiff.bytes.fill(0, r.start, r.end);
    wiped.push(r);
  }

  const keptEnd = Math.max(...kept.map((r) => r.end));
  const length = Math.max(keptEnd, droppableTailStart(wiped, tiff.bytes.length));
  const out = new Uint8Array(TIFF_START + length);
  out.set(segment.subarray(0, TIFF_START));
  out.set(tiff.bytes.subarray(0, length), TIFF_START);
  writeSegmentLength(out);
  return out;
}

function thumbnailRanges(tiff: TiffData, entries: TiffEntry[]): Range[] {
  const byTag = new Map(entries.map((e) => [e.tag, e]));
  const ranges: Range[] = [];
  const offset = byTag.get(TAG_THUMBNAIL_OFFSET);
  const length = byTag.get(TAG_THUMBNAIL_LENGTH);
  if (offset && length) {
    const start = tiff.numbers(offset)[0];
    ranges.push({ start, end: start + tiff.numbers(length)[0] });
  }
  const strips = byTag.get(TAG_STRIP_OFFSETS);
  const counts = byTag.get(TAG_STRIP_BYTE_COUNTS);
  if (strips && counts) {
    const sizes = tiff.numbers(counts);
    tiff.numbers(strips).forEach((start, i) => ranges.push({ start, end: start + (sizes[i] ?? 0) }));
  }
  return ranges;
}

/**
 * Any JPEG stream still inside the data (maker notes often carry a preview of the photo): from
 * its start-of-image marker through its end-of-image marker, or to the end of the data.
 */
function embeddedJpegs(bytes: Uint8Array): Range[] {
  const ranges: Range[] = [];
  for (let i = 0; i + 3 < bytes.length; i++) {
    if (bytes[i] !== 0xff || bytes[i + 1] !== 0xd8 || bytes[i + 2] !== 0xff || bytes[i + 3] < 0xc0) continue;
    let end = bytes.length;
    for (let j = i + 4; j + 1 < bytes.length; j++) {
      if (bytes[j] === 0xff && bytes[j + 1] === 0xd9) {
        end = j + 2;
        break;
      }
    }
    ranges.push({ start: i, end });
    i = end - 1;
  }
  return ranges;
}

/** Where the run of wiped ranges that reaches the end of the data begins (a byte of padding allowed). */
function droppableTailStart(wiped: Range[], length: number): number {
  let cut = length;
  const sorted = [...wiped].sort((a, b) => b.end - a.end);
  for (const r of sorted) {
    if (r.end >= cut - 1 && r.start < cut) cut = Math.min(cut, r.start);
  }
  return cut;
}

function writeSegmentLength(segment: Uint8Array): void {
  const length = segment.length - 2;
  segment[2] = length >> 8;
  segment[3] = length & 0xff;
}

function latin1(bytes: Uint8Array): string {
  let out = '';
  for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return out;
}

/** XMP: orientation set to upright, embedded thumbnail images removed. */
function cleanXmpSegment(segment: Uint8Array): Uint8Array {
  const upright = (_: string, open: string, close: string) => `${open}1${close}`;
  const emptied = (_: string, open: string, close: string) => `${open}${close}`;
  const text = latin1(segment.subarray(4))
    .replace(/(tiff:Orientation\s*=\s*["'])\d+(["'])/g, upright)
    .replace(/(<tiff:Orientation>)\s*\d+\s*(<\/tiff:Orientation>)/g, upright)
    .replace(/(xmpGImg:image\s*=\s*["'])[^"']*(["'])/g, emptied)
    .replace(/(<xmpGImg:image>)[\s\S]*?(<\/xmpGImg:image>)/g, emptied);
  const out = new Uint8Array(4 + text.length);
  out.set(segment.subarray(0, 2));
  for (let i = 0; i < text.length; i++) out[4 + i] = text.charCodeAt(i);
  writeSegmentLength(out);
  return out;
}
