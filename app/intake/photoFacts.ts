/**
 * What a photo says about where, with what and when it was taken, read from its EXIF or XMP
 * segments (or a HEIC's own EXIF item), so the banner can tell the user what was found in this
 * photo rather than the same sentence for all. Pure, and tolerant: whatever cannot be read is
 * simply not reported.
 */
import type { PhotoFacts } from '../model/studioState';

const XMP_HEADER = 'http://ns.adobe.com/xap/1.0/\0';

class Reader {
  private readonly view: DataView;
  constructor(
    readonly bytes: Uint8Array,
    readonly little: boolean,
  ) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }
  u16 = (at: number) => this.view.getUint16(at, this.little);
  u32 = (at: number) => this.view.getUint32(at, this.little);
}

interface Entry {
  readonly type: number;
  readonly count: number;
  /** Where the value's bytes start, inline or at the offset, from the TIFF header. */
  readonly at: number;
}

const TYPE_SIZE: Readonly<Record<number, number>> = { 1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 7: 1, 9: 4, 10: 8 };

function readDirectory(r: Reader, offset: number): Map<number, Entry> {
  const entries = new Map<number, Entry>();
  if (offset + 2 > r.bytes.length) return entries;
  const count = r.u16(offset);
  for (let i = 0; i < count; i++) {
    const at = offset + 2 + i * 12;
    if (at + 12 > r.bytes.length) break;
    const type = r.u16(at + 2);
    const n = r.u32(at + 4);
    const size = (TYPE_SIZE[type] ?? 1) * n;
    entries.set(r.u16(at), { type, count: n, at: size <= 4 ? at + 8 : r.u32(at + 8) });
  }
  return entries;
}

function text(r: Reader, entry: Entry | undefined): string | undefined {
  if (!entry || entry.type !== 2 || entry.at + entry.count > r.bytes.length) return undefined;
  let out = '';
  for (let i = 0; i < entry.count; i++) {
    const c = r.bytes[entry.at + i];
    if (c === 0) break;
    out += String.fromCharCode(c);
  }
  return out.trim() || undefined;
}

function rationals(r: Reader, entry: Entry | undefined): number[] | undefined {
  if (!entry || entry.type !== 5 || entry.at + entry.count * 8 > r.bytes.length) return undefined;
  const out: number[] = [];
  for (let i = 0; i < entry.count; i++) {
    const den = r.u32(entry.at + i * 8 + 4);
    out.push(den === 0 ? NaN : r.u32(entry.at + i * 8) / den);
  }
  return out;
}

function degrees(parts: number[] | undefined, ref: string | undefined, negative: string): number | undefined {
  if (!parts || parts.length === 0 || parts.some((p) => !Number.isFinite(p))) return undefined;
  const [d, m = 0, s = 0] = parts;
  const value = d + m / 60 + s / 3600;
  return ref?.toUpperCase().startsWith(negative) ? -value : value;
}

/** "2024:05:17 10:00:00" or "2024-05-17T10:00" gives "2024-05-17". */
function dayOf(stamp: string | undefined): string | undefined {
  const m = stamp ? /^(\d{4})[:-](\d{2})[:-](\d{2})/.exec(stamp) : null;
  return m && m[1] !== '0000' ? `${m[1]}-${m[2]}-${m[3]}` : undefined;
}

/** A camera's name once: the model alone when it already names the maker. */
function cameraName(make: string | undefined, model: string | undefined): string | undefined {
  if (!model) return make;
  if (!make || model.toLowerCase().includes(make.toLowerCase())) return model;
  return `${make} ${model}`;
}

function merge(a: PhotoFacts, b: PhotoFacts): PhotoFacts {
  return { gps: a.gps ?? b.gps, camera: a.camera ?? b.camera, takenOn: a.takenOn ?? b.takenOn };
}

function compact(facts: PhotoFacts): PhotoFacts {
  return Object.fromEntries(Object.entries(facts).filter(([, v]) => v !== undefined)) as PhotoFacts;
}

/** Facts from a TIFF structure (the body of an EXIF segment or a HEIC's EXIF item). */
export function readTiffFacts(tiff: Uint8Array): PhotoFacts {
  if (tiff.length < 8) return {};
  const order = String.fromCharCode(tiff[0], tiff[1]);
  if (order !== 'II' && order !== 'MM') return {};
  const r = new Reader(tiff, order === 'II');
  const ifd0 = readDirectory(r, r.u32(4));
  const exifAt = ifd0.get(0x8769);
  const gpsAt = ifd0.get(0x8825);
  const exif = exifAt ? readDirectory(r, r.u32(exifAt.at)) : new Map<number, Entry>();
  const gpsDir = gpsAt ? readDirectory(r, r.u32(gpsAt.at)) : new Map<number, Entry>();
  const latitude = degrees(rationals(r, gpsDir.get(2)), text(r, gpsDir.get(1)), 'S');
  const longitude = degrees(rationals(r, gpsDir.get(4)), text(r, gpsDir.get(3)), 'W');
  return {
    gps: latitude !== undefined && longitude !== undefined ? { latitude, longitude } : undefined,
    camera: cameraName(text(r, ifd0.get(0x010f)), text(r, ifd0.get(0x0110))),
    takenOn: dayOf(text(r, exif.get(0x9003)) ?? text(r, ifd0.get(0x0132))),
  };
}

function xmpValue(xmp: string, name: string): string | undefined {
  const attribute = new RegExp(`${name}="([^"]*)"`).exec(xmp);
  const element = new RegExp(`<${name}>([^<]*)</${name}>`).exec(xmp);
  return (attribute?.[1] ?? element?.[1])?.trim() || undefined;
}

/** An XMP coordinate: "48,51.504N" or "48,51,30.24N", or plain signed decimal degrees. */
function xmpCoordinate(value: string | undefined): number | undefined {
  if (!value) return undefined;
  const m = /^(\d+(?:\.\d+)?)(?:,(\d+(?:\.\d+)?))?(?:,(\d+(?:\.\d+)?))?([NSEW])$/i.exec(value);
  if (!m) return Number.isFinite(Number(value)) ? Number(value) : undefined;
  const v = Number(m[1]) + Number(m[2] ?? 0) / 60 + Number(m[3] ?? 0) / 3600;
  return /[SW]/i.test(m[4]) ? -v : v;
}

export function readXmpFacts(xmp: string): PhotoFacts {
  const latitude = xmpCoordinate(xmpValue(xmp, 'exif:GPSLatitude'));
  const longitude = xmpCoordinate(xmpValue(xmp, 'exif:GPSLongitude'));
  return {
    gps: latitude !== undefined && longitude !== undefined ? { latitude, longitude } : undefined,
    camera: cameraName(xmpValue(xmp, 'tiff:Make'), xmpValue(xmp, 'tiff:Model')),
    takenOn: dayOf(xmpValue(xmp, 'exif:DateTimeOriginal') ?? xmpValue(xmp, 'xmp:CreateDate')),
  };
}

function latin1(bytes: Uint8Array): string {
  let out = '';
  for (let i = 0; i < bytes.length; i += 0x8000) out += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return out;
}

/** Facts from every EXIF and XMP segment of a JPEG; the first segment to name a fact wins. */
export function readJpegFacts(bytes: Uint8Array): PhotoFacts {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return {};
  let facts: PhotoFacts = {};
  let at = 2;
  while (at + 4 < bytes.length && bytes[at] === 0xff) {
    const marker = bytes[at + 1];
    if (marker === 0xda) break;
    const length = (bytes[at + 2] << 8) | bytes[at + 3];
    if (marker === 0xe1) {
      const body = bytes.subarray(at + 4, Math.min(bytes.length, at + 2 + length));
      const head = latin1(body.subarray(0, XMP_HEADER.length));
      if (head.startsWith('Exif\0\0')) facts = merge(facts, readTiffFacts(body.subarray(6)));
      else if (head === XMP_HEADER) facts = merge(facts, readXmpFacts(new TextDecoder().decode(body.subarray(XMP_HEADER.length))));
    }
    at += 2 + length;
  }
  return compact(facts);
}

/** The banner's account of what a photo carries. */
export function describePhotoFacts(facts: PhotoFacts | undefined): string | null {
  if (!facts) return null;
  const parts: string[] = [];
  if (facts.gps) {
    const { latitude, longitude } = facts.gps;
    parts.push(`GPS position ${Math.abs(latitude).toFixed(4)} ${latitude < 0 ? 'S' : 'N'}, ${Math.abs(longitude).toFixed(4)} ${longitude < 0 ? 'W' : 'E'}`);
  }
  if (facts.camera) parts.push(`camera ${facts.camera}`);
  if (facts.takenOn) parts.push(`taken ${facts.takenOn}`);
  return parts.length > 0 ? parts.join(', ') : null;
}
