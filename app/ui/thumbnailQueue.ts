/**
 * Page thumbnails, drawn one at a time and only when asked for (a thumbnail scrolled into view),
 * with a pause between drawings so that the page's own rendering and the user's input always come
 * first. Each drawing is a small render; the latest results are kept per page model, so a strip
 * scrolled back or shown again mostly draws nothing twice.
 */
import type { PageModel } from '../model/studioState';
import { releaseRaster } from '../intake/rasters';

/** The thumbnail's width in layout pixels; its raster is this times the screen's pixel ratio. */
export const THUMBNAIL_WIDTH = 88;
/** A pause between two drawings, so that a long document never holds the page's thread for long. */
const PAUSE_MS = 24;

/**
 * Thumbnails kept for a strip shown again or scrolled back to; older ones are let go, so that a
 * long document on a dense screen holds a few megabytes of them, not tens.
 */
export const THUMBNAILS_KEPT = 60;

interface Request {
  readonly page: PageModel;
  readonly resolve: (image: HTMLCanvasElement | null) => void;
}

export interface ThumbnailQueue {
  /** Resolves with the page's thumbnail, or null when the drawing failed or the request was withdrawn. */
  readonly request: (page: PageModel) => { readonly image: Promise<HTMLCanvasElement | null>; readonly withdraw: () => void };
  /** While held (a burn or a load runs), no drawing starts. */
  readonly setHeld: (held: boolean) => void;
  /** Withdraws every request and lets every kept thumbnail go; the strip is closing. */
  readonly dispose: () => void;
}

/** The thumbnail scale for a page: its width in points to the thumbnail's width in device pixels. */
export function thumbnailScale(pageWidth: number, pixelRatio: number): number {
  return (THUMBNAIL_WIDTH * Math.min(2, Math.max(1, pixelRatio))) / Math.max(1, pageWidth);
}

export function createThumbnailQueue(pixelRatio = () => window.devicePixelRatio || 1, kept = THUMBNAILS_KEPT): ThumbnailQueue {
  // In the order drawn or last given out; the first is let go first.
  const drawn = new Map<PageModel, HTMLCanvasElement>();
  const keep = (page: PageModel, image: HTMLCanvasElement) => {
    drawn.delete(page);
    drawn.set(page, image);
    for (const [old, oldImage] of drawn) {
      if (drawn.size <= kept) break;
      drawn.delete(old);
      releaseRaster(oldImage);
    }
  };
  // Last asked, first drawn: the thumbnails the user has just scrolled to come before those passed by.
  const waiting: Request[] = [];
  let busy = false;
  let held = false;

  const pump = () => {
    if (busy || held) return;
    const next = waiting.pop();
    if (!next) return;
    busy = true;
    void draw(next.page).then((image) => {
      next.resolve(image);
      setTimeout(() => {
        busy = false;
        pump();
      }, PAUSE_MS);
    });
  };

  const draw = async (page: PageModel): Promise<HTMLCanvasElement | null> => {
    const known = drawn.get(page);
    if (known) return known;
    try {
      const raster = await page.renderPage(thumbnailScale(page.width, pixelRatio()));
      const image = document.createElement('canvas');
      image.width = raster.width;
      image.height = raster.height;
      image.getContext('2d')?.drawImage(raster, 0, 0);
      releaseRaster(raster);
      keep(page, image);
      return image;
    } catch (error) {
      console.warn('Page thumbnail failed:', error);
      return null;
    }
  };

  return {
    request: (page) => {
      const known = drawn.get(page);
      if (known) {
        keep(page, known);
        return { image: Promise.resolve(known), withdraw: () => undefined };
      }
      let entry: Request | undefined;
      const image = new Promise<HTMLCanvasElement | null>((resolve) => {
        entry = { page, resolve };
        waiting.push(entry);
      });
      pump();
      return {
        image,
        withdraw: () => {
          const at = entry ? waiting.indexOf(entry) : -1;
          if (at >= 0) {
            waiting.splice(at, 1);
            entry?.resolve(null);
          }
        },
      };
    },
    setHeld: (value) => {
      held = value;
      pump();
    },
    dispose: () => {
      for (const request of waiting.splice(0)) request.resolve(null);
      for (const image of drawn.values()) releaseRaster(image);
      drawn.clear();
    },
  };
}
