/**
 * Reads an EXIF block (a TIFF structure) into findings: camera and dates, GPS position, maker notes
 * and the thumbnail. Every offset is checked against the data, so a bad offset fails the part it
 * points from, never reads outside the block, and never loops.
 */
import { type ReportBuilder, shortValue } from '../model/hiddenData';

const TYPE_SIZES: Record<number, number> = { 1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4 };

const CAMERA_TAGS: Record<number, string> = {
  0x010f: 'Camera make',
  0x0110: 'Camera model',
  0x0131: 'Software',
  0x0132: 'Modified',
  0x013b: 'Artist',
  0x8298: 'Copyright',
  0x9003: 'Taken',
  0x9004: 'Digitized',
  0xa430: 'Camera owner',
  0xa431: 'Camera serial number',
  0xa434: 'Lens',
};

const EXIF_POINTER = 0x8769;
const GPS_POINTER = 0x8825;
const INTEROP_POINTER = 0xa005;
const MAKER_NOTE = 0x927c;
const THUMBNAIL_OFFSET = 0x0201;
const THUMBNAIL_LENGTH = 0x0202;

interface Entry {
  readonly tag: number;
  readonly type: number;
  readonly count: number;
  /** Where the value lies in the TIFF data. */
  readonly at: number;
  readonly size: number;
}

export class TiffData {
  private readonly view: DataView;
  readonly little: boolean;

  constructor(private readonly bytes: Uint8Array) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length < 8) throw new Error('EXIF block is too short');
    const order = String.fromCharCode(bytes[0], bytes[1]);
    if (order !== 'II' && order !== 'MM') throw new Error('EXIF block has no byte-order mark');
    this.little = order === 'II';
    if (this.u16(2) !== 42) throw new Error('EXIF block has a bad TIFF header');
  }

  private check(at: number, size: number): void {
    if (at < 0 || at + size > this.bytes.length) throw new Error('EXIF offset points outside the data');
  }

  u16(at: number): number {
    this.check(at, 2);
    return this.view.getUint16(at, this.little);
  }

  u32(at: number): number {
    this.check(at, 4);
    return this.view.getUint32(at, this.little);
  }

  /** The directory at the offset and the offset of the next one (0 for none). */
  directory(at: number): { entries: Entry[]; next: number } {
    const count = this.u16(at);
    this.check(at + 2, count * 12 + 4);
    const entries: Entry[] = [];
    for (let i = 0; i < count; i++) {
      const e = at + 2 + i * 12;
      const type = this.u16(e + 2);
      const n = this.u32(e + 4);
      const size = (TYPE_SIZES[type] ?? 1) * n;
      entries.push({ tag: this.u16(e), type, count: n, at: size <= 4 ? e + 8 : this.u32(e + 8), size });
    }
    return { entries, next: this.u32(at + 2 + count * 12) };
  }

  text(entry: Entry): string {
    this.check(entry.at, entry.size);
    let out = '';
    for (let i = 0; i < entry.size && this.bytes[entry.at + i] !== 0; i++) out += String.fromCharCode(this.bytes[entry.at + i]);
    return out;
  }

  number(entry: Entry): number {
    return entry.type === 3 ? this.u16(entry.at) : this.u32(entry.at);
  }

  rationals(entry: Entry): number[] {
    const out: number[] = [];
    for (let i = 0; i < entry.count; i++) {
      const denominator = this.u32(entry.at + i * 8 + 4);
      out.push(denominator === 0 ? 0 : this.u32(entry.at + i * 8) / denominator);
    }
    return out;
  }
}

function degrees([d = 0, m = 0, s = 0]: number[]): number {
  return d + m / 60 + s / 3600;
}

/** "51.50070° N, 0.12460° W" from the GPS directory, or null without a position. */
function gpsPosition(tiff: TiffData, entries: Entry[]): string | null {
  const get = (tag: number) => entries.find((e) => e.tag === tag);
  const lat = get(2);
  const lon = get(4);
  if (!lat || !lon) return null;
  const latRef = get(1) ? tiff.text(get(1)!) || 'N' : 'N';
  const lonRef = get(3) ? tiff.text(get(3)!) || 'E' : 'E';
  return `${degrees(tiff.rationals(lat)).toFixed(5)}° ${latRef}, ${degrees(tiff.rationals(lon)).toFixed(5)}° ${lonRef}`;
}

/** Adds what an EXIF block (starting at its TIFF header) carries to the report. */
export function readExifBlock(bytes: Uint8Array, report: ReportBuilder): void {
  const tiff = new TiffData(bytes);
  const first = tiff.directory(tiff.u32(4));
  let entriesSeen = first.entries.length;
  const describe = (entry: Entry) => {
    const label = CAMERA_TAGS[entry.tag];
    if (label && entry.type === 2) {
      const value = tiff.text(entry);
      if (value) report.detail('exif', { label, value: shortValue(value) });
    }
  };
  first.entries.forEach(describe);

  const pointer = (tag: number) => first.entries.find((e) => e.tag === tag);
  const exifPointer = pointer(EXIF_POINTER);
  if (exifPointer) {
    report.guard('exif', () => {
      const sub = tiff.directory(tiff.number(exifPointer));
      entriesSeen += sub.entries.length;
      sub.entries.forEach(describe);
      const note = sub.entries.find((e) => e.tag === MAKER_NOTE);
      if (note) report.add('makerNotes', 1, { label: 'Maker note', value: `${note.size} bytes` });
      const interop = sub.entries.find((e) => e.tag === INTEROP_POINTER);
      if (interop) report.guard('exif', () => void tiff.directory(tiff.number(interop)));
    });
  }
  const gpsPointer = pointer(GPS_POINTER);
  if (gpsPointer) {
    report.guard('gps', () => {
      const gps = tiff.directory(tiff.number(gpsPointer));
      const position = gpsPosition(tiff, gps.entries);
      if (position) report.add('gps', 1, { label: 'Coordinates', value: position });
      else if (gps.entries.length > 0) report.add('gps', 1, { label: 'GPS entries', value: String(gps.entries.length) });
    });
  }
  if (first.next !== 0) {
    report.guard('thumbnails', () => {
      const second = tiff.directory(first.next);
      entriesSeen += second.entries.length;
      const offset = second.entries.find((e) => e.tag === THUMBNAIL_OFFSET);
      const length = second.entries.find((e) => e.tag === THUMBNAIL_LENGTH);
      if (offset) report.add('thumbnails', 1, { label: 'EXIF thumbnail', value: length ? `${tiff.number(length)} bytes` : undefined });
    });
  }
  report.add('exif', entriesSeen);
}
