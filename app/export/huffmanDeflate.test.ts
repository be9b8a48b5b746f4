import { inflateRawSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { HuffmanDeflater } from './huffmanDeflate';

function xorshift(seed: number): () => number {
  return () => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return seed >>> 0;
  };
}

/** Runs of every length from 1 to 300 (past the longest a deflate match can be), of one byte, over noise. */
function everyRunLength(): Uint8Array {
  const next = xorshift(3);
  const bytes: number[] = [];
  for (let length = 1; length <= 300; length++) {
    for (let i = 0; i < length; i++) bytes.push(0);
    bytes.push(1 + (next() % 255));
  }
  return new Uint8Array(bytes);
}

/** Byte k about fib(k) times, in a shuffled order: a Huffman tree of these is deeper than 15. */
function fibonacciCounts(): Uint8Array {
  const bytes: number[] = [];
  for (let k = 1, a = 1, b = 1; k <= 24; k++, [a, b] = [b, a + b]) for (let i = 0; i < a; i++) bytes.push(k);
  const next = xorshift(9);
  for (let i = bytes.length - 1; i > 0; i--) {
    const j = next() % (i + 1);
    [bytes[i], bytes[j]] = [bytes[j], bytes[i]];
  }
  return new Uint8Array(bytes);
}

function compress(pieces: readonly Uint8Array[], last = true): Uint8Array {
  const deflater = new HuffmanDeflater();
  for (const piece of pieces) deflater.push(piece);
  return deflater.end(last);
}

describe('HuffmanDeflater', () => {
  const noise = xorshift(7);
  it.each([
    ['nothing', [new Uint8Array(0)]],
    ['one byte', [new Uint8Array([42])]],
    // Noise no code can shorten is stored, in pieces of at most 65535 bytes.
    ['noise, over several blocks', [new Uint8Array(300_000).map(() => noise())]],
    ['one byte over and over, in runs of the longest length', [new Uint8Array(1_000_000)]],
    ['runs of every length', [everyRunLength()]],
    ['counts that would need codes longer than 15 bits', [fibonacciCounts()]],
    ['pieces of uneven sizes', [new Uint8Array(70_000).map((_, i) => i % 251), new Uint8Array(5), new Uint8Array(200_000).map((_, i) => (i >> 9) & 3)]],
  ])('%s: inflates to the same bytes', (_name, pieces) => {
    const inflated = inflateRawSync(compress(pieces));
    expect(inflated.equals(Buffer.concat(pieces))).toBe(true);
  });

  it('leaves an unfinished stream on a byte boundary, so that another can follow it', () => {
    const first = everyRunLength();
    const second = fibonacciCounts();
    const joined = Buffer.concat([compress([first], false), compress([second])]);
    expect(inflateRawSync(joined).equals(Buffer.concat([first, second]))).toBe(true);
    // Without an end that closes it, the stream is not whole.
    expect(() => inflateRawSync(compress([first], false))).toThrow(/unexpected end/);
  });

  it('shrinks skewed bytes below a byte each, and runs far below that', () => {
    const skewed = fibonacciCounts();
    expect(compress([skewed]).length).toBeLessThan(skewed.length / 2);
    expect(compress([new Uint8Array(1_000_000)]).length).toBeLessThan(10_000);
  });
});
