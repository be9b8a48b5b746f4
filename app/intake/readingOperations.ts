/**
 * Studio operations for text read from pixels: a read page's text and findings join the open
 * document, and the reading's progress line. Plain functions, no browser needed.
 */
import type { TextItem } from '../model/textTypes';
import type { RedactionBox } from '../model/redactionBox';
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

/** Ends the reading's status for the document, whatever is left. */
export function endReading(state: StudioState, doc: DocumentInfo): StudioState {
  return setReadingStatus(state, doc, '', []);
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

/** Findings read from a photo join its boxes, as a page's do. */
export const addReadPhotoFindings = addFindings;

function withFindings(state: StudioState, boxes: readonly RedactionBox[]): Partial<StudioState> {
  if (boxes.length === 0) return {};
  const next = [...state.boxes, ...boxes];
  return {
    boxes: next,
    // Findings are no work of the user's: boxes that were all kept stay so with the findings added.
    ...(state.savedBoxes === state.boxes ? { savedBoxes: next } : {}),
    undoStack: state.undoStack.map((snapshot) => [...snapshot, ...boxes]),
    redoStack: state.redoStack.map((snapshot) => [...snapshot, ...boxes]),
    isBurned: false,
  };
}
