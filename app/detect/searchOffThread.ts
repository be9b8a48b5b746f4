/**
 * Find as the reader sees it, off the page's thread for long documents, so that typing keeps up:
 * the document's text goes to the search worker once, each search after it is a short message.
 * Short documents, and windows without workers, are searched here; the matches are the same.
 */
import type { TextItem } from '../model/textTypes';
import { type ReadablePage, type ReaderMatch, type ReaderSearchOptions, searchAsRead } from './readerSearch';

/** Above this many characters of text a document is searched in the worker. */
export const OFF_THREAD_CHARS = 60_000;

interface Reply {
  readonly id: number;
  readonly matches?: ReaderMatch[];
  readonly error?: string;
}

const pending = new Map<number, { resolve: (matches: ReaderMatch[]) => void; reject: (error: Error) => void }>();
let nextId = 1;
let worker: Worker | null | undefined;
// Which page lists the worker holds: the key it knows them by. Only the last one is held there.
const keys = new WeakMap<readonly ReadablePage[], number>();
let nextKey = 1;
let heldKey = 0;

function stopWorker(reason: string): void {
  worker?.terminate();
  worker = null;
  heldKey = 0;
  const requests = [...pending.values()];
  pending.clear();
  for (const request of requests) request.reject(new Error(reason));
}

function searchWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    worker = typeof Worker === 'function' ? new Worker(new URL('./searchWorker.ts', import.meta.url), { type: 'module' }) : null;
  } catch {
    worker = null;
  }
  if (worker) {
    worker.onmessage = (event: MessageEvent<Reply>) => {
      const request = pending.get(event.data.id);
      pending.delete(event.data.id);
      if (event.data.matches) request?.resolve(event.data.matches);
      else request?.reject(new Error(event.data.error ?? 'Search failed'));
    };
    worker.onerror = () => stopWorker('The search worker stopped');
  }
  return worker;
}

function ask(off: Worker, message: Record<string, unknown>): Promise<ReaderMatch[]> {
  return new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    off.postMessage({ id, ...message });
  });
}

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
  const off = textLength(pages) > OFF_THREAD_CHARS ? searchWorker() : null;
  if (off) {
    try {
      let key = keys.get(pages);
      if (key === undefined) {
        key = nextKey++;
        keys.set(pages, key);
      }
      if (heldKey !== key) {
        await ask(off, { kind: 'pages', key, pages: plainPages(pages) });
        heldKey = key;
      }
      return await ask(off, { kind: 'search', key, phrase, options });
    } catch (error) {
      console.warn('Search worker failed, searching on the page:', error);
      heldKey = 0;
    }
  }
  return searchAsRead(pages, phrase, options);
}
