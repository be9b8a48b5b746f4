import { expect, it } from 'vitest';
import { toBase64 } from './base64';

it.each([
  ['empty file', new Uint8Array(0), ''],
  ['padding of one', new Uint8Array([0xff, 0xfe]), '//4='],
  ['padding of two', new Uint8Array([0]), 'AA=='],
  ['no padding', new Uint8Array([77, 97, 110]), 'TWFu'],
])('%s gives the plain Base64 text', async (_, bytes, expected) => {
  expect(await toBase64(new Blob([bytes], { type: 'application/pdf' }))).toBe(expected);
});
