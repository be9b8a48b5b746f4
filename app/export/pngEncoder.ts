/**
 * The PNG format for our own lossless encoder: row filters, chunks and CRC-32. WebKit's canvas
 * encoder takes many seconds on a camera photo; ours runs on workers (see pngRuns).
 */

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
/** Colour types of the header: truecolour, and truecolour with alpha. */
const RGB = 2;
const RGBA = 6;
/** Rows filtered per piece handed to the compressor. */
const BAND_BYTES = 4 * 1024 * 1024;

export type RowFilter = 0 | 1 | 2 | 3 | 4;

/**
 * CRC-32 tables for eight bytes at a step ("slicing by 8"): table k gives the CRC of a byte
 * followed by k zero bytes. A photo's file is tens of megabytes, and a byte at a time took 100 ms.
 */
const CRC_TABLES = (() => {
  const tables = Array.from({ length: 8 }, () => new Uint32Array(256));
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    tables[0][n] = c >>> 0;
  }
  for (let k = 1; k < 8; k++) {
    for (let n = 0; n < 256; n++) tables[k][n] = (tables[k - 1][n] >>> 8) ^ tables[0][tables[k - 1][n] & 0xff];
  }
  return tables;
})();

/** Continues a CRC-32 (as PNG and zlib's crc32 compute it) over more bytes; start from 0. */
export function crc32(bytes: Uint8Array, previous = 0): number {
  const [t0, t1, t2, t3, t4, t5, t6, t7] = CRC_TABLES;
  let c = ~previous;
  const n = bytes.length;
  let i = 0;
  for (; i + 8 <= n; i += 8) {
    c ^= bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24);
    c =
      t7[c & 0xff] ^
      t6[(c >>> 8) & 0xff] ^
      t5[(c >>> 16) & 0xff] ^
      t4[c >>> 24] ^
      t3[bytes[i + 4]] ^
      t2[bytes[i + 5]] ^
      t1[bytes[i + 6]] ^
      t0[bytes[i + 7]];
  }
  for (; i < n; i++) c = t0[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return ~c >>> 0;
}

function chunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

/** True when every pixel's alpha is 255, so the alpha channel can be left out losslessly. */
export function isOpaque(rgba: Uint8Array | Uint8ClampedArray): boolean {
  for (let i = 3; i < rgba.length; i += 4) if (rgba[i] !== 255) return false;
  return true;
}

/**
 * Paeth's predictor: whichever of left (a), above (b) and upper-left (c) is nearest to
 * a + b − c, ties going to a, then b. Written without branches: on a photo's pixels they go either
 * way at random, and mispredicting them took most of the encoder's time (x >> 31 is all ones
 * where x < 0).
 */
function paeth(a: number, b: number, c: number): number {
  const dbc = b - c;
  const dac = a - c;
  const dabc = dbc + dac;
  const pa = (dbc ^ (dbc >> 31)) - (dbc >> 31);
  const pb = (dac ^ (dac >> 31)) - (dac >> 31);
  const pc = (dabc ^ (dabc >> 31)) - (dabc >> 31);
  const takeB = (pb - pa) >> 31;
  const best = (pa & ~takeB) | (pb & takeB);
  const takeC = (pc - best) >> 31;
  return (((a & ~takeB) | (b & takeB)) & ~takeC) | (c & takeC);
}

/** The size of a residual byte read as signed (200 counts as 56), without a branch. */
function magnitude(residual: number): number {
  const signed = (residual << 24) >> 24;
  return (signed ^ (signed >> 31)) - (signed >> 31);
}

/**
 * Bytes between two looked at when choosing a row's filter: 7 shares no factor with 3 or 4 bytes
 * per pixel, so every channel is sampled, at a seventh of the cost of looking at every byte.
 */
const HEURISTIC_STRIDE = 7;

/**
 * Paeth's filter is chosen only where it beats the others by a tenth. It costs the most to apply,
 * and decoders pay for it too: on a smooth 24 MP photo, where its sums were within a few per cent
 * of the average filter's, avoiding it made the file 2 % smaller and its decoding 250 ms faster,
 * while on a drawing, where it clearly wins, nearly every row kept it.
 */
const PAETH_BIAS = 1.1;

/**
 * Writes one row filtered (type byte first) into out at offset. The filter is the one whose
 * output has the smallest sum of magnitudes over a sample of the row, the usual heuristic for
 * picking a PNG filter, with Paeth's held back as above; `forced` picks one instead.
 */
export function filterRow(
  row: Uint8Array,
  above: Uint8Array | null,
  bpp: number,
  out: Uint8Array,
  offset: number,
  forced?: RowFilter,
): RowFilter {
  const n = row.length;
  let filter: RowFilter = forced ?? 0;
  if (forced === undefined) {
    let none = 0;
    let sub = 0;
    let up = 0;
    let avg = 0;
    let pth = 0;
    for (let i = 0; i < n; i += HEURISTIC_STRIDE) {
      const x = row[i];
      const a = i >= bpp ? row[i - bpp] : 0;
      const b = above ? above[i] : 0;
      const c = above && i >= bpp ? above[i - bpp] : 0;
      // Residuals are bytes, which the heuristic reads as signed.
      none += magnitude(x);
      sub += magnitude(x - a);
      up += magnitude(x - b);
      avg += magnitude(x - ((a + b) >>> 1));
      pth += magnitude(x - paeth(a, b, c));
    }
    let best = none;
    if (sub < best) [best, filter] = [sub, 1];
    if (up < best) [best, filter] = [up, 2];
    if (avg < best) [best, filter] = [avg, 3];
    if (pth * PAETH_BIAS < best) filter = 4;
  }
  out[offset] = filter;
  const o = offset + 1;
  // The first row of an image has zeros above it. Loops start past the first pixel, whose left
  // neighbours are zeros too, so the per-byte loops need no tests (a camera photo has 70 M bytes).
  const up = above ?? new Uint8Array(n);
  const first = Math.min(bpp, n);
  switch (filter) {
    case 0:
      out.set(row, o);
      break;
    case 1:
      for (let i = 0; i < first; i++) out[o + i] = row[i];
      for (let i = bpp; i < n; i++) out[o + i] = row[i] - row[i - bpp];
      break;
    case 2:
      for (let i = 0; i < n; i++) out[o + i] = row[i] - up[i];
      break;
    case 3:
      for (let i = 0; i < first; i++) out[o + i] = row[i] - (up[i] >>> 1);
      for (let i = bpp; i < n; i++) out[o + i] = row[i] - ((row[i - bpp] + up[i]) >>> 1);
      break;
    default:
      // Paeth's predictor of a pixel with no left neighbours is the byte above.
      for (let i = 0; i < first; i++) out[o + i] = row[i] - up[i];
      for (let i = bpp; i < n; i++) {
        const predicted = paeth(row[i - bpp], up[i], up[i - bpp]);
        out[o + i] = row[i] - predicted;
      }
  }
  return filter;
}

/** One image row as RGB or RGBA bytes, from RGBA pixels. */
function readRow(rgba: Uint8Array | Uint8ClampedArray, width: number, y: number, channels: 3 | 4, into: Uint8Array): Uint8Array {
  const start = y * width * 4;
  if (channels === 4) {
    into.set(rgba.subarray(start, start + width * 4));
    return into;
  }
  for (let x = 0, i = start, o = 0; x < width; x++, i += 4, o += 3) {
    into[o] = rgba[i];
    into[o + 1] = rgba[i + 1];
    into[o + 2] = rgba[i + 2];
  }
  return into;
}

/**
 * Filters rows [from, from + count) of RGBA pixels, band by band, into PNG scanlines (filter type
 * byte first); the row before `from`, where there is one, is the row above the first. Bands keep
 * the filtered copy from ever existing whole.
 */
export function* filteredBands(
  rgba: Uint8Array | Uint8ClampedArray,
  width: number,
  channels: 3 | 4,
  from: number,
  count: number,
): Generator<Uint8Array> {
  const rowBytes = width * channels;
  const rowsPerBand = Math.max(1, Math.floor(BAND_BYTES / (rowBytes + 1)));
  let previous = new Uint8Array(rowBytes);
  let current = new Uint8Array(rowBytes);
  if (from > 0) readRow(rgba, width, from - 1, channels, previous);
  for (let done = 0; done < count; done += rowsPerBand) {
    const rows = Math.min(rowsPerBand, count - done);
    const band = new Uint8Array(rows * (rowBytes + 1));
    for (let r = 0; r < rows; r++) {
      const y = from + done + r;
      readRow(rgba, width, y, channels, current);
      filterRow(current, y === 0 ? null : previous, channels, band, r * (rowBytes + 1));
      [previous, current] = [current, previous];
    }
    yield band;
  }
}

/**
 * The PNG file of width × height pixels, 8 bits per channel, not interlaced, with no ancillary
 * chunks, around the zlib stream of its filtered rows (given in pieces, in order).
 */
export function pngFile(width: number, height: number, channels: 3 | 4, zlibStream: readonly Uint8Array[]): Uint8Array {
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([8, channels === 4 ? RGBA : RGB, 0, 0, 0], 8);
  const ihdr = chunk('IHDR', header);
  const iend = chunk('IEND', new Uint8Array(0));
  const dataLength = zlibStream.reduce((sum, piece) => sum + piece.length, 0);
  const out = new Uint8Array(SIGNATURE.length + ihdr.length + 12 + dataLength + iend.length);
  const outView = new DataView(out.buffer);
  out.set(SIGNATURE, 0);
  out.set(ihdr, 8);
  // One IDAT chunk holds the whole zlib stream; its CRC covers the type and the data.
  let at = 8 + ihdr.length;
  outView.setUint32(at, dataLength);
  out.set([0x49, 0x44, 0x41, 0x54], at + 4);
  let crc = crc32(out.subarray(at + 4, at + 8));
  at += 8;
  for (const piece of zlibStream) {
    out.set(piece, at);
    crc = crc32(piece, crc);
    at += piece.length;
  }
  outView.setUint32(at, crc);
  out.set(iend, at + 4);
  return out;
}
