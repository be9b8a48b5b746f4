/**
 * A page's detection in the page worker where one can run, else on this thread: the open's thread
 * then only reads pages and places glyphs while the worker detects the pages before. Either way the
 * findings are those of `detectPage`.
 */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import type { TextItem } from '../model/textTypes';
import { type WorkerReply, workerRequests } from '../model/workerRequests';
import { detectPageBoxes } from './detectPageBoxes';
import { type PageGeometry, detectPage } from './pagePass';

interface Reply extends WorkerReply {
  readonly boxes?: RedactionBox[];
}

const detection = workerRequests<Reply, RedactionBox[]>({
  start: () => new Worker(new URL('./pageWorker.ts', import.meta.url), { type: 'module' }),
  valueOf: (reply) => reply.boxes,
  failed: 'Page detection failed',
  stopped: 'The page detection worker stopped',
});

/** Starts the page worker ahead of need, as the first open would otherwise wait for it. */
export function warmPageDetection(): void {
  detection.available();
}

/** What `detectPage` finds on the page. */
export async function detectPageOffThread(items: readonly TextItem[], page: PageGeometry, style: BoxStyle): Promise<RedactionBox[]> {
  if (detection.available()) {
    try {
      return await detection.ask({ items, page: { pageNumber: page.pageNumber, width: page.width, height: page.height }, style });
    } catch (error) {
      console.warn('Page detection worker failed, detecting on the page:', error);
    }
  }
  return detectPage(items, page, style);
}

/**
 * Whether `detectPage` finds anything on the page. The rules alone are asked here, as they answer
 * at little cost; the page pass only reshapes and adds to their boxes, so a page they box is never
 * left without one. Only where they find nothing is the page pass asked, off this thread.
 */
export async function pageHasFindingsOffThread(items: readonly TextItem[], page: PageGeometry, style: BoxStyle): Promise<boolean> {
  return detectPageBoxes(items, page.pageNumber, style).length > 0 || (await detectPageOffThread(items, page, style)).length > 0;
}
