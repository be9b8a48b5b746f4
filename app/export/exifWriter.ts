/**
 * Writes a fresh EXIF segment holding only the kept camera fields and an upright orientation.
 * Nothing of the source segment is copied byte for byte: whatever a camera hid between or inside
 * its entries cannot come along.
 */
import { EXIF_FIELDS, type Fraction, type KeptCameraFields, MAIN_FIELDS } from './keptCameraFields';

const TAG_ORIENTATION = 0x0112;
const TAG_EXIF_POINTER = 0x8769;

interface OutEntry {
  readonly tag: number;
  readonly type: number;
  readonly count: number;
  readonly value: Uint8Array;
}

function asciiEntry(tag: number, text: string): OutEntry {
  const value = new Uint8Array(text.length + 1);
  for (let i = 0; i < text.length; i++) value[i] = text.charCodeAt(i);
  return { tag, type: 2, count: value.length, value };
}

function shortEntry(tag: number, n: number): OutEntry {
  const value = new Uint8Array(2);
  new DataView(value.buffer).setUint16(0, n, true);
  return { tag, type: 3, count: 1, value };
}

function longEntry(tag: number, n: number): OutEntry {
  const value = new Uint8Array(4);
  new DataView(value.buffer).setUint32(0, n, true);
  return { tag, type: 4, count: 1, value };
}

function fractionEntry(tag: number, [n, d]: Fraction, signed: boolean): OutEntry {
  const value = new Uint8Array(8);
  const view = new DataView(value.buffer);
  if (signed) {
    view.setInt32(0, n, true);
    view.setInt32(4, d, true);
  } else {
    view.setUint32(0, n, true);
    view.setUint32(4, d, true);
  }
  return { tag, type: signed ? 10 : 5, count: 1, value };
}

function entriesOf(fields: KeptCameraFields, rules: typeof MAIN_FIELDS): OutEntry[] {
  const out: OutEntry[] = [];
  for (const rule of rules) {
    const value = fields[rule.key];
    if (value === undefined) continue;
    if (rule.kind === 'text' || rule.kind === 'date') out.push(asciiEntry(rule.tag, value as string));
    else if (rule.kind === 'short') out.push(shortEntry(rule.tag, value as number));
    else out.push(fractionEntry(rule.tag, value as Fraction, rule.kind === 'signedFraction'));
  }
  return out;
}

const directorySize = (entries: readonly OutEntry[]) => 2 + entries.length * 12 + 4;
const outOfLineSize = (entries: readonly OutEntry[]) => entries.reduce((sum, e) => sum + (e.value.length > 4 ? e.value.length + (e.value.length & 1) : 0), 0);

/** Writes one directory at `at`, its long values after it; gives the offset after them. */
function writeDirectory(view: DataView, bytes: Uint8Array, at: number, entries: readonly OutEntry[]): number {
  const sorted = [...entries].sort((a, b) => a.tag - b.tag);
  view.setUint16(at, sorted.length, true);
  let data = at + directorySize(sorted);
  sorted.forEach((entry, i) => {
    const field = at + 2 + i * 12;
    view.setUint16(field, entry.tag, true);
    view.setUint16(field + 2, entry.type, true);
    view.setUint32(field + 4, entry.count, true);
    if (entry.value.length <= 4) {
      bytes.set(entry.value, field + 8);
    } else {
      view.setUint32(field + 8, data, true);
      bytes.set(entry.value, data);
      // Values start on word boundaries.
      data += entry.value.length + (entry.value.length & 1);
    }
  });
  view.setUint32(at + 2 + sorted.length * 12, 0, true);
  return data;
}

/** A complete APP1 segment (marker, length, "Exif\0\0", little-endian TIFF) of the kept fields. */
export function writeExifSegment(fields: KeptCameraFields): Uint8Array {
  const exif = entriesOf(fields, EXIF_FIELDS);
  const main = [...entriesOf(fields, MAIN_FIELDS), shortEntry(TAG_ORIENTATION, 1)];
  // The pointer's value is filled in once the first directory's size is known.
  if (exif.length > 0) main.push(longEntry(TAG_EXIF_POINTER, 0));
  const mainSize = directorySize(main) + outOfLineSize(main);
  const exifAt = 8 + mainSize;
  if (exif.length > 0) main[main.length - 1] = longEntry(TAG_EXIF_POINTER, exifAt);
  const tiffLength = exifAt + (exif.length > 0 ? directorySize(exif) + outOfLineSize(exif) : 0);

  const segment = new Uint8Array(10 + tiffLength);
  segment.set([0xff, 0xe1, (segment.length - 2) >> 8, (segment.length - 2) & 0xff, 0x45, 0x78, 0x69, 0x66, 0, 0]);
  const tiff = segment.subarray(10);
  const view = new DataView(tiff.buffer, tiff.byteOffset, tiff.byteLength);
  tiff.set([0x49, 0x49, 42, 0]);
  view.setUint32(4, 8, true);
  writeDirectory(view, tiff, 8, main);
  if (exif.length > 0) writeDirectory(view, tiff, exifAt, exif);
  return segment;
}
