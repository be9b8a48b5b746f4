import { describe, expect, it } from 'vitest';
import { shownPdfPages, shownPhoto } from './shownSource';
import type { DecodedImage, LoadedPdf, PageModel } from '../model/studioState';

const page = (n: number): PageModel => ({ pageNumber: n, width: 1, height: 1, detectedBoxes: [], textItems: [], renderPage: async () => { throw new Error('unused'); } });
const sourcePages = [page(1)];
const burntPages = [page(1)];
const sourcePdf: LoadedPdf = { numPages: 1, pages: sourcePages, engine: 'test', close: () => {} };
const sourcePhoto = { id: 'source' } as unknown as DecodedImage;
const burntPhoto = { id: 'burnt' } as unknown as DecodedImage;

describe('what the canvas shows', () => {
  it.each([
    ['the burnt output while it is current', true, burntPages, burntPhoto],
    ['the source again once an edit made the output stale', false, sourcePages, sourcePhoto],
  ])('%s', (_name, isBurned, pages, photo) => {
    const state = { isBurned, pdfPages: burntPages, sourcePdf, photoImageElement: burntPhoto, sourcePhoto };
    expect(shownPdfPages(state)).toBe(pages);
    expect(shownPhoto(state)).toBe(photo);
  });

  it('falls back to the shown fields when there is no source', () => {
    const state = { isBurned: false, pdfPages: burntPages, sourcePdf: null, photoImageElement: burntPhoto, sourcePhoto: null };
    expect(shownPdfPages(state)).toBe(burntPages);
    expect(shownPhoto(state)).toBe(burntPhoto);
  });
});
