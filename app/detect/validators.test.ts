import { describe, expect, it } from 'vitest';
import { isServiceNumber, isValidCardNumber, isValidIban } from './validators';

describe('isValidCardNumber', () => {
  it.each([
    ['4111111111111111', true],
    ['4111 1111 1111 1111', true],
    ['4111-1111-1111-1112', false],
    ['378282246310005', true],
    ['4000056655665556', true],
    // Length bounds: 12 and 20 digits are refused even when the sum works out.
    ['000000000000', false],
    ['0000000000000', true],
    ['0000000000000000000', true],
    ['00000000000000000000', false],
    ['4111111111111', false],
    ['', false],
  ])('%s -> %s', (text, expected) => {
    expect(isValidCardNumber(text)).toBe(expected);
  });
});

describe('isValidIban', () => {
  it.each([
    ['GB29NWBK60161331926819', true],
    ['GB29 NWBK 6016 1331 9268 19', true],
    ['gb29 nwbk 6016 1331 9268 19', true],
    ['DE89 3704 0044 0532 0130 00', true],
    // Long IBAN (Malta, 31 characters) exercises the chunked remainder.
    ['MT84MALT011000012345MTLCAST001S', true],
    ['GB28NWBK60161331926819', false],
    ['GB29NWBK60161331926819 Sort', false],
    // Fewer than 15 or more than 34 letters and digits.
    ['NO9386011117947', true],
    ['NO938601111794', false],
    ['GB29NWBK60161331926819000000000000', false],
    ['', false],
  ])('%s -> %s', (text, expected) => {
    expect(isValidIban(text)).toBe(expected);
  });
});

describe('isServiceNumber', () => {
  it.each([
    ['0800 123 4567', true],
    ['0808 157 0192', true],
    ['0845 000 0000', true],
    ['0870 000 0000', true],
    ['0844 000 0000', true],
    ['0300 123 1234', true],
    ['0333 000 0000', true],
    ['0345 000 0000', true],
    ['+44 800 123 4567', true],
    ['+44 808 123 4567', true],
    ['+44 333 123 4567', true],
    ['+44 300 123 4567', true],
    // Written with the country code, only four of the UK prefixes count.
    ['+44 845 123 4567', false],
    ['+44 870 123 4567', false],
    ['+44 844 123 4567', false],
    ['+44 345 123 4567', false],
    ['1-800-555-1234', true],
    ['(888) 555-1234', true],
    ['877 555 1234', true],
    ['+1 866 555 1234', true],
    ['855-555-1234', true],
    ['844-555-1234', true],
    ['833-555-1234', true],
    ['+1 (555) 123-4567', false],
    ['020 7946 0958', false],
    ['07700 900123', false],
    ['', false],
  ])('%s -> %s', (text, expected) => {
    expect(isServiceNumber(text)).toBe(expected);
  });
});
