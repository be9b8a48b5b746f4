/**
 * A labelled sort code followed by a house number ("sort code 40-47-84 12 Acacia Avenue"): the
 * per-item rule reads digits and spaces on past the code, so its box reaches over the house number,
 * which is no account number. The page narrows such a box to the code; every other box stays.
 */
import type { RedactionBox } from '../model/redactionBox';
import { itemLocator } from './detectPageBoxes';
import { BANK_PATTERN } from './textPatterns';
import type { TextItem } from '../model/textTypes';

/** The rule's number: a sort code, then a number too short to be an account. */
export const CODE_AND_HOUSE = /^(\s*)(\d{2}[-. ]\d{2}[-. ]\d{2})\s+\d{1,4}\s*$/;

const same = (a: RedactionBox['bbox'], b: RedactionBox['bbox']) =>
  Math.abs(a.x - b.x) < 1e-9 && Math.abs(a.y - b.y) < 1e-9 && Math.abs(a.w - b.w) < 1e-9 && Math.abs(a.h - b.h) < 1e-9;

/** The rules' boxes with each sort-code-and-house-number box narrowed to the sort code. */
export function narrowSortCodeBoxes(boxes: readonly RedactionBox[], items: readonly TextItem[]): RedactionBox[] {
  return boxes.map((box) => {
    if (box.refCode !== 'BANK') return box;
    const item = items[Number(box.id.split('-')[2])];
    const text = (item?.str ?? '').trim();
    const m = BANK_PATTERN.exec(text);
    const number = m?.[1];
    const shape = number === undefined ? null : CODE_AND_HOUSE.exec(number);
    const locate = item && itemLocator(item, text);
    if (!m || number === undefined || !shape || !locate) return box;
    const numberAt = m.index + m[0].lastIndexOf(number);
    const lead = number.length - number.trimStart().length;
    const ruleBox = locate(numberAt + lead, number.trim().length);
    const codeBox = locate(numberAt + shape[1].length, shape[2].length);
    // A box the merge has grown is left as it is.
    if (!ruleBox || !codeBox || !same(ruleBox, box.bbox)) return box;
    return { ...box, bbox: codeBox };
  });
}
