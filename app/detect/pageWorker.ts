/** Worker that runs a page's detection, so that the open's thread is left to read and place the next pages. */
import type { BoxStyle } from '../model/redactionBox';
import type { TextItem } from '../model/textTypes';
import { type PageGeometry, detectPage } from './pagePass';

interface WorkerScope {
  onmessage: ((event: MessageEvent<{ id: number; items: TextItem[]; page: PageGeometry; style: BoxStyle }>) => void) | null;
  postMessage(message: unknown): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = (event) => {
  const { id, items, page, style } = event.data;
  try {
    scope.postMessage({ id, boxes: detectPage(items, page, style) });
  } catch (error) {
    scope.postMessage({ id, error: String(error) });
  }
};
