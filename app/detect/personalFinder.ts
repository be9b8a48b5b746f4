/**
 * Finds names, postal addresses and dates of birth on pages, in the detection worker where one can
 * run, else on this thread with the lexicon loaded on first use. Either way the result is the same.
 */
import type { RedactionBox } from '../model/redactionBox';
import { type WorkerReply, workerRequests } from '../model/workerRequests';
import { loadNameLexicon } from './nameLexicon';
import { type PersonalPageRequest, detectPersonalPages } from './personalPages';

interface Reply extends WorkerReply {
  readonly boxes?: RedactionBox[][];
}

const detection = workerRequests<Reply, RedactionBox[][]>({
  start: () => new Worker(new URL('./personalWorker.ts', import.meta.url), { type: 'module' }),
  valueOf: (reply) => reply.boxes,
  failed: 'Personal data pass failed',
  stopped: 'The personal data worker stopped',
});

/** Each page's personal findings, in the order of the request's pages. */
export async function findPersonalData(request: PersonalPageRequest): Promise<RedactionBox[][]> {
  if (detection.available()) {
    try {
      return await detection.ask({ request });
    } catch (error) {
      console.warn('Personal data worker failed, looking on the page:', error);
    }
  }
  return detectPersonalPages(request, await loadNameLexicon());
}

/** Each page's personal findings from the detection worker; fails where no worker can run, so the page's thread is never used. */
export function findPersonalDataOffThread(request: PersonalPageRequest): Promise<RedactionBox[][]> {
  return detection.ask({ request });
}
