/**
 * What the canvas shows. After a burn the studio keeps the burnt pages or photo, but as soon as an
 * edit makes that output stale the canvas must go back to the source, so that the boxes are drawn
 * over what the next burn will read and no stale blur or black hides a face or a line.
 */
import type { DecodedImage, PageModel, StudioState } from '../model/studioState';

type ShownInputs = Pick<StudioState, 'isBurned' | 'pdfPages' | 'sourcePdf' | 'photoImageElement' | 'sourcePhoto'>;

/** The PDF pages on screen: the burnt output's while it is current, the source's otherwise. */
export function shownPdfPages(state: ShownInputs): readonly PageModel[] {
  if (state.isBurned || !state.sourcePdf) return state.pdfPages;
  return state.sourcePdf.pages;
}

/** The photo on screen: the burnt photo while it is current, the upright source otherwise. */
export function shownPhoto(state: ShownInputs): DecodedImage | null {
  if (state.isBurned || !state.sourcePhoto) return state.photoImageElement;
  return state.sourcePhoto;
}
