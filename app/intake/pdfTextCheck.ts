/** Page text for a native document that offers none: taken from the fallback engine where page shapes agree. */
import type { TextItem } from '../model/textTypes';
import { openPdfjsDocument, readPdfjsPageText } from './fallbackPdf';

export interface PageShape {
  readonly width: number;
  readonly height: number;
}

/** Largest relative difference of width/height ratios at which both engines see the same page. */
export const SHAPE_TOLERANCE = 0.02;
// Ratios come out of floating-point division, so "exactly 2 %" may land a hair above 0.02.
const SHAPE_SLACK = 1e-9;

/** True when the two aspect ratios are finite and differ by at most 2 % of the native one. */
export function shapesAgree(fallback: PageShape, native: PageShape): boolean {
  const a = fallback.width / fallback.height;
  const b = native.width / native.height;
  if (!Number.isFinite(a) || !Number.isFinite(b)) return false;
  return Math.abs(a - b) / b <= SHAPE_TOLERANCE + SHAPE_SLACK;
}

/** One list of items per native page; every list is empty when the fallback engine cannot help. */
export async function checkNativeText(
  file: Blob,
  nativePages: readonly PageShape[],
): Promise<(readonly TextItem[])[]> {
  try {
    const doc = await openPdfjsDocument(new Uint8Array(await file.arrayBuffer()));
    try {
      const out: (readonly TextItem[])[] = [];
      for (let i = 0; i < nativePages.length; i += 1) {
        if (i >= doc.numPages) {
          out.push([]);
          continue;
        }
        const text = await readPdfjsPageText(await doc.getPage(i + 1));
        if (shapesAgree(text, nativePages[i])) {
          out.push(text.items);
        } else {
          console.warn(`Page ${i + 1}: engines disagree on page shape, skipping detection`);
          out.push([]);
        }
      }
      return out;
    } finally {
      await Promise.resolve(doc.destroy()).catch(() => undefined);
    }
  } catch (error) {
    console.warn('pdf.js text extraction failed, no auto-detection:', error);
    return nativePages.map(() => []);
  }
}
