/**
 * Find-and-redact boxes over text the studio read from a page's pixels grow to the ink they touch,
 * as the reading's own findings do: a reader's word boxes hug the letters it recognised, and a
 * blurred stroke or a serif can stick out of them and stay legible after the burn. Boxes over a
 * page's own text layer are left as they are.
 */
import { isReadTextItem } from '../detect/ocr';
import { growBoxesToInk } from '../detect/strokeCover';
import { greyOfRaster } from '../intake/greyPixels';
import { releaseRaster } from '../intake/rasters';
import { fitRenderScale } from '../intake/renderScale';
import type { StudioStore } from '../intake/store';
import type { BBox, RedactionBox } from '../model/redactionBox';
import type { PageModel } from '../model/studioState';

/** The resolution the page is drawn at to follow the ink: fine enough for small print, quick to draw. */
const GROW_DPI = 200;

const overlaps = (a: BBox, b: { leftPct: number; topPct: number; widthPct: number; heightPct: number }) =>
  a.x < b.leftPct + b.widthPct && b.leftPct < a.x + a.w && a.y < b.topPct + b.heightPct && b.topPct < a.y + a.h;

/** Whether a box lies over text the page gained by reading its pixels. */
export function liesOnReadText(page: PageModel, box: RedactionBox): boolean {
  return !box.bbox.rotation && page.textItems.some((item) => isReadTextItem(item) && overlaps(box.bbox, item));
}

let settled: Promise<void> = Promise.resolve();

/** Resolves once every growth begun so far has ended: a burn waits for it. */
export function readTextGrowthSettled(): Promise<void> {
  return settled;
}

/**
 * Grows the boxes with these ids that lie on read text, page by page; a box the user moved or
 * resized in the meantime, or one of a document no longer open, keeps what the user made of it.
 */
export function growBoxesOnReadText(store: StudioStore, ids: readonly string[]): Promise<void> {
  const run = async () => {
    const { sourcePdf, boxes } = store.getState();
    if (!sourcePdf || ids.length === 0) return;
    const wanted = new Set(ids);
    for (const page of sourcePdf.pages) {
      const onPage = boxes.filter((b) => wanted.has(b.id) && b.page === page.pageNumber && liesOnReadText(page, b));
      if (onPage.length === 0) continue;
      const raster = await page.renderPage(fitRenderScale(page.width, page.height, GROW_DPI / 72));
      let grown: RedactionBox[];
      try {
        grown = growBoxesToInk(onPage, greyOfRaster(raster));
      } finally {
        releaseRaster(raster);
      }
      const before = new Map(onPage.map((b) => [b.id, b.bbox]));
      const after = new Map(grown.map((b) => [b.id, b.bbox]));
      store.setState((s) =>
        s.sourcePdf !== sourcePdf ? s : { ...s, boxes: s.boxes.map((b) => (after.has(b.id) && b.bbox === before.get(b.id) ? { ...b, bbox: after.get(b.id)! } : b)) },
      );
    }
  };
  const next = settled.then(run).catch((error: unknown) => console.warn('Growing search boxes to the ink failed:', error));
  settled = next;
  return next;
}
