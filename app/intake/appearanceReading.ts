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

/** A pixel rectangle of the drawn page; right and bottom excluded. */
export interface Crop {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

/** Past this many separate crops, one crop around them all is read instead: one reading has a cost of its own. */
const MAX_CROPS = 24;

const touching = (a: Crop, b: Crop) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
const joined = (a: Crop, b: Crop): Crop => ({ x0: Math.min(a.x0, b.x0), y0: Math.min(a.y0, b.y0), x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1) });

function unionOf(regions: readonly AppearanceRegion[], mx: number, my: number, width: number, height: number): Crop {
  let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const { box } of regions) {
    x0 = Math.min(x0, (box.x / 100) * width);
    y0 = Math.min(y0, (box.y / 100) * height);
    x1 = Math.max(x1, ((box.x + box.w) / 100) * width);
    y1 = Math.max(y1, ((box.y + box.h) / 100) * height);
  }
  return { x0: Math.max(0, Math.floor(x0 - mx)), y0: Math.max(0, Math.floor(y0 - my)), x1: Math.min(width, Math.ceil(x1 + mx)), y1: Math.min(height, Math.ceil(y1 + my)) };
}

/**
 * The pixel rectangles to read for the regions on a page drawn `width` by `height` pixels: each
 * region with a margin, those that touch joined, so that a page of small check boxes is read box by
 * box rather than whole; one rectangle around them all where there would be too many.
 */
export function regionCrops(regions: readonly AppearanceRegion[], page: { width: number; height: number }, width: number, height: number): Crop[] {
  const mx = (MARGIN / page.width) * width;
  const my = (MARGIN / page.height) * height;
  let crops: Crop[] = [];
  for (const r of regions) {
    let crop: Crop = {
      x0: Math.max(0, Math.floor((r.box.x / 100) * width - mx)),
      y0: Math.max(0, Math.floor((r.box.y / 100) * height - my)),
      x1: Math.min(width, Math.ceil(((r.box.x + r.box.w) / 100) * width + mx)),
      y1: Math.min(height, Math.ceil(((r.box.y + r.box.h) / 100) * height + my)),
    };
    if (crop.x1 <= crop.x0 || crop.y1 <= crop.y0) continue;
    // Joining may make a crop touch one it did not before: keep joining until none touches.
    for (let merged = true; merged; ) {
      merged = false;
      const rest: Crop[] = [];
      for (const other of crops) {
        if (touching(crop, other)) {
          crop = joined(crop, other);
          merged = true;
        } else rest.push(other);
      }
      crops = rest;
    }
    crops.push(crop);
    // Past the limit the answer is one crop whatever the rest: a page of thousands of annotations
    // must not cost a join of each with every other.
    if (crops.length > MAX_CROPS) return [unionOf(regions, mx, my, width, height)];
  }
  return crops;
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
  const full = { width: raster.width, height: raster.height };
  let images;
  try {
    const grey = greyOfRaster(raster);
    images = regionCrops(regions, page, raster.width, raster.height).map((c) => {
      const pixels = new Uint8Array((c.x1 - c.x0) * (c.y1 - c.y0));
      for (let y = c.y0; y < c.y1; y++) pixels.set(grey.pixels.subarray(y * grey.width + c.x0, y * grey.width + c.x1), (y - c.y0) * (c.x1 - c.x0));
      return { crop: c, image: { width: c.x1 - c.x0, height: c.y1 - c.y0, pixels } };
    });
  } finally {
    releaseRaster(raster);
  }
  const lines: ReadTextItem[] = [];
  for (const { crop, image } of images) {
    const read = await reader.read(image, { dpi: scale * 72, signal });
    lines.push(...readPageTextItems(uncropped(read, crop.x0, crop.y0, full.width, full.height)));
  }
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
