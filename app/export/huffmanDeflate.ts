/**
 * Raw deflate of literals and runs of one byte (matches at distance 1), each block with its own
 * Huffman code. A photo's filtered rows are close to noise: matching strings buys little there,
 * and a general compressor in JavaScript spends most of a camera photo's burn looking for them.
 * Counting each block's bytes and then writing their codes is several times faster, for a file
 * no bigger.
 */
import { codeLengths, reversedCodes } from './huffmanCodes';

/** Bytes per block: small enough for the code to follow the photo, big enough to pay for the code. */
const BLOCK_BYTES = 128 * 1024;
const MAX_RUN = 258;
const MIN_RUN = 3;
/** Runs are looked for in a block where one byte makes up at least this share of it, as 1 / n. */
const RUNS_PAY_FROM = 3;
const END_OF_BLOCK = 256;
const LITERAL_CODE_LIMIT = 15;
const LENGTH_CODE_LIMIT = 7;
/** The order in which a dynamic block lists the code lengths of code lengths. */
const CODE_LENGTH_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

/** For a run of 3 to 258 bytes: its length symbol's offset from 257, its extra bits and their value. */
const RUN_SYMBOL = new Uint8Array(MAX_RUN + 1);
const RUN_EXTRA_BITS = new Uint8Array(MAX_RUN + 1);
const RUN_EXTRA = new Uint8Array(MAX_RUN + 1);
(() => {
  const bases = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
  const extra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  for (let length = MIN_RUN, code = 0; length <= MAX_RUN; length++) {
    if (code + 1 < bases.length && bases[code + 1] <= length) code++;
    RUN_SYMBOL[length] = code;
    RUN_EXTRA_BITS[length] = extra[code];
    RUN_EXTRA[length] = length - bases[code];
  }
})();

/** Bits written from the first bit of each byte, as deflate packs them, into a growing buffer. */
class BitWriter {
  out = new Uint8Array(1 << 20);
  at = 0;
  bits = 0;
  count = 0;

  reserve(bytes: number): void {
    if (this.at + bytes + 8 <= this.out.length) return;
    const bigger = new Uint8Array(Math.max(this.out.length * 2, this.at + bytes + 8));
    bigger.set(this.out.subarray(0, this.at));
    this.out = bigger;
  }

  write(value: number, length: number): void {
    this.bits |= value << this.count;
    this.count += length;
    while (this.count >= 8) {
      this.out[this.at++] = this.bits & 0xff;
      this.bits >>>= 8;
      this.count -= 8;
    }
  }

  /** Pads with zero bits to the next byte. */
  align(): void {
    if (this.count > 0) this.write(0, 8 - this.count);
  }
}

/**
 * The end of the run of `data[i]` that starts after it, or i + 1 where fewer than three bytes
 * repeat it. Three are looked at first, which on noise settles it at the first byte.
 */
function runEnd(data: Uint8Array, i: number, n: number): number {
  const x = data[i];
  if (i + MIN_RUN >= n || data[i + 1] !== x || data[i + 2] !== x || data[i + 3] !== x) return i + 1;
  const end = Math.min(n, i + 1 + MAX_RUN);
  let j = i + MIN_RUN + 1;
  while (j < end && data[j] === x) j++;
  return j;
}

/** Counts the block's bytes, in four tables so that equal bytes in a row do not wait on each other. */
function countBytes(data: Uint8Array, literals: Uint32Array): void {
  const t0 = new Uint32Array(256);
  const t1 = new Uint32Array(256);
  const t2 = new Uint32Array(256);
  const t3 = new Uint32Array(256);
  const n = data.length;
  let i = 0;
  for (; i + 4 <= n; i += 4) {
    t0[data[i]]++;
    t1[data[i + 1]]++;
    t2[data[i + 2]]++;
    t3[data[i + 3]]++;
  }
  for (; i < n; i++) t0[data[i]]++;
  for (let s = 0; s < 256; s++) literals[s] = t0[s] + t1[s] + t2[s] + t3[s];
}

/**
 * Counts the block's symbols as the writer will find them (each byte, then any run of it that
 * follows) and gives the bits its runs take beyond their length codes.
 */
function countSymbols(data: Uint8Array, literals: Uint32Array): number {
  let runExtraBits = 0;
  const n = data.length;
  for (let i = 0; i < n; ) {
    literals[data[i]]++;
    const j = runEnd(data, i, n);
    const run = j - i - 1;
    if (run > 0) {
      literals[257 + RUN_SYMBOL[run]]++;
      runExtraBits += RUN_EXTRA_BITS[run] + DISTANCE_LENGTHS[0];
    }
    i = j;
  }
  return runExtraBits;
}

/** The lengths of the literal/length and distance codes as a dynamic block's header sends them. */
function headerSymbols(lengths: Uint8Array): { symbol: number; extra: number; extraBits: number }[] {
  const symbols: { symbol: number; extra: number; extraBits: number }[] = [];
  for (let i = 0; i < lengths.length; ) {
    const length = lengths[i];
    let j = i + 1;
    while (j < lengths.length && lengths[j] === length) j++;
    let left = j - i;
    if (length === 0) {
      while (left >= 11) {
        const take = Math.min(left, 138);
        symbols.push({ symbol: 18, extra: take - 11, extraBits: 7 });
        left -= take;
      }
      if (left >= 3) {
        symbols.push({ symbol: 17, extra: left - 3, extraBits: 3 });
        left = 0;
      }
    } else {
      symbols.push({ symbol: length, extra: 0, extraBits: 0 });
      left--;
      while (left >= 3) {
        const take = Math.min(left, 6);
        symbols.push({ symbol: 16, extra: take - 3, extraBits: 2 });
        left -= take;
      }
    }
    for (; left > 0; left--) symbols.push({ symbol: length, extra: 0, extraBits: 0 });
    i = j;
  }
  return symbols;
}

/** Every run has distance 1; zlib too sends two distance codes of one bit where it needs one. */
const DISTANCE_LENGTHS = new Uint8Array([1, 1]);

function writeDynamicBlock(writer: BitWriter, data: Uint8Array, lengths: Uint8Array, withRuns: boolean): void {
  const literalCount = Math.max(257, lengths.findLastIndex((length) => length > 0) + 1);
  const all = new Uint8Array(literalCount + DISTANCE_LENGTHS.length);
  all.set(lengths.subarray(0, literalCount));
  all.set(DISTANCE_LENGTHS, literalCount);
  const header = headerSymbols(all);
  const headerFrequencies = new Uint32Array(19);
  for (const { symbol } of header) headerFrequencies[symbol]++;
  const headerLengths = codeLengths(headerFrequencies, LENGTH_CODE_LIMIT);
  const headerCodes = reversedCodes(headerLengths);
  let headerLengthCount = 19;
  while (headerLengthCount > 4 && headerLengths[CODE_LENGTH_ORDER[headerLengthCount - 1]] === 0) headerLengthCount--;

  writer.reserve(data.length + 1024);
  writer.write(0b100, 3); // not the last block; dynamic Huffman codes
  writer.write(literalCount - 257, 5);
  writer.write(DISTANCE_LENGTHS.length - 1, 5);
  writer.write(headerLengthCount - 4, 4);
  for (let i = 0; i < headerLengthCount; i++) writer.write(headerLengths[CODE_LENGTH_ORDER[i]], 3);
  for (const { symbol, extra, extraBits } of header) {
    writer.write(headerCodes[symbol], headerLengths[symbol]);
    if (extraBits) writer.write(extra, extraBits);
  }
  const table = codeTable(reversedCodes(lengths), lengths);
  if (withRuns) writeSymbolsAndRuns(writer, data, table);
  else writeLiterals(writer, data, table);
  writer.write(table[END_OF_BLOCK] & 0xffff, lengths[END_OF_BLOCK]);
}

/** A symbol's reversed code in the low 16 bits and its length above, for one lookup a symbol. */
function codeTable(codes: Uint16Array, lengths: Uint8Array): Uint32Array {
  const table = new Uint32Array(lengths.length);
  for (let s = 0; s < table.length; s++) table[s] = codes[s] | (lengths[s] << 16);
  return table;
}

/** The block's bytes in their codes, each one a literal, with the writer's state kept in locals. */
function writeLiterals(writer: BitWriter, data: Uint8Array, table: Uint32Array): void {
  const out = writer.out;
  let at = writer.at;
  let bits = writer.bits;
  let count = writer.count;
  const n = data.length;
  for (let i = 0; i < n; i++) {
    // Fewer than 16 bits wait here, and no code is longer than 15, so 31 bits hold them all.
    const entry = table[data[i]];
    bits |= (entry & 0xffff) << count;
    count += entry >>> 16;
    if (count >= 16) {
      out[at++] = bits;
      out[at++] = bits >>> 8;
      bits >>>= 16;
      count -= 16;
    }
  }
  writer.at = at;
  writer.bits = bits;
  writer.count = count;
}

/**
 * The block's bytes and runs in their codes. Looking for runs at every byte costs three times as
 * much as the codes themselves, so only blocks where one byte dominates are written this way; they
 * are few, and hold few symbols, so the writer's own method does the packing.
 */
function writeSymbolsAndRuns(writer: BitWriter, data: Uint8Array, table: Uint32Array): void {
  const n = data.length;
  for (let i = 0; i < n; ) {
    const literal = table[data[i]];
    writer.write(literal & 0xffff, literal >>> 16);
    const j = runEnd(data, i, n);
    const run = j - i - 1;
    if (run > 0) {
      const length = table[257 + RUN_SYMBOL[run]];
      writer.write(length & 0xffff, length >>> 16);
      // Distance 1 is the first distance code: zero bits, after the length's extra bits.
      writer.write(RUN_EXTRA[run], RUN_EXTRA_BITS[run] + DISTANCE_LENGTHS[0]);
    }
    i = j;
  }
}

function writeStoredBlocks(writer: BitWriter, data: Uint8Array): void {
  writer.reserve(data.length + Math.ceil(data.length / 65535) * 5 + 8);
  for (let at = 0; at < data.length; at += 65535) {
    const piece = data.subarray(at, at + 65535);
    writer.write(0b000, 3); // not the last block; stored
    writer.align();
    writer.write(piece.length & 0xffff, 16);
    writer.write(~piece.length & 0xffff, 16);
    writer.out.set(piece, writer.at);
    writer.at += piece.length;
  }
}

/** The most bits a dynamic block's header can take: its counts, 19 lengths of 3 bits, 288 codes of up to 7 + 7 bits. */
const HEADER_BITS_BOUND = 14 + 19 * 3 + 288 * 14;

/** Bits the block's symbols take in their codes, runs' extra bits included. */
function codedBits(literals: Uint32Array, lengths: Uint8Array, runExtraBits: number): number {
  let bits = runExtraBits;
  for (let s = 0; s < literals.length; s++) bits += literals[s] * lengths[s];
  return bits;
}

/**
 * Compresses the pieces it is given, in order, into raw deflate blocks. `end` closes the stream
 * when it is the last, or leaves it on a byte boundary for another to follow (as a sync flush does).
 */
export class HuffmanDeflater {
  private readonly writer = new BitWriter();

  push(data: Uint8Array): void {
    for (let at = 0; at < data.length; at += BLOCK_BYTES) this.block(data.subarray(at, at + BLOCK_BYTES));
  }

  private block(data: Uint8Array): void {
    const literals = new Uint32Array(286);
    countBytes(data, literals);
    // A Huffman code spends at least a bit a byte; where one byte is a third of the block, its
    // runs are worth finding (a flat sky, a black border).
    const withRuns = Math.max(...literals) * RUNS_PAY_FROM >= data.length;
    let runExtraBits = 0;
    if (withRuns) {
      literals.fill(0);
      runExtraBits = countSymbols(data, literals);
    }
    literals[END_OF_BLOCK] = 1;
    const lengths = codeLengths(literals, LITERAL_CODE_LIMIT);
    // Noise that no code shortens is stored as it is, which also bounds the output.
    if (codedBits(literals, lengths, runExtraBits) + HEADER_BITS_BOUND >= data.length * 8 + 40) writeStoredBlocks(this.writer, data);
    else writeDynamicBlock(this.writer, data, lengths, withRuns);
  }

  end(last: boolean): Uint8Array {
    const writer = this.writer;
    writer.reserve(16);
    if (last) {
      // An empty block with fixed codes, marked last: its end-of-block code is seven zero bits.
      writer.write(0b011, 3);
      writer.write(0, 7);
    } else {
      writer.write(0b000, 3);
      writer.align();
      writer.write(0x0000, 16);
      writer.write(0xffff, 16);
    }
    writer.align();
    return writer.out.slice(0, writer.at);
  }
}
