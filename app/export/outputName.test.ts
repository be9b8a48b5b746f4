import { describe, expect, it } from 'vitest';
import { sanitizedFileName } from './outputName';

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
