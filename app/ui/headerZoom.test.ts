import { describe, expect, it } from 'vitest';
import { formatSizeMb, zoomIn, zoomOut, zoomPercent } from './headerZoom';

describe('header zoom', () => {
  it('steps out from 1 to the floor and stays there', () => {
    const shown: number[] = [];
    let zoom = 1;
    for (let i = 0; i < 6; i++) {
      zoom = zoomOut(zoom);
      shown.push(zoomPercent(zoom));
    }
    expect(shown).toEqual([85, 70, 55, 40, 30, 30]);
  });

  it.each([
    [0.15, zoomOut, 0.3],
    [2.45, zoomIn, 2.5],
    [2.5, zoomIn, 2.5],
  ])('from %s gives %s', (from, step, to) => {
    expect(step(from)).toBeCloseTo(to, 10);
  });

  it.each([
    [1_572_864, '1.50'],
    [500, '0.00'],
    [0, '0.00'],
  ])('%s bytes show as %s MB', (bytes, text) => {
    expect(formatSizeMb(bytes)).toBe(text);
  });
});
