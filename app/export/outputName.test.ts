import { describe, expect, it } from 'vitest';
import { outputFileName, sanitizedFileName } from './outputName';

describe('sanitizedFileName', () => {
  it.each([
    ['photo.jpg', 'image/png', 'sanitized_photo.png'],
    ['photo.heic', 'image/png', 'sanitized_photo.png'],
    ['IMG_1.JPEG', 'image/png', 'sanitized_IMG_1.png'],
    ['scan.2024.webp', 'image/png', 'sanitized_scan.2024.png'],
    ['noext', 'image/png', 'sanitized_noext.png'],
    ['shot.PNG', 'image/png', 'sanitized_shot.PNG'],
    ['photo.jpg', 'image/jpeg', 'sanitized_photo.jpg'],
    ['photo.jpeg', 'image/jpeg', 'sanitized_photo.jpeg'],
    ['photo.heic', 'image/jpeg', 'sanitized_photo.jpg'],
    ['letter.pdf', 'application/pdf', 'sanitized_letter.pdf'],
    ['letter', 'application/pdf', 'sanitized_letter'],
  ])('%s written as %s is named %s', (name, type, expected) => {
    expect(sanitizedFileName(name, type)).toBe(expected);
  });
});

describe('outputFileName', () => {
  it.each([
    ['Jane_Example_divorce_settlement.pdf', 'application/pdf', ['Jane Example'], 'sanitized_document.pdf'],
    ['JaneExample.pdf', 'application/pdf', ['jane example'], 'sanitized_document.pdf'],
    ['scan-ACME.v2', 'application/pdf', ['Acme'], 'sanitized_document.pdf'],
    ['jane.jpg', 'image/png', ['JANE'], 'sanitized_document.png'],
    ['Jane_Example.pdf', 'application/pdf', ['Jane Doe', 'Example'], 'sanitized_document.pdf'],
    ['statement.pdf', 'application/pdf', ['Jane Example'], 'sanitized_statement.pdf'],
    ['statement.pdf', 'application/pdf', [], 'sanitized_statement.pdf'],
    ['statement.pdf', 'application/pdf', ['  ', '--'], 'sanitized_statement.pdf'],
    ['Janet.pdf', 'application/pdf', ['Jane Example'], 'sanitized_Janet.pdf'],
  ])('%s written as %s with terms %j is named %s', (name, type, terms, expected) => {
    const named = outputFileName(name, type, terms);
    expect(named).toEqual({ filename: expected, neutral: expected.startsWith('sanitized_document') });
  });
});
