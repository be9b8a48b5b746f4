/**
 * A PNG's rows compressed in runs, one run per core. A PNG holds a single zlib stream, but runs of
 * raw deflate that each end on a byte boundary (a sync flush) join into one stream, whose checksum
 * is combined from the runs' own. Pure code: it runs the same on a worker or here.
 */
import { Deflate, Z_FINISH, Z_NO_FLUSH, Z_SYNC_FLUSH } from 'pako';
import { filteredBands, isOpaque, pngFile } from './pngEncoder';
import { HuffmanDeflater } from './huffmanDeflate';

/** One run of rows to encode: its RGBA pixels, with the row above it first where it has one. */
export interface PngRunJob {
  readonly rgba: Uint8Array | Uint8ClampedArray;
  readonly width: number;
  readonly channels: 3 | 4;
  /** True when the first row of `rgba` is the row above the run, there only for the filters. */
  readonly hasRowAbove: boolean;
  /** The last run ends the stream; the others end on a byte boundary, ready to be followed. */
  readonly last: boolean;
}

/** A run's raw deflate data, with the Adler-32 and length of the bytes it compresses. */
export interface PngRun {
  readonly deflated: Uint8Array;
  readonly adler: number;
  readonly length: number;
}

const ADLER_BASE = 65521;
/** Bytes that can be summed before the sums must be reduced, as zlib reckons it. */
const ADLER_NMAX = 5552;
/** Bytes of a run's first band compressed both ways to choose how to compress the run. */
const SAMPLE_BYTES = 256 * 1024;
/** Matching strings is chosen only when it clearly pays: it is much slower on camera pixels. */
const MATCHING_PAYS = 0.85;

/** Continues an Adler-32 over more bytes; start from 1. */
export function adler32(bytes: Uint8Array, previous = 1): number {
  let a = previous & 0xffff;
  let b = previous >>> 16;
  for (let i = 0; i < bytes.length; ) {
    const end = Math.min(bytes.length, i + ADLER_NMAX);
    for (; i < end; i++) {
      a += bytes[i];
      b += a;
    }
    a %= ADLER_BASE;
    b %= ADLER_BASE;
  }
  return (b * 65536 + a) >>> 0;
}

/** The Adler-32 of two byte runs one after the other, from each run's own (zlib's adler32_combine). */
export function adler32Combine(first: number, second: number, secondLength: number): number {
  const rem = secondLength % ADLER_BASE;
  let a = first & 0xffff;
  let b = (rem * a) % ADLER_BASE;
  a += (second & 0xffff) + ADLER_BASE - 1;
  b += (first >>> 16) + (second >>> 16) + ADLER_BASE - rem;
  if (a >= ADLER_BASE) a -= ADLER_BASE;
  if (a >= ADLER_BASE) a -= ADLER_BASE;
  if (b >= ADLER_BASE * 2) b -= ADLER_BASE * 2;
  if (b >= ADLER_BASE) b -= ADLER_BASE;
  return (b * 65536 + a) >>> 0;
}

/** The compressor of a run: it takes bands of filtered rows and gives the run's raw deflate data. */
interface RunCompressor {
  push(band: Uint8Array): void;
  end(last: boolean): Uint8Array;
}

/** zlib's fastest level, matching strings, for rows that repeat themselves. */
function matchingCompressor(): RunCompressor {
  const pieces: Uint8Array[] = [];
  const deflate = new Deflate({ level: 1, raw: true, chunkSize: 1 << 20 });
  deflate.onData = (piece: Uint8Array) => pieces.push(piece);
  return {
    push: (band) => deflate.push(band, Z_NO_FLUSH),
    end: (last) => {
      deflate.push(new Uint8Array(0), last ? Z_FINISH : Z_SYNC_FLUSH);
      if (deflate.err) throw new Error(`PNG compression failed: ${deflate.msg}`);
      return joined(pieces);
    },
  };
}

/**
 * Camera pixels, filtered, are close to noise: a Huffman code and runs win, and matching strings
 * costs several times as long for a bigger result. Screenshots and scans repeat themselves, and
 * there matching halves the size. A sample of the run decides which one it is.
 */
function compressorFor(sample: Uint8Array): RunCompressor {
  const matched = new Deflate({ level: 1, raw: true });
  matched.push(sample, Z_FINISH);
  const coded = new HuffmanDeflater();
  coded.push(sample);
  return matched.result.length < MATCHING_PAYS * coded.end(true).length ? matchingCompressor() : new HuffmanDeflater();
}

/** Filters and compresses one run of rows. */
export function encodePngRun(job: PngRunJob): PngRun {
  const { rgba, width, channels, hasRowAbove, last } = job;
  const rows = rgba.length / (width * 4) - (hasRowAbove ? 1 : 0);
  if (!Number.isInteger(rows) || rows < 1) throw new Error('PNG size does not match the pixels');
  let compressor: RunCompressor | null = null;
  let adler = 1;
  let length = 0;
  for (const band of filteredBands(rgba, width, channels, hasRowAbove ? 1 : 0, rows)) {
    compressor ??= compressorFor(band.subarray(0, SAMPLE_BYTES));
    adler = adler32(band, adler);
    length += band.length;
    compressor.push(band);
  }
  if (!compressor) throw new Error('PNG size does not match the pixels');
  return { deflated: compressor.end(last), adler, length };
}

function joined(pieces: readonly Uint8Array[]): Uint8Array {
  if (pieces.length === 1) return pieces[0];
  const out = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    out.set(piece, at);
    at += piece.length;
  }
  return out;
}

/** The PNG file of the runs, in order: one zlib stream of their deflate data, with the combined checksum. */
export function pngFromRuns(width: number, height: number, channels: 3 | 4, runs: readonly PngRun[]): Uint8Array {
  const adler = runs.slice(1).reduce((sum, run) => adler32Combine(sum, run.adler, run.length), runs[0]?.adler ?? 1);
  const trailer = new Uint8Array(4);
  new DataView(trailer.buffer).setUint32(0, adler);
  // Deflate, a 32 KB window, no dictionary; the check bits make the pair a multiple of 31.
  const zlibHeader = new Uint8Array([0x78, 0x01]);
  return pngFile(width, height, channels, [zlibHeader, ...runs.map((run) => run.deflated), trailer]);
}

/** The rows each of `parts` runs takes: as even as whole rows allow, none empty. */
export function splitRows(height: number, parts: number): { start: number; count: number }[] {
  const n = Math.max(1, Math.min(parts, height));
  return Array.from({ length: n }, (_, i) => {
    const start = Math.floor((i * height) / n);
    return { start, count: Math.floor(((i + 1) * height) / n) - start };
  });
}

/**
 * The runs of a width × height photo split `parts` ways. `readRows(y, count)` gives the RGBA
 * pixels of those rows; each run also reads the row above it, which its first row's filter needs.
 */
export function pngRunJobs(
  readRows: (y: number, count: number) => Uint8Array | Uint8ClampedArray,
  width: number,
  height: number,
  parts: number,
): { channels: 3 | 4; jobs: PngRunJob[] } {
  const reads = splitRows(height, parts).map(({ start, count }) => {
    const hasRowAbove = start > 0;
    return { rgba: readRows(start - (hasRowAbove ? 1 : 0), count + (hasRowAbove ? 1 : 0)), hasRowAbove };
  });
  // Every run must agree on the channels, and only the pixels of all runs together can say.
  const channels = reads.every(({ rgba, hasRowAbove }) => isOpaque(hasRowAbove ? rgba.subarray(width * 4) : rgba)) ? 3 : 4;
  const jobs = reads.map(({ rgba, hasRowAbove }, i) => ({ rgba, width, channels, hasRowAbove, last: i === reads.length - 1 }) as const);
  return { channels, jobs };
}
