/**
 * Which findings lie on text that never reaches the pixels: drawn in an invisible mode, outside
 * the crop box, clipped away, covered by what is painted after it, or in a hidden layer. The page
 * is drawn as the burn draws it and again from a copy of the file in which no text is painted;
 * where the two drawings agree pixel for pixel inside a finding's box, its text left no mark.
 * Such a finding is listed, not boxed: a black bar over blank paper would show where hidden text
 * was and how long it is, in an output it could never reach.
 */
import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import type { RedactionBox } from '../model/redactionBox';
import { FALLBACK_ENGINE, openPdfjsDocument } from './fallbackPdf';
import { createRaster, releaseRaster } from './rasters';
import { fitRenderScale } from './renderScale';
import type { LoadedPdf } from '../model/studioState';
import { textlessCopy } from './textlessCopy';

/** The burn's drawing scale: what is compared is what the output will hold. */
const DRAW_SCALE = 2;

/** A pixel rectangle of a page drawn at the burn's scale; `right` and `bottom` excluded. */
export interface PixelRect {
  readonly left: number;
  readonly top: number;
  readonly right: number;
  readonly bottom: number;
}

/** RGBA pixels of one rectangle of a page. */
export interface RegionPixels {
  readonly rect: PixelRect;
  readonly data: Uint8ClampedArray;
}

/** The box's pixels on a page of the given pixel size, widened by a pixel for anti-aliased edges. */
export function boxRect(bbox: RedactionBox['bbox'], width: number, height: number): PixelRect {
  return {
    left: Math.max(0, Math.floor((bbox.x / 100) * width) - 1),
    top: Math.max(0, Math.floor((bbox.y / 100) * height) - 1),
    right: Math.min(width, Math.ceil(((bbox.x + bbox.w) / 100) * width) + 1),
    bottom: Math.min(height, Math.ceil(((bbox.y + bbox.h) / 100) * height) + 1),
  };
}

function union(rects: readonly PixelRect[]): PixelRect {
  return {
    left: Math.min(...rects.map((r) => r.left)),
    top: Math.min(...rects.map((r) => r.top)),
    right: Math.max(...rects.map((r) => r.right)),
    bottom: Math.max(...rects.map((r) => r.bottom)),
  };
}

/**
 * Whether any pixel inside the rectangle differs between the two drawings of the same region.
 * Any difference at all counts: a contrast stretch of the output would show it.
 */
export function reachesPixels(drawn: RegionPixels, textless: RegionPixels, rect: PixelRect): boolean {
  const region = drawn.rect;
  const width = region.right - region.left;
  for (let y = rect.top; y < rect.bottom; y++) {
    const row = (y - region.top) * width;
    for (let i = (row + rect.left - region.left) * 4, end = (row + rect.right - region.left) * 4; i < end; i++) {
      if (drawn.data[i] !== textless.data[i]) return true;
    }
  }
  return false;
}

/** Draws only the region of the page, as the burn would draw it (white paper, annotations shown). */
async function drawRegion(page: PDFPageProxy, scale: number, rect: PixelRect): Promise<RegionPixels> {
  const { raster, context } = createRaster(rect.right - rect.left, rect.bottom - rect.top);
  try {
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, raster.width, raster.height);
    await page.render({
      canvasContext: context as CanvasRenderingContext2D,
      viewport: page.getViewport({ scale }),
      transform: [1, 0, 0, 1, -rect.left, -rect.top],
    }).promise;
    return { rect, data: context.getImageData(0, 0, raster.width, raster.height).data };
  } finally {
    page.cleanup();
    releaseRaster(raster);
  }
}

/**
 * The findings whose text leaves no mark on the page as burnt. Any failure gives none: every
 * finding then stays boxed, as it would be without the check.
 */
export async function unreachedFindings(source: Blob, pdf: LoadedPdf, boxes: readonly RedactionBox[]): Promise<RedactionBox[]> {
  // Rotated boxes are drawn by the user; detection gives upright ones.
  const checked = boxes.filter((box) => !box.bbox.rotation);
  if (pdf.engine !== FALLBACK_ENGINE || checked.length === 0) return [];
  const opened: PDFDocumentProxy[] = [];
  try {
    const bytes = new Uint8Array(await source.arrayBuffer());
    // The source is opened afresh so both drawings come from the same engine with the same settings.
    opened.push(await openPdfjsDocument(bytes), await openPdfjsDocument(await textlessCopy(bytes)));
    const [drawnDoc, textlessDoc] = opened;
    if (drawnDoc.numPages !== pdf.numPages || textlessDoc.numPages !== pdf.numPages) return [];
    const unreached: RedactionBox[] = [];
    for (const page of pdf.pages) {
      const onPage = checked.filter((box) => box.page === page.pageNumber);
      if (onPage.length === 0) continue;
      const scale = fitRenderScale(page.width, page.height, DRAW_SCALE);
      const [width, height] = [Math.round(page.width * scale), Math.round(page.height * scale)];
      const rects = onPage.map((box) => boxRect(box.bbox, width, height));
      const region = union(rects);
      if (region.right <= region.left || region.bottom <= region.top) {
        // Every box lies off the drawn page: nothing of it can reach the output.
        unreached.push(...onPage);
        continue;
      }
      const [drawn, textless] = await Promise.all([
        drawRegion(await drawnDoc.getPage(page.pageNumber), scale, region),
        drawRegion(await textlessDoc.getPage(page.pageNumber), scale, region),
      ]);
      unreached.push(...onPage.filter((_, i) => !reachesPixels(drawn, textless, rects[i])));
    }
    return unreached;
  } catch (error) {
    console.warn('Text visibility check failed, every finding stays boxed:', error);
    return [];
  } finally {
    for (const doc of opened) doc.destroy().catch(() => undefined);
  }
}
