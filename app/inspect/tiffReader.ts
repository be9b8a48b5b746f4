/**
 * Reads an EXIF block (a TIFF structure) into findings: camera and dates, GPS position, maker notes
 * and the thumbnail. Every offset is checked against the data, so a bad offset fails the part it
 * points from, never reads outside the block, and never loops.
 */
import { type ReportBuilder, shortValue } from '../model/hiddenData';
import { TiffData, type TiffEntry as Entry } from './tiffData';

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
