/** Worker that runs find as the reader sees it over a long document's text, kept here between searches. */
import { type ReadablePage, type ReaderSearchOptions, searchAsRead } from './readerSearch';

type Request =
  | { readonly id: number; readonly kind: 'pages'; readonly key: number; readonly pages: readonly ReadablePage[] }
  | { readonly id: number; readonly kind: 'search'; readonly key: number; readonly phrase: string; readonly options: ReaderSearchOptions };

interface WorkerScope {
  onmessage: ((event: MessageEvent<Request>) => void) | null;
  postMessage(message: unknown): void;
}

const scope = self as unknown as WorkerScope;
// One document at a time: the pages of the last one sent.
let held: { key: number; pages: readonly ReadablePage[] } | null = null;

scope.onmessage = (event) => {
  const request = event.data;
  try {
    if (request.kind === 'pages') {
      held = { key: request.key, pages: request.pages };
      scope.postMessage({ id: request.id, matches: [] });
    } else if (held?.key !== request.key) {
      scope.postMessage({ id: request.id, error: 'The document is not held' });
    } else {
      scope.postMessage({ id: request.id, matches: searchAsRead(held.pages, request.phrase, request.options) });
    }
  } catch (error) {
    scope.postMessage({ id: request.id, error: String(error) });
  }
};
