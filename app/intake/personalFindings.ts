/**
 * Names, postal addresses and dates of birth for the open document: a second pass over its pages
 * after the open, off the page's thread, adding its findings as each run of pages is done. The first
 * findings do not wait for it, and the document stays usable while it runs.
 */
import type { PersonalPageRequest } from '../detect/personalPages';
import type { TextItem } from '../model/textTypes';
import type { RedactionBox } from '../model/redactionBox';
import { untilIdle } from './backgroundTurn';
import type { PersonalAhead } from './personalAhead';
import { addFindings, setPagesToFindPeople } from './readingOperations';
import { findingStyle } from './studioOperations';
import type { StudioStore } from './store';
import type { DocumentInfo, PageModel } from '../model/studioState';

export type PersonalFinder = (request: PersonalPageRequest) => Promise<RedactionBox[][]>;

/** Pages per request: few enough that findings show early, enough that the worker is not asked per page. */
const PAGES_PER_REQUEST = 16;

const requestOf = (pages: readonly PageModel[], items: (page: PageModel) => readonly TextItem[], store: StudioStore): PersonalPageRequest => ({
  pages: pages.map((p) => ({ pageNumber: p.pageNumber, width: p.width, height: p.height, items: items(p) })),
  style: findingStyle(store.getState()),
});

/**
 * Looks for personal data on every page of the open PDF, until the document is closed or replaced.
 * Answers asked for during the open (`ahead`) are used where they were asked with the pages as they are now.
 */
export async function findDocumentPersonalData(store: StudioStore, doc: DocumentInfo, finder: PersonalFinder, ahead?: PersonalAhead): Promise<void> {
  const controller = new AbortController();
  const unsubscribe = store.subscribe(() => {
    if (store.getState().doc !== doc) controller.abort();
  });
  // Burn and Export know these pages are still to be looked over, from the open on.
  store.setState((s) => setPagesToFindPeople(s, doc, (s.sourcePdf?.pages ?? []).map((p) => p.pageNumber)));
  try {
    await untilIdle(store, controller.signal);
    const count = store.getState().sourcePdf?.pages.length ?? 0;
    for (let first = 0; first < count && !controller.signal.aborted; first += PAGES_PER_REQUEST) {
      // The pages as they are now: words read since the open make the boxes tighter.
      const pages = (store.getState().sourcePdf?.pages ?? []).slice(first, first + PAGES_PER_REQUEST);
      const found = (await ahead?.take(pages, findingStyle(store.getState()))) ?? (await finder(requestOf(pages, (p) => p.textItems, store)));
      for (let i = 0; i < pages.length && !controller.signal.aborted; i += 1) {
        const page = pages[i];
        if (found[i].length === 0 || !page.readWords) continue;
        // Without word boxes a name's box would cover its whole run of text: read the words first.
        try {
          const withWords = await page.readWords();
          found[i] = (await finder(requestOf([page], () => withWords, store)))[0];
        } catch (error) {
          console.warn('Word boxes could not be read, personal findings cover whole text runs:', error);
        }
      }
      if (controller.signal.aborted) return;
      const done = new Set(pages.map((p) => p.pageNumber));
      store.setState((s) => setPagesToFindPeople(addFindings(s, doc, found.flat()), doc, s.pagesToFindPeople.filter((n) => !done.has(n))));
    }
  } catch (error) {
    if (!controller.signal.aborted) console.warn('Looking for names and addresses failed:', error);
  } finally {
    // A pass that failed leaves nothing waiting: the pages it did not finish are as the rules left them.
    store.setState((s) => setPagesToFindPeople(s, doc, []));
    unsubscribe();
  }
}
