/**
 * The camera fields a kept photo may carry: make and model, exposure, and the date and time it was
 * taken. Everything else a camera writes (location, thumbnails, maker notes with their previews,
 * XMP and IPTC blocks, serial numbers, owner names) can hold the unredacted photo or identify the
 * person, so fields are read by name into plain values and anything not named here never reaches
 * the output.
 */
import { TiffData, type TiffEntry } from '../inspect/tiffData';

/** An unsigned or signed fraction, as EXIF stores exposure values. */
export type Fraction = readonly [number, number];

export interface KeptCameraFields {
  readonly make?: string;
  readonly model?: string;
  readonly dateTime?: string;
  readonly dateTimeOriginal?: string;
  readonly dateTimeDigitized?: string;
  readonly exposureTime?: Fraction;
  readonly fNumber?: Fraction;
  readonly exposureProgram?: number;
  readonly iso?: number;
  readonly exposureBias?: Fraction;
  readonly focalLength?: Fraction;
  readonly flash?: number;
}

const ASCII = 2;
const SHORT = 3;
const LONG = 4;
const RATIONAL = 5;
const SRATIONAL = 10;

type FieldKind = 'text' | 'date' | 'fraction' | 'signedFraction' | 'short';

interface FieldRule {
  readonly tag: number;
  readonly key: keyof KeptCameraFields;
  readonly kind: FieldKind;
  /** The field's name in XMP. */
  readonly xmp: string;
}

/** The first directory's fields, then the EXIF directory's, each in ascending tag order. */
export const MAIN_FIELDS: readonly FieldRule[] = [
  { tag: 0x010f, key: 'make', kind: 'text', xmp: 'tiff:Make' },
  { tag: 0x0110, key: 'model', kind: 'text', xmp: 'tiff:Model' },
  { tag: 0x0132, key: 'dateTime', kind: 'date', xmp: 'xmp:ModifyDate' },
];

export const EXIF_FIELDS: readonly FieldRule[] = [
  { tag: 0x829a, key: 'exposureTime', kind: 'fraction', xmp: 'exif:ExposureTime' },
  { tag: 0x829d, key: 'fNumber', kind: 'fraction', xmp: 'exif:FNumber' },
  { tag: 0x8822, key: 'exposureProgram', kind: 'short', xmp: 'exif:ExposureProgram' },
  { tag: 0x8827, key: 'iso', kind: 'short', xmp: 'exif:ISOSpeedRatings' },
  { tag: 0x9003, key: 'dateTimeOriginal', kind: 'date', xmp: 'exif:DateTimeOriginal' },
  { tag: 0x9004, key: 'dateTimeDigitized', kind: 'date', xmp: 'exif:DateTimeDigitized' },
  { tag: 0x9204, key: 'exposureBias', kind: 'signedFraction', xmp: 'exif:ExposureBiasValue' },
  { tag: 0x9209, key: 'flash', kind: 'short', xmp: 'exif:Flash' },
  { tag: 0x920a, key: 'focalLength', kind: 'fraction', xmp: 'exif:FocalLength' },
];

const MAX_TEXT = 64;
const DATE = /^\d{4}:\d{2}:\d{2} \d{2}:\d{2}:\d{2}$/;

/** Printable ASCII only, trimmed and capped: a text field must not smuggle bytes of anything else. */
function cleanText(value: string): string | undefined {
  const text = value.replace(/[^\x20-\x7e]/g, '').trim().slice(0, MAX_TEXT);
  return text || undefined;
}

function cleanDate(value: string): string | undefined {
  // XMP writes 2024-05-06T07:08:09; EXIF wants 2024:05:06 07:08:09.
  const m = /^(\d{4})[:-](\d{2})[:-](\d{2})[T ](\d{2}):(\d{2})(?::(\d{2}))?/.exec(value.trim());
  const date = m ? `${m[1]}:${m[2]}:${m[3]} ${m[4]}:${m[5]}:${m[6] ?? '00'}` : '';
  return DATE.test(date) ? date : undefined;
}

function isFraction(value: Fraction, signed: boolean): boolean {
  const [n, d] = value;
  const limit = signed ? 0x7fffffff : 0xffffffff;
  const low = signed ? -0x80000000 : 0;
  return Number.isInteger(n) && Number.isInteger(d) && d > 0 && n >= low && n <= limit && d <= limit;
}

// ---- Reading from a TIFF structure (an EXIF segment's body), through the inspector's checked reader ----

function readEntry(tiff: TiffData, rule: FieldRule, entry: TiffEntry | undefined): unknown {
  if (!entry || entry.count < 1) return undefined;
  switch (rule.kind) {
    case 'text':
      return entry.type === ASCII ? cleanText(tiff.text(entry)) : undefined;
    case 'date':
      return entry.type === ASCII ? cleanDate(tiff.text(entry)) : undefined;
    case 'short':
      if (entry.type === SHORT) return tiff.u16(entry.at);
      return entry.type === LONG && tiff.u32(entry.at) <= 0xffff ? tiff.u32(entry.at) : undefined;
    case 'fraction':
    case 'signedFraction': {
      const signed = rule.kind === 'signedFraction';
      if (entry.type !== (signed ? SRATIONAL : RATIONAL)) return undefined;
      const value: Fraction = signed ? [tiff.i32(entry.at), tiff.i32(entry.at + 4)] : [tiff.u32(entry.at), tiff.u32(entry.at + 4)];
      return isFraction(value, signed) ? value : undefined;
    }
  }
}

function collect(read: (rule: FieldRule) => unknown): KeptCameraFields {
  const out: Record<string, unknown> = {};
  for (const rule of [...MAIN_FIELDS, ...EXIF_FIELDS]) {
    const value = read(rule);
    if (value !== undefined) out[rule.key] = value;
  }
  return out as KeptCameraFields;
}

/** The allowed fields of a TIFF structure; throws when its directories cannot be read. */
export function keptFieldsFromTiff(bytes: Uint8Array): KeptCameraFields {
  const tiff = new TiffData(bytes);
  const byTag = (at: number) => new Map(tiff.directory(at).entries.map((entry) => [entry.tag, entry]));
  const main = byTag(tiff.u32(4));
  const pointer = main.get(0x8769);
  const exif = pointer && pointer.type === LONG ? byTag(tiff.u32(pointer.at)) : new Map<number, TiffEntry>();
  return collect((rule) => readEntry(tiff, rule, (MAIN_FIELDS.includes(rule) ? main : exif).get(rule.tag)));
}

// ---- Reading from XMP ----

function xmpValue(xmp: string, name: string): string | undefined {
  const escaped = name.replace(':', '\\:');
  const attribute = new RegExp(`${escaped}\\s*=\\s*["']([^"']*)["']`).exec(xmp);
  const element = new RegExp(`<${escaped}>\\s*(?:<rdf:Seq>\\s*<rdf:li>)?([^<]*)<`).exec(xmp);
  return (attribute?.[1] ?? element?.[1])?.trim() || undefined;
}

function xmpFraction(value: string, signed: boolean): Fraction | undefined {
  const m = /^([+-]?\d+)(?:\/(\d+))?$/.exec(value);
  if (!m) return undefined;
  const fraction: Fraction = [Number(m[1]), Number(m[2] ?? 1)];
  return isFraction(fraction, signed) ? fraction : undefined;
}

/** The allowed fields named in an XMP packet (under either of its prefixes for the basic schema). */
export function keptFieldsFromXmp(xmp: string): KeptCameraFields {
  return collect((rule) => {
    const value = xmpValue(xmp, rule.xmp) ?? (rule.xmp.startsWith('xmp:') ? xmpValue(xmp, rule.xmp.replace('xmp:', 'xap:')) : undefined);
    if (value === undefined) return undefined;
    switch (rule.kind) {
      case 'text':
        return cleanText(value);
      case 'date':
        return cleanDate(value);
      case 'short':
        return /^\d{1,5}$/.test(value) && Number(value) <= 0xffff ? Number(value) : undefined;
      case 'fraction':
        return xmpFraction(value, false);
      case 'signedFraction':
        return xmpFraction(value, true);
    }
  });
}
