/**
 * The one background reading of the open document: starting one cancels the one before, a new
 * load, a reset or closing the document cancels it, and its end clears the status line.
 */
import type { TextReader } from '../detect/ocr';
import { readsAtOnce } from '../detect/readerPool';
import type { PctBox, TextItem } from '../model/textTypes';
import { untilIdle } from './backgroundTurn';
import type { RedactionBox } from '../model/redactionBox';
import { endReading } from './readingOperations';
import type { StudioStore } from './store';
import type { DocumentInfo } from '../model/studioState';

let running: AbortController | null = null;

/** Cancels the reading in progress, if any. */
export function cancelTextReading(): void {
  running?.abort();
  running = null;
}

export function begin(store: StudioStore, doc: DocumentInfo): AbortController {
  cancelTextReading();
  const controller = new AbortController();
  running = controller;
  // Reset, or a load that replaces the document, ends the reading of this one.
  const unsubscribe = store.subscribe(() => {
    if (store.getState().doc !== doc) controller.abort();
  });
  controller.signal.addEventListener('abort', unsubscribe, { once: true });
  return controller;
}

export function finish(store: StudioStore, doc: DocumentInfo, controller: AbortController): void {
  // A reading that was replaced by another leaves the status line to its successor.
  if (running === controller) {
    running = null;
    store.setState((s) => endReading(s, doc));
  }
  controller.abort();
}

export const isAbort = (error: unknown) => (error as { name?: unknown } | null)?.name === 'AbortError';

export const overlapShare = (a: PctBox, b: PctBox): number => {
  const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  return w > 0 && h > 0 && a.w * a.h > 0 ? (w * h) / (a.w * a.h) : 0;
};

export const itemBox = (item: TextItem): PctBox => ({ x: item.leftPct, y: item.topPct, w: item.widthPct, h: item.heightPct });

/** Findings that a box of the page already covers are left out. */
export function newFindings(found: readonly RedactionBox[], own: readonly RedactionBox[]): RedactionBox[] {
  return found.filter((box) => !own.some((o) => o.page === box.page && overlapShare(box.bbox, o.bbox) > 0.5));
}


/** The reader with each read waiting while a load or burn runs; it takes as many reads at once as the reader. */
export function yieldingToBurns(reader: TextReader, store: StudioStore, signal: AbortSignal): TextReader & { readonly size: number } {
  return {
    size: readsAtOnce(reader),
    read: async (image, options) => {
      await untilIdle(store, signal);
      return reader.read(image, options);
    },
  };
}
