import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { createInitialState, type LoadedPdf, type StudioState } from '../model/studioState';
import { movedByKey } from './selectedBoxKeys';

const box = (id: string, page: number, active = true): RedactionBox => ({
  id,
  refCode: 'CUSTOM',
  category: 'custom',
  type: 'custom',
  label: id,
  valuePreview: '',
  bbox: { x: 10, y: 20, w: 30, h: 10 },
  active,
  page,
  style: 'blackout',
});

// Page 1 is A4 in points, page 2 a landscape slip 400 × 200.
const pdf = { pages: [{ width: 595, height: 842 }, { width: 400, height: 200 }] } as unknown as LoadedPdf;
const state: StudioState = { ...createInitialState(), sourcePdf: pdf, boxes: [box('a', 1), box('b', 2), box('off', 1, false)] };
const press = (key: string, mods: { shiftKey?: boolean; altKey?: boolean; ctrlKey?: boolean } = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

describe('movedByKey', () => {
  it.each<[string, string, ReturnType<typeof press>, Partial<RedactionBox['bbox']>]>([
    ['a percent of the page', 'a', press('ArrowRight'), { x: 11 }],
    ['ten percent with Shift', 'a', press('ArrowDown', { shiftKey: true }), { y: 30 }],
    ['one point of its own page with Alt', 'b', press('ArrowLeft', { altKey: true }), { x: 10 - 100 / 400 }],
    ['one point down on its own page with Alt', 'b', press('ArrowDown', { altKey: true }), { y: 20 + 100 / 200 }],
    ['grown with Control', 'a', press('ArrowRight', { ctrlKey: true }), { w: 31 }],
  ])('moves the selected box by %s', (_name, id, key, change) => {
    expect(movedByKey(state, id, key)).toEqual({ ...box(id, 1).bbox, ...change });
  });

  it('reads a real keyboard event, whose keys live on its prototype', () => {
    const event = { key: 'ArrowLeft', shiftKey: true, altKey: false, ctrlKey: false, metaKey: false };
    expect(movedByKey(state, 'a', Object.create(event) as KeyboardEvent)).toEqual({ ...box('a', 1).bbox, x: 0 });
  });

  it('leaves a dismissed or missing box where it is', () => {
    expect(movedByKey(state, 'off', press('ArrowRight'))).toBeNull();
    expect(movedByKey(state, 'gone', press('ArrowRight'))).toBeNull();
  });
});
