/**
 * The EXIF block of a HEIC or HEIF file. Such a file keeps its camera metadata as an item of type
 * "Exif" in its "meta" box, located by the "iloc" box; the item's data is a 32-bit offset followed
 * by a TIFF structure, the same that a JPEG carries after "Exif\0\0".
 */

interface Box {
  readonly type: string;
  /** The box's payload, after its header. */
  readonly start: number;
  readonly end: number;
}

function boxesIn(bytes: Uint8Array, view: DataView, start: number, end: number): Box[] {
  const boxes: Box[] = [];
  let at = start;
  while (at + 8 <= end) {
    let size = view.getUint32(at);
    const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    let header = 8;
    if (size === 1 && at + 16 <= end) {
      size = Number(view.getBigUint64(at + 8));
      header = 16;
    } else if (size === 0) {
      size = end - at;
    }
    if (size < header || at + size > end) break;
    boxes.push({ type, start: at + header, end: at + size });
    at += size;
  }
  return boxes;
}

function readSized(view: DataView, at: number, size: number): number {
  if (size === 0) return 0;
  if (size === 2) return view.getUint16(at);
  if (size === 4) return view.getUint32(at);
  return Number(view.getBigUint64(at));
}

function exifItemId(bytes: Uint8Array, view: DataView, iinf: Box): number | null {
  const version = bytes[iinf.start];
  const first = iinf.start + 4 + (version === 0 ? 2 : 4);
  for (const infe of boxesIn(bytes, view, first, iinf.end)) {
    if (infe.type !== 'infe') continue;
    const v = bytes[infe.start];
    if (v < 2) continue;
    const idSize = v === 2 ? 2 : 4;
    const typeAt = infe.start + 4 + idSize + 2;
    const type = String.fromCharCode(bytes[typeAt], bytes[typeAt + 1], bytes[typeAt + 2], bytes[typeAt + 3]);
    if (type === 'Exif') return readSized(view, infe.start + 4, idSize);
  }
  return null;
}

/** The file offset and length of the item's first extent, from the "iloc" box. */
function itemExtent(bytes: Uint8Array, view: DataView, iloc: Box, itemId: number): { offset: number; length: number } | null {
  const version = bytes[iloc.start];
  let at = iloc.start + 4;
  const offsetSize = bytes[at] >> 4;
  const lengthSize = bytes[at] & 15;
  const baseOffsetSize = bytes[at + 1] >> 4;
  const indexSize = version === 1 || version === 2 ? bytes[at + 1] & 15 : 0;
  at += 2;
  const idSize = version < 2 ? 2 : 4;
  const count = readSized(view, at, idSize);
  at += idSize;
  for (let i = 0; i < count; i++) {
    const id = readSized(view, at, idSize);
    at += idSize;
    // Only items stored in the file itself (construction method 0) are read.
    const method = version === 1 || version === 2 ? view.getUint16(at) & 15 : 0;
    if (version === 1 || version === 2) at += 2;
    at += 2;
    const base = readSized(view, at, baseOffsetSize);
    at += baseOffsetSize;
    const extents = view.getUint16(at);
    at += 2;
    let first: { offset: number; length: number } | null = null;
    for (let e = 0; e < extents; e++) {
      at += indexSize;
      const offset = readSized(view, at, offsetSize);
      at += offsetSize;
      const length = readSized(view, at, lengthSize);
      at += lengthSize;
      if (e === 0) first = { offset: base + offset, length };
    }
    if (id === itemId) return method === 0 ? first : null;
  }
  return null;
}

/** The TIFF structure of a HEIF file's EXIF item, or null when it has none or it cannot be read. */
export function heifExifTiff(bytes: Uint8Array): Uint8Array | null {
  try {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const meta = boxesIn(bytes, view, 0, bytes.length).find((b) => b.type === 'meta');
    if (!meta) return null;
    const children = boxesIn(bytes, view, meta.start + 4, meta.end);
    const iinf = children.find((b) => b.type === 'iinf');
    const iloc = children.find((b) => b.type === 'iloc');
    if (!iinf || !iloc) return null;
    const id = exifItemId(bytes, view, iinf);
    if (id === null) return null;
    const extent = itemExtent(bytes, view, iloc, id);
    if (!extent || extent.offset + extent.length > bytes.length || extent.length < 4) return null;
    const item = bytes.subarray(extent.offset, extent.offset + extent.length);
    const tiffAt = 4 + new DataView(item.buffer, item.byteOffset, item.byteLength).getUint32(0);
    return tiffAt < item.length ? item.slice(tiffAt) : null;
  } catch {
    // A truncated or odd container simply yields no metadata.
    return null;
  }
}

/** A JPEG APP1 segment carrying that TIFF structure, so a HEIC's camera metadata can be kept. */
export function exifSegmentOf(tiff: Uint8Array): Uint8Array | null {
  const length = 2 + 6 + tiff.length;
  if (length > 0xffff) return null;
  const segment = new Uint8Array(2 + length);
  segment.set([0xff, 0xe1, length >> 8, length & 255, 0x45, 0x78, 0x69, 0x66, 0, 0]);
  segment.set(tiff, 10);
  return segment;
}
