import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { sidebarEntries } from './sidebarGroups';

const box = (id: string, label: string, page: number, category: RedactionBox['category'] = 'financial'): RedactionBox => ({
  id,
  refCode: 'BANK',
  category,
  type: 'bank_account',
  label,
  valuePreview: id,
  bbox: { x: 1, y: 1, w: 2, h: 2 },
  active: true,
  page,
  style: 'blackout',
});

const shape = (boxes: readonly RedactionBox[]) =>
  sidebarEntries(boxes).map((e) => (e.kind === 'box' ? e.box.id : `${e.label}@${e.page}:${e.boxes.map((b) => b.id).join(',')}`));

describe('rows of one kind on one page', () => {
  it.each<[string, RedactionBox[], string[]]>([
    ['a lone finding stays a row', [box('a', 'Sort Code', 1)], ['a']],
    [
      'findings of one kind on one page gather where the first stood, others keep their places',
      [box('s1', 'Sort Code', 1), box('acc', 'Bank Account', 1), box('s2', 'Sort Code', 1), box('s3', 'Sort Code', 1)],
      ['Sort Code@1:s1,s2,s3', 'acc'],
    ],
    [
      'the same kind on another page is a group of its own',
      [box('s1', 'Sort Code', 1), box('s2', 'Sort Code', 2), box('s3', 'Sort Code', 1), box('s4', 'Sort Code', 2)],
      ['Sort Code@1:s1,s3', 'Sort Code@2:s2,s4'],
    ],
    [
      'drawn zones keep a row each, the matches of one search on a page gather',
      [box('z1', 'Custom Redaction #1', 1, 'custom'), box('f1', 'Find: "Okafor"', 1, 'custom'), box('z2', 'Custom Redaction #2', 1, 'custom'), box('f2', 'Find: "Okafor"', 1, 'custom')],
      ['z1', 'Find: "Okafor"@1:f1,f2', 'z2'],
    ],
  ])('%s', (_name, boxes, expected) => {
    expect(shape(boxes)).toEqual(expected);
  });
});
