import { describe, expect, it } from 'vitest';
import { checkSanitizedImage, checkSanitizedPdf } from './outputCheck';

const page = (width: number, height: number, text = 0) => ({ width, height, textItems: Array.from({ length: text }, () => ({})) });
const source = { numPages: 2, pages: [page(612, 792, 5), page(792, 612, 3)] };

describe('checkSanitizedPdf', () => {
  it('accepts the source pages at their displayed sizes with no text', () => {
    expect(() => checkSanitizedPdf({ numPages: 2, pages: [page(612, 792), page(792.004, 612)] }, source)).not.toThrow();
  });

  it.each([
    ['a missing page', { numPages: 1, pages: [page(612, 792)] }, '1 pages, expected 2'],
    ['a page list shorter than the count', { numPages: 2, pages: [page(612, 792)] }, '2 pages, expected 2'],
    ['a page of another size', { numPages: 2, pages: [page(612, 792), page(612, 792)] }, 'page 2 is 612 x 792, expected 792 x 612'],
    ['a page with text left', { numPages: 2, pages: [page(612, 792), page(792, 612, 1)] }, 'page 2 still has text'],
  ])('rejects %s', (_, output, message) => {
    expect(() => checkSanitizedPdf(output, source)).toThrow(message);
  });
});

describe('checkSanitizedImage', () => {
  it('wants the same pixel size', () => {
    expect(() => checkSanitizedImage({ width: 4, height: 3 }, { width: 4, height: 3 })).not.toThrow();
    expect(() => checkSanitizedImage({ width: 3, height: 4 }, { width: 4, height: 3 })).toThrow('3 x 4, expected 4 x 3');
  });
});
