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
  // Read field by field: a keyboard event keeps its keys on its prototype, where a spread finds nothing.
  const keys = { key: press.key, shiftKey: press.shiftKey, altKey: press.altKey ?? false, ctrlKey: press.ctrlKey, metaKey: press.metaKey };
  const action = boxKeyAction(box.bbox, box.active, keys, pagePixelOf(pageSizeOf(state, box.page)));
  return action && (action.kind === 'move' || action.kind === 'resize') ? action.bbox : null;
}
