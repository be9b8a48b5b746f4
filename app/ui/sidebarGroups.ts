/**
 * The assistant's rows, with the findings of one kind on one page gathered under one row: a bank
 * statement's sixteen sort codes on page 1 read as one row with a count, not sixteen of the same.
 */
import type { RedactionBox } from '../model/redactionBox';

export type SidebarEntry =
  | { readonly kind: 'box'; readonly box: RedactionBox }
  | { readonly kind: 'group'; readonly key: string; readonly label: string; readonly page: number; readonly boxes: readonly RedactionBox[] };

/** How many rows of one kind on one page make a group. */
export const GROUP_MIN = 2;

/** The key of a box's group: its page and what it is called. */
export const groupKeyOf = (box: Pick<RedactionBox, 'page' | 'label'>): string => `${box.page}\u0000${box.label}`;

/**
 * The category's boxes as entries, in list order: each group stands where its first box stood.
 * Drawn zones carry numbered labels, so each keeps a row of its own.
 */
export function sidebarEntries(boxes: readonly RedactionBox[]): SidebarEntry[] {
  const members = new Map<string, RedactionBox[]>();
  for (const box of boxes) {
    const key = groupKeyOf(box);
    const list = members.get(key);
    if (list) list.push(box);
    else members.set(key, [box]);
  }
  const placed = new Set<string>();
  const entries: SidebarEntry[] = [];
  for (const box of boxes) {
    const key = groupKeyOf(box);
    const group = members.get(key);
    if (!group || group.length < GROUP_MIN) {
      entries.push({ kind: 'box', box });
    } else if (!placed.has(key)) {
      placed.add(key);
      entries.push({ kind: 'group', key, label: box.label, page: box.page, boxes: group });
    }
  }
  return entries;
}
