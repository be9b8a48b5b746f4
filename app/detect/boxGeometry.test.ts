import { describe, expect, it } from 'vitest';
import { makeWordLocator, padBox } from './boxGeometry';

const close = (box: { x: number; y: number; w: number; h: number } | undefined, x: number, y: number, w: number, h: number) => {
  expect(box).toBeDefined();
  expect(box!.x).toBeCloseTo(x, 10);
  expect(box!.y).toBeCloseTo(y, 10);
  expect(box!.w).toBeCloseTo(w, 10);
  expect(box!.h).toBeCloseTo(h, 10);
};

describe('padBox', () => {
  it.each([
    [[10, 20, 30, 2], [9.8, 19.8, 30.4, 2.4]],
    // Clamped at the right edge: the width shrinks to what is left of the page.
    [[99.9, 50, 5, 2], [99.7, 49.8, 0.3, 2.4]],
    // Clamped at the top-left: the width is not reduced by what the clamp cut off.
    [[0.1, 0.1, 10, 2], [0, 0, 10.4, 2.4]],
    [[-5, 98, 10, 5], [0, 97.8, 10.4, 2.2]],
    // No lower bound on the size: a box past the right edge gets a negative width.
    [[101, 10, 1, 1], [100.8, 9.8, -0.8, 1.4]],
  ])('%j -> %j', ([x, y, w, h], [ex, ey, ew, eh]) => {
    close(padBox(x, y, w, h), ex, ey, ew, eh);
  });
});

describe('makeWordLocator', () => {
  const words = [
    { start: 0, end: 4, x: 10, y: 20, w: 8, h: 2 },
    { start: 5, end: 9, x: 20, y: 19, w: 6, h: 4 },
  ];
  const locate = makeWordLocator(words);

  it('treats word ranges as half-open: touching an end or a start only finds nothing', () => {
    expect(locate(4, 1)).toBeUndefined();
    expect(locate(9, 3)).toBeUndefined();
  });

  it('gives the widened union of every word sharing a character with the range', () => {
    close(locate(3, 3), 9.8, 18.8, 16.4, 4.4);
    close(locate(0, 4), 9.8, 19.8, 8.4, 2.4);
    close(locate(8, 1), 19.8, 18.8, 6.4, 4.4);
  });

  it('accepts words in any order', () => {
    const reversed = makeWordLocator([...words].reverse());
    expect(reversed(0, 9)).toEqual(locate(0, 9));
  });
});
