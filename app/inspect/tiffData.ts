/**
 * The TIFF structure inside an EXIF block: byte order, directories and their entries, with every
 * offset checked against the data, so a bad offset fails the caller's step instead of reading or
 * writing outside the block. Read by the hidden-data inspector (tiffReader.ts) and by the burn when
 * it reads the camera fields a kept photo may carry (export/keptCameraFields.ts).
 */

const TYPE_SIZES: Record<number, number> = { 1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4 };

/** A half-open byte range of the TIFF data. */
export interface Range {
  start: number;
  end: number;
}

export interface TiffEntry {
  readonly tag: number;
  readonly type: number;
  readonly count: number;
  /** Offset of the entry's 4-byte value field. */
  readonly field: number;
  /** Where the value lies: inside the field, or out of line. */
  readonly at: number;
  readonly size: number;
}

export interface TiffDirectory {
  readonly entries: TiffEntry[];
  /** The directory's own bytes, from its entry count through its next-directory pointer. */
  readonly range: Range;
  /** Where the next-directory pointer lies. */
  readonly nextPointer: number;
  /** The offset of the next directory, 0 for none. */
  readonly next: number;
}

/** The bytes an entry's value takes. */
export function valueRange(entry: TiffEntry): Range {
  return { start: entry.at, end: entry.at + entry.size };
}

export class TiffData {
  private readonly view: DataView;
  readonly little: boolean;

  constructor(readonly bytes: Uint8Array) {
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

  i32(at: number): number {
    this.check(at, 4);
    return this.view.getInt32(at, this.little);
  }

  set16(at: number, value: number): void {
    this.check(at, 2);
    this.view.setUint16(at, value, this.little);
  }

  set32(at: number, value: number): void {
    this.check(at, 4);
    this.view.setUint32(at, value, this.little);
  }

  /** The directory at the offset, whole: a directory or next pointer that runs past the data fails. */
  directory(at: number): TiffDirectory {
    const count = this.u16(at);
    this.check(at + 2, count * 12 + 4);
    const entries: TiffEntry[] = [];
    for (let i = 0; i < count; i++) {
      const e = at + 2 + i * 12;
      const type = this.u16(e + 2);
      const n = this.u32(e + 4);
      const size = (TYPE_SIZES[type] ?? 1) * n;
      entries.push({ tag: this.u16(e), type, count: n, field: e + 8, at: size <= 4 ? e + 8 : this.u32(e + 8), size });
    }
    const nextPointer = at + 2 + count * 12;
    return { entries, range: { start: at, end: nextPointer + 4 }, nextPointer, next: this.u32(nextPointer) };
  }

  text(entry: TiffEntry): string {
    this.check(entry.at, entry.size);
    let out = '';
    for (let i = 0; i < entry.size && this.bytes[entry.at + i] !== 0; i++) out += String.fromCharCode(this.bytes[entry.at + i]);
    return out;
  }

  /** The first number an entry holds (SHORT, else LONG). */
  number(entry: TiffEntry): number {
    return entry.type === 3 ? this.u16(entry.at) : this.u32(entry.at);
  }

  /** Every number an entry holds (SHORT, else LONG), wherever they lie. */
  numbers(entry: TiffEntry): number[] {
    const size = entry.type === 3 ? 2 : 4;
    const out: number[] = [];
    for (let i = 0; i < entry.count; i++) {
      const at = entry.at + i * size;
      out.push(size === 2 ? this.u16(at) : this.u32(at));
    }
    return out;
  }

  rationals(entry: TiffEntry): number[] {
    const out: number[] = [];
    for (let i = 0; i < entry.count; i++) {
      const denominator = this.u32(entry.at + i * 8 + 4);
      out.push(denominator === 0 ? 0 : this.u32(entry.at + i * 8) / denominator);
    }
    return out;
  }
}
