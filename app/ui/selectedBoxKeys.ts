/** The selected box moved by an arrow key from anywhere in the window, as a focused box moves itself. */
import type { BBox } from '../model/redactionBox';
import type { StudioState } from '../model/studioState';
import { boxKeyAction, pagePixelOf } from '../workspace/boxKeys';
import { photoPageSize } from '../workspace/pageLayout';
import type { KeyPress } from './keyShortcuts';

/** The size of a page in its own pixels: points for a PDF page, the shown photo's pixels. */
function pageSizeOf(state: StudioState, page: number): { width: number; height: number } | null {
  if (state.doc?.type === 'image') return state.photoImageElement ? photoPageSize(state.photoImageElement) : null;
  const model = state.sourcePdf?.pages[page - 1];
  return model ? { width: model.width, height: model.height } : null;
}

/** Where the box goes for this press, or null when the key does not move it (a dismissed box stays put). */
export function movedByKey(state: StudioState, id: string, press: KeyPress): BBox | null {
  const box = state.boxes.find((b) => b.id === id);
  if (!box) return null;
  const action = boxKeyAction(box.bbox, box.active, { ...press, altKey: press.altKey ?? false }, pagePixelOf(pageSizeOf(state, box.page)));
  return action && (action.kind === 'move' || action.kind === 'resize') ? action.bbox : null;
}
