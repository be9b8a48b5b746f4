import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { mergeOverlappingBoxes } from './mergeBoxes';

function box(id: string, x: number, y: number, w: number, h: number, page = 1): RedactionBox {
  return Object.freeze({
    id,
    refCode: id.toUpperCase(),
    category: 'contact',
    type: 'email',
    label: `Label ${id}`,
    valuePreview: `preview ${id}`,
    bbox: Object.freeze({ x, y, w, h }),
    active: true,
    page,
    style: 'blackout',
  });
}

const summary = (boxes: readonly RedactionBox[]) => boxes.map((b) => [b.id, b.bbox.x, b.bbox.y, b.bbox.w, b.bbox.h]);

describe('mergeOverlappingBoxes', () => {
  it('merges a pair overlapping 0.75 of the smaller box into the first, keeping its identity', () => {
    const a = box('a', 10, 10, 20, 2);
    const merged = mergeOverlappingBoxes([a, box('b', 15, 10, 20, 2)]);
    expect(merged).toEqual([{ ...a, bbox: { x: 10, y: 10, w: 25, h: 2 } }]);
    expect(merged[0]).not.toBe(a);
  });

  it('never merges across pages', () => {
    const list = [box('a', 10, 10, 20, 2, 1), box('b', 15, 10, 20, 2, 2)];
    expect(mergeOverlappingBoxes(list)).toEqual(list);
  });

  it.each([
    ['exactly 0.35 stays apart', box('b', 6.5, 0, 10, 10), 2],
    ['just over 0.35 merges', box('b', 6.4, 0, 10, 10), 1],
    ['touching along an edge stays apart', box('b', 10, 0, 10, 10), 2],
    ['touching at a corner stays apart', box('b', 10, 10, 10, 10), 2],
  ])('%s', (_name, other, count) => {
    expect(mergeOverlappingBoxes([box('a', 0, 0, 10, 10), other])).toHaveLength(count);
  });

  it('merges a box lying inside another whichever comes first, keeping the first identity', () => {
    const big = box('big', 10, 10, 50, 10);
    const small = box('small', 20, 12, 5, 2);
    expect(summary(mergeOverlappingBoxes([small, big]))).toEqual([['small', 10, 10, 50, 10]]);
    expect(summary(mergeOverlappingBoxes([big, small]))).toEqual([['big', 10, 10, 50, 10]]);
  });

  it('compares a later box with the grown box', () => {
    // B grows A to the right; C overlaps only the grown A.
    const list = [box('a', 0, 0, 10, 2), box('b', 5, 0, 10, 2), box('c', 11, 0, 10, 2)];
    expect(summary(mergeOverlappingBoxes(list))).toEqual([['a', 0, 0, 21, 2]]);
  });

  it('merges into the first matching kept box, in order', () => {
    const list = [box('a', 0, 0, 10, 2), box('d', 30, 0, 10, 2), box('c', 32, 0, 10, 2)];
    expect(summary(mergeOverlappingBoxes(list))).toEqual([
      ['a', 0, 0, 10, 2],
      ['d', 30, 0, 12, 2],
    ]);
  });

  it('is a single pass: kept boxes are not compared with each other again after growing', () => {
    // B grows A until it overlaps D, but A and D stay two boxes.
    const list = [box('a', 0, 0, 10, 2), box('d', 16, 0, 10, 2), box('b', 4, 0, 14, 2)];
    expect(summary(mergeOverlappingBoxes(list))).toEqual([
      ['a', 0, 0, 18, 2],
      ['d', 16, 0, 10, 2],
    ]);
  });

  it('leaves its input untouched and gives an empty list for none', () => {
    const list = Object.freeze([box('a', 10, 10, 20, 2), box('b', 15, 10, 20, 2)]);
    mergeOverlappingBoxes(list);
    expect(summary(list)).toEqual([
      ['a', 10, 10, 20, 2],
      ['b', 15, 10, 20, 2],
    ]);
    expect(mergeOverlappingBoxes([])).toEqual([]);
  });
});
