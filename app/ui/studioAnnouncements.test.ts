import { describe, expect, it } from 'vitest';
import { createInitialState, type DocumentInfo, type StudioState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { boxChangeText, burnOutcomeText, studioChangeText } from './studioAnnouncements';

const doc: DocumentInfo = {
  type: 'pdf',
  file: new File([], 'statement.pdf'),
  name: 'statement.pdf',
  sizeBytes: 10,
  totalPages: 3,
  originalSha256: 'a'.repeat(64),
};
const box = (id: string, label: string, extra: Partial<RedactionBox> = {}): RedactionBox => ({
  id,
  refCode: id,
  category: 'financial',
  type: 'credit_card',
  label,
  valuePreview: '4111 …',
  bbox: { x: 1, y: 1, w: 5, h: 5 },
  active: true,
  page: 1,
  style: 'blackout',
  ...extra,
});
const card = box('c', 'Credit Card Number');
const mail = box('m', 'Direct Email', { page: 2 });
const zone = box('z', 'Custom Redaction #1', { category: 'custom' });
const open = (over: Partial<StudioState> = {}): StudioState => ({ ...createInitialState(), doc, boxes: [card, mail], ...over });

describe('boxChangeText', () => {
  it.each([
    ['an added box by label and page', [card], [card, zone], 'Added Custom Redaction #1 on page 1.'],
    ['several added boxes by count', [card], [card, zone, mail], 'Added 2 boxes.'],
    ['a deleted box', [card, mail], [card], 'Deleted Direct Email on page 2.'],
    ['a cleared list', [card, mail], [], 'Cleared all 2 boxes.'],
    ['a dismissed box by its spoken name', [card, mail], [{ ...card, active: false }, mail], 'Credit Card Number, page 1, dismissed.'],
    ['a category approved', [{ ...card, active: false }, { ...mail, active: false }], [card, mail], '2 boxes made active.'],
    ['a move, which is not told', [card], [{ ...card, bbox: { x: 9, y: 1, w: 5, h: 5 } }], ''],
    ['an undo that brings one box back and takes another away', [card, zone], [card, mail], 'Added Direct Email on page 2. Deleted Custom Redaction #1 on page 1.'],
  ])('tells %s', (_what, before, after, text) => {
    expect(boxChangeText(before, after)).toBe(text);
  });
});

describe('studioChangeText', () => {
  it.each([
    ['a finished load counts its findings', { ...createInitialState(), isProcessing: true }, open(), 'statement.pdf opened, 3 pages: 2 findings to review.'],
    ['a load without findings says so', createInitialState(), open({ boxes: [] }), 'statement.pdf opened, 3 pages: no findings.'],
    ['nothing for a failed load, which the landing screen tells', { ...createInitialState(), isProcessing: true }, createInitialState(), ''],
    ['a load that starts over an open document, not as deletions', open(), open({ isProcessing: true, boxes: [] }), ''],
    ['a box toggled', open(), open({ boxes: [card, { ...mail, active: false }] }), 'Direct Email, page 2, dismissed.'],
    ['nothing for a selection', open(), open({ selectedBoxId: 'c' }), ''],
  ])('%s', (_what, prev, next, text) => {
    expect(studioChangeText(prev, next)).toBe(text);
  });

  it('tells a burn by its zones and output', () => {
    expect(burnOutcomeText({ totalBoxesApplied: 1, filename: 'sanitized_a.pdf' })).toBe('Burned 1 zone into sanitized_a.pdf. Ready to export.');
  });
});
