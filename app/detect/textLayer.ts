/** Whether a page's text could be read and placed, so that detection and search saw what it shows. */
import type { PdfTextContentLike } from './pageText';
import type { TextItem, TextLayerStatus } from '../model/textTypes';

const onPage = (item: TextItem): boolean =>
  [item.leftPct, item.topPct, item.widthPct, item.heightPct].every(Number.isFinite) &&
  item.leftPct < 100 &&
  item.topPct < 100 &&
  item.leftPct + item.widthPct > 0 &&
  item.topPct + item.heightPct > 0;

/** The page's status from its engine's text runs (when known) and the items made of them. */
export function textLayerStatus(items: readonly TextItem[], runs?: PdfTextContentLike): TextLayerStatus | undefined {
  if (items.some((item) => (item.str ?? '').trim().length > 0 && onPage(item))) return undefined;
  const hadText = items.length > 0 || (runs?.items.some((run) => (run.str ?? '').trim().length > 0) ?? false);
  return hadText ? 'unplaced' : 'missing';
}
