/**
 * Word boxes for the pages that opened without them: read one page at a time after the open, giving
 * way to loads and burns, so that find and redact boxes cover only the words on every page.
 */
import type { TextItem } from '../model/textTypes';
import { untilChecked, untilIdle, untilQuiet } from './backgroundTurn';
import type { StudioStore } from './store';
import type { DocumentInfo, LoadedPdf, StudioState } from '../model/studioState';

/**
 * The page's own items swapped for the same items with word boxes (text read from pixels since
 * stays as it is); the page no longer offers to read its words. Nothing changes when the
 * document is no longer the one whose words were read.
 */
export function addPageWords(
  state: StudioState,
  doc: DocumentInfo,
  pageNumber: number,
  own: readonly TextItem[],
  withWords: readonly TextItem[],
): StudioState {
  const source = state.sourcePdf;
  if (state.doc !== doc || !source) return state;
  const page = source.pages.find((p) => p.pageNumber === pageNumber);
  if (!page?.readWords) return state;
  const swapped = new Map(own.map((item, k) => [item, withWords[k] ?? item]));
  const { readWords: _done, ...rest } = page;
  const nextPage = { ...rest, textItems: page.textItems.map((item) => swapped.get(item) ?? item) };
  const nextSource: LoadedPdf = { ...source, pages: source.pages.map((p) => (p === page ? nextPage : p)) };
  return {
    ...state,
    sourcePdf: nextSource,
    openDocuments: state.openDocuments.map((d) => (d === source ? nextSource : d)),
    pdfPages: state.pdfPages === source.pages ? nextSource.pages : state.pdfPages,
  };
}

/**
 * Pages' words are handed to the studio together at most this often: each hand-over redraws the
 * studio, and one per page made the pass several times slower and held memory on long documents.
 */
export const WORDS_HANDOVER_MS = 250;

interface ReadWords {
  readonly pageNumber: number;
  readonly own: readonly TextItem[];
  readonly withWords: readonly TextItem[];
}

/** Reads the words of every page that offers to, until the document is closed or replaced. */
export async function readPageWords(
  store: StudioStore,
  doc: DocumentInfo,
  pdf: LoadedPdf,
  now: () => number = () => performance.now(),
): Promise<void> {
  const controller = new AbortController();
  const stop = () => store.getState().doc !== doc && controller.abort();
  const unsubscribe = store.subscribe(stop);
  let pending: ReadWords[] = [];
  let handedOver = now();
  const handOver = () => {
    const read = pending;
    pending = [];
    handedOver = now();
    if (read.length === 0) return;
    store.setState((s) => read.reduce((state, r) => addPageWords(state, doc, r.pageNumber, r.own, r.withWords), s));
  };
  try {
    if (pdf.pages.some((page) => page.readWords)) {
      await untilQuiet(store, controller.signal);
      // The checks for print that the text lacks share the page engine with this pass, and Burn waits for them.
      await untilChecked(store, controller.signal);
    }
    for (const page of pdf.pages) {
      if (!page.readWords) continue;
      // Words already read are not held back while a load or burn makes the pass wait.
      if (store.getState().isProcessing || now() - handedOver >= WORDS_HANDOVER_MS) handOver();
      await untilIdle(store, controller.signal);
      if (controller.signal.aborted) return;
      const own = page.textItems;
      let withWords: readonly TextItem[];
      try {
        withWords = await page.readWords();
      } catch (error) {
        if (controller.signal.aborted) return;
        console.warn('Word boxes could not be read, find and redact covers whole text runs:', error);
        continue;
      }
      pending.push({ pageNumber: page.pageNumber, own, withWords });
    }
    handOver();
  } finally {
    unsubscribe();
  }
}
