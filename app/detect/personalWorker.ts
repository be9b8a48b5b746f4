/** Worker that looks for names, addresses and dates of birth, so the lexicon and the pass stay off the page thread. */
import { loadNameLexicon } from './nameLexicon';
import { type PersonalPageRequest, detectPersonalPages } from './personalPages';

interface WorkerScope {
  onmessage: ((event: MessageEvent<{ id: number; request: PersonalPageRequest }>) => void) | null;
  postMessage(message: unknown): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = async (event) => {
  const { id, request } = event.data;
  try {
    scope.postMessage({ id, boxes: detectPersonalPages(request, await loadNameLexicon()) });
  } catch (error) {
    scope.postMessage({ id, error: String(error) });
  }
};
