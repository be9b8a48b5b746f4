/**
 * Reading what annotations draw from the page's pixels, where their glyphs do not say it: the page
 * is drawn as the burn draws it and only the part holding those regions is handed to the reader.
 */
import { readAppearanceTexts, unheldReadLines } from '../detect/appearanceText';
import { type ReadPage, type ReadTextItem, type TextReader, readPageTextItems } from '../detect/ocr';
import type { AppearanceRegion, DocumentInfo, DrawnAppearance, PageModel, StudioState } from '../model/studioState';
import { greyOfRaster } from './greyPixels';
import { releaseRaster } from './rasters';
import { fitRenderScale } from './renderScale';

/** Room around the regions, in points: a reader needs a little paper around the print. */
const MARGIN = 6;

/** The pixel rectangle holding every region with its margin, within the page drawn at `scale`. */
export function regionCrop(regions: readonly AppearanceRegion[], page: { width: number; height: number }, width: number, height: number) {
  const mx = (MARGIN / page.width) * width;
  const my = (MARGIN / page.height) * height;
  const x0 = Math.max(0, Math.floor(Math.min(...regions.map((r) => (r.box.x / 100) * width)) - mx));
  const y0 = Math.max(0, Math.floor(Math.min(...regions.map((r) => (r.box.y / 100) * height)) - my));
  const x1 = Math.min(width, Math.ceil(Math.max(...regions.map((r) => ((r.box.x + r.box.w) / 100) * width)) + mx));
  const y1 = Math.min(height, Math.ceil(Math.max(...regions.map((r) => ((r.box.y + r.box.h) / 100) * height)) + my));
  return { x0, y0, x1, y1 };
}

/** A read page of a crop, put back in the whole page's pixels. */
function uncropped(read: ReadPage, x0: number, y0: number, width: number, height: number): ReadPage {
  return {
    width,
    height,
    lines: read.lines.map((line) => ({
      words: line.words.map((w) => ({ ...w, bbox: { x0: w.bbox.x0 + x0, y0: w.bbox.y0 + y0, x1: w.bbox.x1 + x0, y1: w.bbox.y1 + y0 } })),
    })),
  };
}

/** The read lines of the page's appearance regions that its text items do not already hold. */
export async function readAppearanceLines(page: PageModel, reader: TextReader, dpi: number, signal: AbortSignal): Promise<ReadTextItem[]> {
  const regions = page.appearancesToRead ?? [];
  if (regions.length === 0) return [];
  const scale = fitRenderScale(page.width, page.height, dpi / 72);
  const raster = await page.renderPage(scale);
  let crop;
  let full;
  try {
    full = { width: raster.width, height: raster.height };
    const { x0, y0, x1, y1 } = regionCrop(regions, page, raster.width, raster.height);
    if (x1 <= x0 || y1 <= y0) return [];
    const grey = greyOfRaster(raster);
    const pixels = new Uint8Array((x1 - x0) * (y1 - y0));
    for (let y = y0; y < y1; y++) pixels.set(grey.pixels.subarray(y * grey.width + x0, y * grey.width + x1), (y - y0) * (x1 - x0));
    crop = { image: { width: x1 - x0, height: y1 - y0, pixels }, x0, y0 };
  } finally {
    releaseRaster(raster);
  }
  const read = await reader.read(crop.image, { dpi: scale * 72, signal });
  const lines = readPageTextItems(uncropped(read, crop.x0, crop.y0, full.width, full.height));
  return unheldReadLines(lines, regions, page.textItems);
}

/** What the reading of a page's appearance regions adds to the listing of what annotations draw. */
export function addDrawnAppearances(state: StudioState, doc: DocumentInfo, pageNumber: number, lines: readonly ReadTextItem[]): StudioState {
  const source = state.sourcePdf;
  const page = source?.pages.find((p) => p.pageNumber === pageNumber);
  if (state.doc !== doc || !source || !page) return state;
  const known: readonly DrawnAppearance[] = page.drawnAppearances ?? [];
  const added = readAppearanceTexts(lines, page.appearancesToRead ?? [], known, pageNumber);
  if (added.length === 0) return state;
  const nextPage: PageModel = { ...page, drawnAppearances: [...known, ...added] };
  const pages = source.pages.map((p) => (p === page ? nextPage : p));
  const nextSource = { ...source, pages };
  return {
    ...state,
    sourcePdf: nextSource,
    openDocuments: state.openDocuments.map((d) => (d === source ? nextSource : d)),
    pdfPages: state.pdfPages === source.pages ? pages : state.pdfPages,
  };
}
