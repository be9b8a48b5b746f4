/** How a box reads out to a screen reader: its label, its page and whether it will be burnt. */
import type { RedactionBox } from '../model/redactionBox';

export function boxSpokenName(box: Pick<RedactionBox, 'label' | 'page' | 'active'>): string {
  return `${box.label}, page ${box.page}, ${box.active ? 'active' : 'dismissed'}`;
}
