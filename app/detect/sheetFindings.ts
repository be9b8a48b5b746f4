/**
 * Findings on a photographed sheet: the rules run on the reading of the sheet drawn flat, where its
 * lines lie level and apart, and each box is grown to the flat sheet's ink there before it is
 * taken through the perspective onto the photo. Run on the words placed back on the photo, a sheet
 * turned 45° would give every word a box reaching over its neighbouring lines, and the lines would
 * run into each other.
 */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import type { IdSource } from './detectionTypes';
import { type ReadPage, readPageTextItems } from './ocr';
import { type FlatSheet, boxInPhoto } from './pageOutline';
import { growBoxesToInk } from './strokeCover';
import { detectReadPage } from './uncertainReads';

/** A sheet's reading: the sheet drawn flat and what was read on it, in its own pixels. */
export interface SheetReading {
  readonly flat: FlatSheet;
  readonly read: ReadPage;
}

/** The findings on the flat sheet, each box grown to the sheet's ink and placed on the photo (`on`) round the same print. */
export function sheetFindings(sheet: SheetReading, on: { width: number; height: number }, style: BoxStyle, ids?: IdSource): RedactionBox[] {
  const { image, toPhoto } = sheet.flat;
  const found = growBoxesToInk(detectReadPage(readPageTextItems(sheet.read), { pageNumber: 1, width: image.width, height: image.height }, style, ids), image);
  return found.map((box) => {
    const { x, y, w, h } = box.bbox;
    const placed = boxInPhoto(
      { x0: (x / 100) * image.width, y0: (y / 100) * image.height, x1: ((x + w) / 100) * image.width, y1: ((y + h) / 100) * image.height },
      toPhoto,
    );
    const x0 = Math.max(0, placed.x0);
    const y0 = Math.max(0, placed.y0);
    const x1 = Math.min(on.width, placed.x1);
    const y1 = Math.min(on.height, placed.y1);
    return { ...box, bbox: { x: (x0 / on.width) * 100, y: (y0 / on.height) * 100, w: ((x1 - x0) / on.width) * 100, h: ((y1 - y0) / on.height) * 100 } };
  });
}
