/**
 * HEIC and HEIF items read from the file's boxes: the EXIF and XMP items, ICC profiles, and the
 * thumbnails and auxiliary images (depth maps, alpha planes) that ride along with the main image.
 */
import { type ReportBuilder } from '../model/hiddenData';
import { addXmp } from './xmpPacket';
import { readExifBlock } from './tiffReader';

interface Box {
  readonly type: string;
  /** Start and end of the box's content, after its header. */
  readonly start: number;
  readonly end: number;
}

interface ItemInfo {
  readonly id: number;
  readonly type: string;
  readonly contentType: string;
}

class Reader {
  readonly view: DataView;
  constructor(readonly bytes: Uint8Array) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }
  need(at: number, size: number, end: number): void {
    if (at < 0 || at + size > end || at + size > this.bytes.length) throw new Error('HEIF box runs past its end');
  }
  u8 = (at: number) => this.view.getUint8(at);
  u16 = (at: number) => this.view.getUint16(at);
  u32 = (at: number) => this.view.getUint32(at);
  /** An unsigned number of 0, 4 or 8 bytes, as sized fields in item locations are. */
  sized(at: number, size: number): number {
    if (size === 0) return 0;
    if (size === 4) return this.u32(at);
    if (size === 8) return this.u32(at) * 2 ** 32 + this.u32(at + 4);
    throw new Error('HEIF item location has an unusual field size');
  }
  fourcc(at: number): string {
    return String.fromCharCode(...this.bytes.subarray(at, at + 4));
  }
  cString(at: number, end: number): { text: string; next: number } {
    let i = at;
    while (i < end && this.bytes[i] !== 0) i++;
    return { text: String.fromCharCode(...this.bytes.subarray(at, i)), next: i + 1 };
  }
  /** The boxes between start and end; a size that runs past the end stops the walk with a failure. */
  boxes(start: number, end: number): Box[] {
    const out: Box[] = [];
    let at = start;
    while (at + 8 <= end) {
      let size = this.u32(at);
      const type = this.fourcc(at + 4);
      let header = 8;
      if (size === 1) {
        this.need(at + 8, 8, end);
        size = this.sized(at + 8, 8);
        header = 16;
      } else if (size === 0) size = end - at;
      if (size < header || at + size > end) throw new Error(`HEIF box ${type} runs past its end`);
      out.push({ type, start: at + header, end: at + size });
      at += size;
    }
    return out;
  }
}

export function isHeif(bytes: Uint8Array): boolean {
  return bytes.length >= 12 && String.fromCharCode(...bytes.subarray(4, 8)) === 'ftyp';
}

function itemInfos(r: Reader, iinf: Box): ItemInfo[] {
  const version = r.u8(iinf.start);
  const first = iinf.start + 4 + (version === 0 ? 2 : 4);
  return r.boxes(first, iinf.end).filter((b) => b.type === 'infe').map((infe) => {
    const v = r.u8(infe.start);
    let at = infe.start + 4;
    const id = v >= 3 ? r.u32(at) : r.u16(at);
    at += (v >= 3 ? 4 : 2) + 2;
    const type = v >= 2 ? r.fourcc(at) : '';
    const name = r.cString(at + 4, infe.end);
    const contentType = type === 'mime' ? r.cString(name.next, infe.end).text : '';
    return { id, type, contentType };
  });
}

/** References by type: from which item, to which items. */
function references(r: Reader, iref: Box): { type: string; from: number; to: number[] }[] {
  const wide = r.u8(iref.start) !== 0;
  return r.boxes(iref.start + 4, iref.end).map((box) => {
    const from = wide ? r.u32(box.start) : r.u16(box.start);
    let at = box.start + (wide ? 4 : 2);
    const count = r.u16(at);
    at += 2;
    const to: number[] = [];
    for (let i = 0; i < count; i++, at += wide ? 4 : 2) to.push(wide ? r.u32(at) : r.u16(at));
    return { type: box.type, from, to };
  });
}

/** Where each item's bytes lie in the file (items stored in the file itself, construction method 0). */
function locations(r: Reader, iloc: Box): Map<number, { offset: number; length: number }> {
  const version = r.u8(iloc.start);
  let at = iloc.start + 4;
  const sizes = r.u16(at);
  const offsetSize = sizes >> 12;
  const lengthSize = (sizes >> 8) & 15;
  const baseSize = (sizes >> 4) & 15;
  const indexSize = version >= 1 ? sizes & 15 : 0;
  at += 2;
  const count = version < 2 ? r.u16(at) : r.u32(at);
  at += version < 2 ? 2 : 4;
  const out = new Map<number, { offset: number; length: number }>();
  for (let i = 0; i < count; i++) {
    const id = version < 2 ? r.u16(at) : r.u32(at);
    at += version < 2 ? 2 : 4;
    const method = version >= 1 ? r.u16(at) & 15 : 0;
    if (version >= 1) at += 2;
    at += 2; // data reference index
    const base = r.sized(at, baseSize);
    at += baseSize;
    const extents = r.u16(at);
    at += 2;
    for (let e = 0; e < extents; e++) {
      at += indexSize;
      const offset = r.sized(at, offsetSize);
      const length = r.sized(at + offsetSize, lengthSize);
      at += offsetSize + lengthSize;
      if (e === 0 && method === 0) out.set(id, { offset: base + offset, length });
    }
    if (at > iloc.end) throw new Error('HEIF item locations run past their box');
  }
  return out;
}

function itemBytes(r: Reader, where: { offset: number; length: number } | undefined): Uint8Array {
  if (!where) throw new Error('HEIF item has no location in the file');
  r.need(where.offset, where.length, r.bytes.length);
  return r.bytes.subarray(where.offset, where.offset + where.length);
}

/** Adds the items of a HEIF file to the report; each part that fails is listed as unreadable. */
export function readHeifItems(bytes: Uint8Array, report: ReportBuilder): void {
  const r = new Reader(bytes);
  const meta = r.boxes(0, bytes.length).find((b) => b.type === 'meta');
  if (!meta) throw new Error('HEIF file has no meta box');
  const children = r.boxes(meta.start + 4, meta.end);
  const child = (type: string) => children.find((b) => b.type === type);
  const infos = child('iinf') ? itemInfos(r, child('iinf')!) : [];
  let places = new Map<number, { offset: number; length: number }>();
  report.guard('exif', () => {
    if (child('iloc')) places = locations(r, child('iloc')!);
  });

  for (const item of infos) {
    if (item.type === 'Exif') {
      report.guard('exif', () => {
        const data = itemBytes(r, places.get(item.id));
        // The item starts with the offset of the TIFF header from the end of that field.
        const tiff = 4 + new DataView(data.buffer, data.byteOffset, data.byteLength).getUint32(0);
        if (tiff >= data.length) throw new Error('EXIF offset points outside the data');
        readExifBlock(data.subarray(tiff), report);
      });
    } else if (item.type === 'mime' && item.contentType.includes('rdf+xml')) {
      report.guard('xmp', () => addXmp(report, itemBytes(r, places.get(item.id))));
    }
  }
  report.guard('auxiliaryImages', () => {
    const iref = child('iref');
    for (const ref of iref ? references(r, iref) : []) {
      if (ref.type === 'thmb') report.add('thumbnails', 1, { label: 'Thumbnail image', value: `item ${ref.from}` });
      if (ref.type === 'auxl') report.add('auxiliaryImages', 1, { label: 'Auxiliary image', value: `item ${ref.from}` });
    }
  });
  report.guard('icc', () => {
    const ipco = child('iprp') && r.boxes(child('iprp')!.start, child('iprp')!.end).find((b) => b.type === 'ipco');
    for (const prop of ipco ? r.boxes(ipco.start, ipco.end) : []) {
      if (prop.type === 'colr' && ['prof', 'rICC'].includes(r.fourcc(prop.start))) {
        report.add('icc', 1, { label: 'Profile', value: `${prop.end - prop.start - 4} bytes` });
      }
    }
  });
}
