/**
 * Which findings lie on text that never reaches the pixels: drawn in an invisible mode, outside
 * the crop box, clipped away, covered by what is painted after it, or in a hidden layer. The page
 * is drawn as the burn draws it and again from a copy of the file in which no text is painted;
 * where the two drawings agree pixel for pixel inside a finding's box, its text left no mark.
 * Such a finding is listed, not boxed: a black bar over blank paper would show where hidden text
 * was and how long it is, in an output it could never reach.
 */
import type { RedactionBox } from '../workspace/redactionBox';
import { FALLBACK_ENGINE, openPdfjsDocument, renderPdfjsPage } from './fallbackPdf';
import { releaseRaster } from './rasters';
import type { LoadedPdf, Raster } from './studioState';
import { textlessCopy } from './textlessCopy';

/** The burn's drawing scale: what is compared is what the output will hold. */
const DRAW_SCALE = 2;

export interface Pixels {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8ClampedArray;
}

/**
 * Whether any pixel inside the box (widened by a pixel, for anti-aliased edges) differs between
 * the two drawings. Any difference at all counts: a contrast stretch of the output would show it.
 */
export function boxReachesPixels(drawn: Pixels, textless: Pixels, bbox: RedactionBox['bbox']): boolean {
  if (drawn.width !== textless.width || drawn.height !== textless.height) return true;
  const { width, height } = drawn;
  const x0 = Math.max(0, Math.floor((bbox.x / 100) * width) - 1);
  const y0 = Math.max(0, Math.floor((bbox.y / 100) * height) - 1);
  const x1 = Math.min(width, Math.ceil(((bbox.x + bbox.w) / 100) * width) + 1);
  const y1 = Math.min(height, Math.ceil(((bbox.y + bbox.h) / 100) * height) + 1);
  for (let y = y0; y < y1; y++) {
    for (let i = (y * width + x0) * 4, end = (y * width + x1) * 4; i < end; i++) {
      if (drawn.data[i] !== textless.data[i]) return true;
    }
  }
  return false;
}

function pixelsOf(raster: Raster): Pixels {
  const context = raster.getContext('2d') as CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;
  return { width: raster.width, height: raster.height, data: context.getImageData(0, 0, raster.width, raster.height).data };
}

/**
 * The findings whose text leaves no mark on the page as burnt. Any failure gives none: every
 * finding then stays boxed, as it would be without the check.
 */
export async function unreachedFindings(source: Blob, pdf: LoadedPdf, boxes: readonly RedactionBox[]): Promise<RedactionBox[]> {
  // Rotated boxes are drawn by the user; detection gives upright ones.
  const checked = boxes.filter((box) => !box.bbox.rotation);
  if (pdf.engine !== FALLBACK_ENGINE || checked.length === 0) return [];
  let copy: Awaited<ReturnType<typeof openPdfjsDocument>> | null = null;
  try {
    copy = await openPdfjsDocument(await textlessCopy(new Uint8Array(await source.arrayBuffer())));
    if (copy.numPages !== pdf.numPages) return [];
    const unreached: RedactionBox[] = [];
    for (const page of pdf.pages) {
      const onPage = checked.filter((box) => box.page === page.pageNumber);
      if (onPage.length === 0) continue;
      const drawnRaster = await page.renderPage(DRAW_SCALE);
      const textlessRaster = await renderPdfjsPage(await copy.getPage(page.pageNumber), page.width, page.height, DRAW_SCALE);
      try {
        const drawn = pixelsOf(drawnRaster);
        const textless = pixelsOf(textlessRaster);
        unreached.push(...onPage.filter((box) => !boxReachesPixels(drawn, textless, box.bbox)));
      } finally {
        releaseRaster(drawnRaster);
        releaseRaster(textlessRaster);
      }
    }
    return unreached;
  } catch (error) {
    console.warn('Text visibility check failed, every finding stays boxed:', error);
    return [];
  } finally {
    copy?.destroy().catch(() => undefined);
  }
}
