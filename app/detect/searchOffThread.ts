/**
 * Find as the reader sees it, off the page's thread for long documents, so that typing keeps up:
 * the document's text goes to the search worker once, each search after it is a short message.
 * Short documents, and windows without workers, are searched here; the matches are the same.
 */
import type { TextItem } from '../model/textTypes';
import { type WorkerReply, workerRequests } from '../model/workerRequests';
import { type ReadablePage, type ReaderMatch, type ReaderSearchOptions, searchAsRead } from './readerSearch';

/** Above this many characters of text a document is searched in the worker. */
export const OFF_THREAD_CHARS = 60_000;

interface Reply extends WorkerReply {
  readonly matches?: ReaderMatch[];
}

// Which page lists the worker holds: the key it knows them by. Only the last one is held there.
const keys = new WeakMap<readonly ReadablePage[], number>();
let nextKey = 1;
let heldKey = 0;

const search = workerRequests<Reply, ReaderMatch[]>({
  start: () => new Worker(new URL('./searchWorker.ts', import.meta.url), { type: 'module' }),
  valueOf: (reply) => reply.matches,
  failed: 'Search failed',
  stopped: 'The search worker stopped',
  onStop: () => {
    heldKey = 0;
  },
});

const lengths = new WeakMap<object, number>();

/** The characters of text a document holds, counted once per page list. */
export function textLength(pages: readonly { readonly textItems: readonly TextItem[] }[]): number {
  const known = lengths.get(pages);
  if (known !== undefined) return known;
  let n = 0;
  for (const page of pages) for (const item of page.textItems) n += item.str.length;
  lengths.set(pages, n);
  return n;
}

/** Only what the search reads is sent: a page model also holds functions, which cannot be. */
const plainPages = (pages: readonly ReadablePage[]): ReadablePage[] =>
  pages.map((p) => ({ pageNumber: p.pageNumber, width: p.width, height: p.height, textItems: p.textItems }));

/** Every occurrence of the phrase, as `searchAsRead` gives them. */
export async function searchPagesAsRead(
  pages: readonly ReadablePage[],
  phrase: string,
  options: ReaderSearchOptions = {},
): Promise<ReaderMatch[]> {
  if (textLength(pages) > OFF_THREAD_CHARS && search.available()) {
    try {
      let key = keys.get(pages);
      if (key === undefined) {
        key = nextKey++;
        keys.set(pages, key);
      }
      if (heldKey !== key) {
        await search.ask({ kind: 'pages', key, pages: plainPages(pages) });
        heldKey = key;
      }
      return await search.ask({ kind: 'search', key, phrase, options });
    } catch (error) {
      console.warn('Search worker failed, searching on the page:', error);
      heldKey = 0;
    }
  }
  return searchAsRead(pages, phrase, options);
}
