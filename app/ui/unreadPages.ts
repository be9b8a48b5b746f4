/** The sidebar's notice about pages whose text could not be read or placed, so nothing on them was checked. */
import type { TextLayerStatus } from '../model/textTypes';

export interface UnreadPage {
  readonly page: number;
  readonly status: TextLayerStatus;
}

/** "2", "2 and 5", "2, 3 and 5". */
function pageList(pages: readonly number[]): string {
  if (pages.length === 1) return String(pages[0]);
  return `${pages.slice(0, -1).join(', ')} and ${pages[pages.length - 1]}`;
}

const ADVICE = 'Draw zones over what must go.';

/** What the export dialog says of pages nothing was checked on when the burn began. */
export function notCheckedText(pages: readonly number[]): string {
  return pages.length === 1
    ? `Page ${pages[0]} was not checked automatically: look it over before sharing.`
    : `Pages ${pageList(pages)} were not checked automatically: look them over before sharing.`;
}

/** One sentence per kind of trouble, pages in order; none when every page was read. */
export function unreadPagesNotice(unread: readonly UnreadPage[]): string[] {
  const lines: string[] = [];
  const missing = unread.filter((u) => u.status === 'missing').map((u) => u.page);
  const unplaced = unread.filter((u) => u.status === 'unplaced').map((u) => u.page);
  if (missing.length === 1) {
    lines.push(`Page ${missing[0]} has no text layer: nothing on it was checked automatically. ${ADVICE}`);
  } else if (missing.length > 1) {
    lines.push(`Pages ${pageList(missing)} have no text layer: nothing on them was checked automatically. ${ADVICE}`);
  }
  if (unplaced.length === 1) {
    lines.push(`The text of page ${unplaced[0]} could not be placed: nothing on it was checked automatically. ${ADVICE}`);
  } else if (unplaced.length > 1) {
    lines.push(`The text of pages ${pageList(unplaced)} could not be placed: nothing on them was checked automatically. ${ADVICE}`);
  }
  return lines;
}

/** The unread pages of a document's pages. */
export function unreadPagesOf(pages: readonly { pageNumber: number; textLayer?: TextLayerStatus }[]): UnreadPage[] {
  return pages.flatMap((p) => (p.textLayer ? [{ page: p.pageNumber, status: p.textLayer }] : []));
}
