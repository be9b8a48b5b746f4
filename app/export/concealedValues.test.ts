import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { concealValues, randomSalt } from './concealedValues';

describe('concealValues', () => {
  it('gives SHA-256 of the salt text followed by each value, as sha256sum would on their concatenation', async () => {
    const salt = randomSalt((bytes) => bytes.fill(0xab));
    expect(salt).toBe('ab'.repeat(16));
    const expected = (text: string) => createHash('sha256').update(salt + text, 'utf8').digest('hex');
    expect(await concealValues(salt, 'Jane_Example.pdf', ['Jane Example', 'Zürich'])).toEqual({
      salt,
      originalFilename: expected('Jane_Example.pdf'),
      terms: [expected('Jane Example'), expected('Zürich')],
    });
  });

  it('draws a fresh salt each time', () => {
    expect(randomSalt()).toMatch(/^[0-9a-f]{32}$/);
    expect(randomSalt()).not.toBe(randomSalt());
  });
});
