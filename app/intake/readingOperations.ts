/**
 * Studio operations for text read from pixels: a read page's text and findings join the open
 * document, and the reading's progress line. Plain functions, no browser needed.
 */
import type { TextItem } from '../model/textTypes';
import type { RedactionBox } from '../model/redactionBox';
import type { StudioStore } from './store';
import type { DocumentInfo, LoadedPdf, PageModel, StudioState } from '../model/studioState';

export const readingProgressText = (page: number, pageCount: number): string =>
  `Reading scanned page ${page} of ${pageCount}\u2026`;
export const PHOTO_READING_TEXT = 'Reading text in photo\u2026';

/** Sets the reading's status line and the pages still to read; nothing changes when both are as they were. */
export function setReadingStatus(state: StudioState, doc: DocumentInfo, text: string, pages: readonly number[]): StudioState {
  if (state.doc !== doc) return state;
  const samePages = state.pagesToRead.length === pages.length && state.pagesToRead.every((p, i) => p === pages[i]);
  if (state.readingText === text && samePages) return state;
  return { ...state, readingText: text, pagesToRead: samePages ? state.pagesToRead : [...pages] };
}

/** Sets the pages the reading has not finished with; nothing changes when they are as they were. */
export function setPagesToCheck(state: StudioState, doc: DocumentInfo, pages: readonly number[]): StudioState {
  if (state.doc !== doc) return state;
  const same = state.pagesToCheck.length === pages.length && state.pagesToCheck.every((p, i) => p === pages[i]);
  return same ? state : { ...state, pagesToCheck: [...pages] };
}

/** Adds a note to the sidebar's reading notes of the document, once. */
export function addReadingNote(state: StudioState, doc: DocumentInfo, note: string): StudioState {
  if (state.doc !== doc || state.readingNotes.includes(note)) return state;
  return { ...state, readingNotes: [...state.readingNotes, note] };
}

/** Takes a note off the sidebar's reading notes of the document. */
export function removeReadingNote(state: StudioState, doc: DocumentInfo, note: string): StudioState {
  if (state.doc !== doc || !state.readingNotes.includes(note)) return state;
  return { ...state, readingNotes: state.readingNotes.filter((n) => n !== note) };
}

/** Ends the reading's status for the document, whatever is left. */
export function endReading(state: StudioState, doc: DocumentInfo): StudioState {
  return setPagesToCheck(setReadingStatus(state, doc, '', []), doc, []);
}

/** Sets the pages the personal pass has not looked over yet; nothing changes when they are as they were. */
export function setPagesToFindPeople(state: StudioState, doc: DocumentInfo, pages: readonly number[]): StudioState {
  if (state.doc !== doc) return state;
  const same = state.pagesToFindPeople.length === pages.length && state.pagesToFindPeople.every((p, i) => p === pages[i]);
  return same ? state : { ...state, pagesToFindPeople: [...pages] };
}

/** True while the background reading or the personal pass may still add findings to the open document. */
export const isStillReading = (state: StudioState): boolean =>
  state.doc !== null && (state.pagesToCheck.length > 0 || state.pagesToFindPeople.length > 0);

/**
 * Pages on which nothing was checked automatically, in order: those the reading has not finished
 * with, and those whose text could not be read or placed.
 */
export function pagesNotChecked(state: StudioState): number[] {
  if (!state.doc) return [];
  const unread = (state.sourcePdf?.pages ?? []).filter((p) => p.textLayer).map((p) => p.pageNumber);
  return [...new Set([...state.pagesToCheck, ...state.pagesToFindPeople, ...unread])].sort((a, b) => a - b);
}

/** What Burn and Export say while the reading runs; empty when nothing is being read. */
export function stillReadingText(state: StudioState): string {
  if (!isStillReading(state) || !state.doc) return '';
  const consequence = 'the result would miss what is still being read';
  if (state.doc.type === 'image') return `Reading the text in this photo \u2014 ${consequence}`;
  if (state.pagesToCheck.length === 0) {
    return `Looking for names and addresses on page ${state.pagesToFindPeople[0]} of ${state.doc.totalPages} \u2014 ${consequence}`;
  }
  const page = state.pagesToCheck[0];
  // A page known to need reading is read; the others are still being looked over for print their text lacks.
  const verb = state.pagesToRead.includes(page) ? 'Reading' : 'Checking';
  return `${verb} page ${page} of ${state.doc.totalPages} \u2014 ${consequence}`;
}

/**
 * Resolves true once the reading of the open document has finished, or false when the document
 * is closed or replaced first.
 */
export function whenReadingEnds(store: StudioStore): Promise<boolean> {
  const doc = store.getState().doc;
  return new Promise((resolve) => {
    const check = (): boolean => {
      const state = store.getState();
      if (state.doc !== doc || !doc) return settle(false);
      if (!isStillReading(state)) return settle(true);
      return false;
    };
    let unsubscribe: (() => void) | null = null;
    const settle = (outcome: boolean): boolean => {
      unsubscribe?.();
      resolve(outcome);
      return true;
    };
    if (!check()) unsubscribe = store.subscribe(() => void check());
  });
}

function withPage(pdf: LoadedPdf, page: PageModel): LoadedPdf {
  return { ...pdf, pages: pdf.pages.map((p) => (p.pageNumber === page.pageNumber ? page : p)) };
}

/**
 * A page's read text joins its text items (so find and redact see it) and its findings join the
 * studio's boxes. Findings are what the document holds, not an edit: they join every snapshot of
 * the history too, so an undo never takes them away. Nothing happens when the document is no
 * longer the one that was read.
 */
export function addReadPage(
  state: StudioState,
  doc: DocumentInfo,
  pageNumber: number,
  items: readonly TextItem[],
  boxes: readonly RedactionBox[],
): StudioState {
  const source = state.sourcePdf;
  if (state.doc !== doc || !source || (items.length === 0 && boxes.length === 0)) return state;
  const page = source.pages.find((p) => p.pageNumber === pageNumber);
  if (!page) return state;
  // Read text is text the page now has: the notice that nothing on it was checked no longer holds.
  const { textLayer, ...rest } = page;
  const nextPage: PageModel = {
    ...rest,
    ...(items.length === 0 && textLayer ? { textLayer } : {}),
    textItems: [...page.textItems, ...items],
    detectedBoxes: [...page.detectedBoxes, ...boxes],
  };
  const nextSource = withPage(source, nextPage);
  const showsSource = state.pdfPages === source.pages;
  return {
    ...state,
    sourcePdf: nextSource,
    openDocuments: state.openDocuments.map((d) => (d === source ? nextSource : d)),
    pdfPages: showsSource ? nextSource.pages : state.pdfPages,
    ...withFindings(state, boxes),
  };
}

/** Findings made after the open (read from a photo, or by a later pass over the pages) join the boxes as a page's do. */
export function addFindings(state: StudioState, doc: DocumentInfo, boxes: readonly RedactionBox[]): StudioState {
  if (state.doc !== doc || boxes.length === 0) return state;
  return { ...state, ...withFindings(state, boxes) };
}

/**
 * The list with the findings put in page order: each after the last box of its page or an earlier
 * one. Pages read at once finish in any order; the list comes out the same whichever ends first.
 */
export function inPageOrder(list: readonly RedactionBox[], found: readonly RedactionBox[]): RedactionBox[] {
  const out = [...list];
  for (const box of found) {
    let at = out.length;
    while (at > 0 && (out[at - 1] as RedactionBox).page > box.page) at -= 1;
    out.splice(at, 0, box);
  }
  return out;
}

function withFindings(state: StudioState, boxes: readonly RedactionBox[]): Partial<StudioState> {
  if (boxes.length === 0) return {};
  const next = inPageOrder(state.boxes, boxes);
  return {
    boxes: next,
    // Findings are no work of the user's: boxes that were all kept stay so with the findings added.
    ...(state.savedBoxes === state.boxes ? { savedBoxes: next } : {}),
    undoStack: state.undoStack.map((snapshot) => inPageOrder(snapshot, boxes)),
    redoStack: state.redoStack.map((snapshot) => inPageOrder(snapshot, boxes)),
    isBurned: false,
  };
}
