import { describe, expect, it } from 'vitest';
import { regionCrops } from './appearanceReading';

/** A region of 10 by 10 points at (x, y) points on a page of 100 by 100 points. */
const region = (x: number, y: number) => ({ box: { x, y, w: 10, h: 10 }, subtype: 'Button', holds: '' });
const page = { width: 100, height: 100 };

describe('regionCrops', () => {
  it.each([
    ['two regions far apart are read apart', [region(0, 0), region(50, 50)], [{ x0: 0, y0: 0, x1: 16, y1: 16 }, { x0: 44, y0: 44, x1: 66, y1: 66 }]],
    ['regions whose margins touch are read together', [region(10, 10), region(25, 10)], [{ x0: 4, y0: 4, x1: 41, y1: 26 }]],
    ['a region joining two others makes one crop of all three', [region(0, 0), region(40, 0), region(20, 0)], [{ x0: 0, y0: 0, x1: 56, y1: 16 }]],
    ['a region off the page is not read', [region(120, 120)], []],
  ])('%s', (_name, regions, crops) => {
    expect(regionCrops(regions, page, 100, 100)).toEqual(crops);
  });

  it('reads one crop around them all where separate ones would be too many', () => {
    // Thirty small check boxes, 15 points apart: their crops (2 points and a margin of 6 each side) do not touch.
    const many = Array.from({ length: 30 }, (_, k) => ({ ...region(0, 0), box: { x: (k % 6) * 15, y: Math.floor(k / 6) * 15, w: 2, h: 2 } }));
    expect(regionCrops(many.slice(0, 24), page, 100, 100)).toHaveLength(24);
    expect(regionCrops(many, page, 100, 100)).toEqual([{ x0: 0, y0: 0, x1: 83, y1: 68 }]);
  });

  it('scales the margin with the drawing', () => {
    expect(regionCrops([region(50, 50)], page, 300, 300)).toEqual([{ x0: 132, y0: 132, x1: 198, y1: 198 }]);
  });
});
