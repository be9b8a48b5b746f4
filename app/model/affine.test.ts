import { describe, expect, it } from 'vitest';
import { applyTo, compose } from './affine';

describe('compose', () => {
  const scale2 = [2, 0, 0, 2, 0, 0];
  const move = [1, 0, 0, 1, 10, 5];
  const turn = [0, 1, -1, 0, 0, 0];

  it.each([
    ['moved, then scaled', move, scale2, [3, 4], [26, 18]],
    ['scaled, then moved', scale2, move, [3, 4], [16, 13]],
    ['turned a quarter, then moved', turn, move, [3, 4], [6, 8]],
  ])('%s: the composed transform maps a point as the two in turn do', (_name, first, then, [x, y], expected) => {
    expect(applyTo(compose(first, then), x, y)).toEqual(expected);
    expect(applyTo(then, ...applyTo(first, x, y))).toEqual(expected);
  });
});
