import { describe, expect, it } from 'vitest';
import { codeLengths } from './huffmanCodes';

describe('codeLengths', () => {
  const fibonacci = Array.from({ length: 30 }, (_, k) => Math.round(((1 + Math.sqrt(5)) / 2) ** k));
  it.each([
    ['Fibonacci counts, 15 bits', fibonacci, 15],
    ['Fibonacci counts, 7 bits', fibonacci.slice(0, 19), 7],
    ['one symbol used', [0, 0, 5, 0], 15],
    ['no symbol used', [0, 0, 0], 7],
    ['even counts', new Array(286).fill(10), 15],
  ])('%s: a complete code within the limit', (_name, frequencies, limit) => {
    const lengths = codeLengths(frequencies, limit);
    expect(Math.max(...lengths)).toBeLessThanOrEqual(limit);
    // Kraft's sum of exactly 1: a complete code, which zlib's inflate requires of code-length codes.
    expect(lengths.reduce((sum, length) => sum + (length ? 2 ** -length : 0), 0)).toBe(1);
    frequencies.forEach((f, symbol) => f > 0 && expect(lengths[symbol]).toBeGreaterThan(0));
  });
});
