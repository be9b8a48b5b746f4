/**
 * Finds names, postal addresses and dates of birth on pages, in the detection worker where one can
 * run, else on this thread with the lexicon loaded on first use. Either way the result is the same.
 */
import type { RedactionBox } from '../model/redactionBox';
import { loadNameLexicon } from './nameLexicon';
import { type PersonalPageRequest, detectPersonalPages } from './personalPages';

interface Reply {
  readonly id: number;
  readonly boxes?: RedactionBox[][];
  readonly error?: string;
}

const pending = new Map<number, { resolve: (boxes: RedactionBox[][]) => void; reject: (error: Error) => void }>();
let nextId = 1;
let worker: Worker | null | undefined;

function stopWorker(reason: string): void {
  worker?.terminate();
  worker = null;
  const requests = [...pending.values()];
  pending.clear();
  for (const request of requests) request.reject(new Error(reason));
}

/** The detection worker, started on first use; null where none can be had. */
function personalWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    worker = typeof Worker === 'function' ? new Worker(new URL('./personalWorker.ts', import.meta.url), { type: 'module' }) : null;
  } catch {
    worker = null;
  }
  if (worker) {
    worker.onmessage = (event: MessageEvent<Reply>) => {
      const request = pending.get(event.data.id);
      pending.delete(event.data.id);
      if (event.data.boxes) request?.resolve(event.data.boxes);
      else request?.reject(new Error(event.data.error ?? 'Personal data pass failed'));
    };
    worker.onerror = () => stopWorker('The personal data worker stopped');
  }
  return worker;
}

/** Each page's personal findings, in the order of the request's pages. */
export async function findPersonalData(request: PersonalPageRequest): Promise<RedactionBox[][]> {
  const off = personalWorker();
  if (off) {
    try {
      return await new Promise<RedactionBox[][]>((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        off.postMessage({ id, request });
      });
    } catch (error) {
      console.warn('Personal data worker failed, looking on the page:', error);
    }
  }
  return detectPersonalPages(request, await loadNameLexicon());
}
