/** Pure layout of the page view: page size in page units and the automatic fit zoom. */

export interface PageSize {
  readonly width: number;
  readonly height: number;
}

/** Shown before the first page size is known: an A4 page in points. */
export const INITIAL_PAGE_SIZE: PageSize = { width: 595, height: 842 };
/** A photo is laid out with its long side at most this many page units. */
export const PHOTO_LONG_SIDE_MAX = 1400;
const FALLBACK_PHOTO_SIZE: PageSize = { width: 800, height: 600 };

/** Layout size of a photo from whatever dimensions it reports. */
export function photoPageSize(photo: {
  readonly naturalWidth?: number;
  readonly naturalHeight?: number;
  readonly width?: number;
  readonly height?: number;
}): PageSize {
  const w = photo.naturalWidth || photo.width || FALLBACK_PHOTO_SIZE.width;
  const h = photo.naturalHeight || photo.height || FALLBACK_PHOTO_SIZE.height;
  const scale = Math.min(1, PHOTO_LONG_SIDE_MAX / Math.max(w, h));
  return { width: Math.round(w * scale), height: Math.round(h * scale) };
}

export function samePageSize(a: PageSize, b: PageSize): boolean {
  return a.width === b.width && a.height === b.height;
}

export const NARROW_WINDOW_PX = 640;
const MIN_ZOOM = 0.15;

/**
 * The zoom that fits the page into the view, never enlarging beyond 1; null when the view is too
 * small to measure against (a hidden or collapsed view must not drive the zoom to its floor).
 */
export function fitZoom(args: {
  readonly viewWidth: number;
  readonly viewHeight: number;
  readonly windowWidth: number;
  readonly page: PageSize;
}): number | null {
  const { viewWidth, viewHeight, windowWidth, page } = args;
  if (!(page.width > 0 && page.height > 0)) return null;
  const margin = windowWidth < NARROW_WINDOW_PX ? 24 : 80;
  const availableWidth = viewWidth - margin;
  const availableHeight = viewHeight - margin;
  if (!(availableWidth > 80 && availableHeight > 80)) return null;
  const fit = Math.min(1, availableWidth / page.width, availableHeight / page.height);
  return Math.round(Math.max(MIN_ZOOM, fit) * 100) / 100;
}

/** Cell side of the mosaic preview in screen pixels: the burn's default block at screen scale. */
export function mosaicCellPx(containerWidth: number, containerHeight: number): number {
  return Math.max(4, Math.max(containerWidth, containerHeight) / 100);
}
