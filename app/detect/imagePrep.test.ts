import { describe, expect, it } from 'vitest';
import type { GreyImage } from './ocr';
import {
  adaptiveBinarise,
  cropGrey,
  levelLight,
  lightGround,
  placeReading,
  prepareForReading,
  preparingForReading,
  skewAngle,
  stretchContrast,
  turnGrey,
} from './imagePrep';

const image = (width: number, height: number, at: (x: number, y: number) => number): GreyImage => {
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; y += 1) for (let x = 0; x < width; x += 1) pixels[y * width + x] = at(x, y);
  return { width, height, pixels };
};
const px = (img: GreyImage, x: number, y: number) => img.pixels[y * img.width + x];

/** Lines of "print" 6 px high every 24 px, turned `degrees` clockwise about the image centre. */
const linesTurned = (degrees: number, w = 400, h = 300) => {
  const t = Math.tan((degrees * Math.PI) / 180);
  return image(w, h, (x, y) => {
    const y0 = y - (x - w / 2) * t;
    const inLine = ((y0 % 24) + 24) % 24 < 6 && x > 40 && x < w - 40 && y0 > 30 && y0 < h - 30;
    // Gaps between "words" keep it from being solid bars.
    return inLine && x % 17 > 3 ? 30 : 235;
  });
};

describe('image preparation', () => {
  it('cuts a region, clamped to the image', () => {
    const img = image(10, 10, (x, y) => x + 10 * y);
    const cut = cropGrey(img, { x0: 7, y0: 8, x1: 20, y1: 20 });
    expect(cut).toEqual({ width: 3, height: 2, pixels: new Uint8Array([87, 88, 89, 97, 98, 99]) });
  });

  it.each([
    ['light print on a dark card is turned over', 50, 220, [205, 35]],
    ['dark print on paper is left alone', 230, 30, [230, 30]],
  ])('%s', (_, ground, ink, expected) => {
    const img = lightGround(image(20, 20, (x) => (x < 5 ? ink : ground)));
    expect([px(img, 10, 0), px(img, 0, 0)]).toEqual(expected);
  });

  it('stretches contrast so that faint print on grey paper spans black to white', () => {
    const img = stretchContrast(image(100, 100, (x) => (x < 20 ? 120 : 180)));
    expect([px(img, 0, 0), px(img, 50, 0)]).toEqual([0, 255]);
  });

  it('binarises under light that falls off across the page, where one threshold cannot', () => {
    // Paper from 250 on the left to 100 on the right; print always 60 below its paper.
    const paper = (x: number) => 250 - Math.round((150 * x) / 399);
    const isInk = (x: number, y: number) => y % 20 < 4 && x % 10 < 6;
    const img = image(400, 120, (x, y) => (isInk(x, y) ? paper(x) - 60 : paper(x)));
    const out = adaptiveBinarise(img, 16);
    let wrong = 0;
    for (let y = 0; y < 120; y += 1) for (let x = 0; x < 400; x += 1) if ((px(out, x, y) === 0) !== isInk(x, y)) wrong += 1;
    expect(wrong / (400 * 120)).toBeLessThan(0.02);
    // The right-hand paper is darker than the left-hand print: no global level separates them.
    expect(paper(399)).toBeLessThan(paper(0) - 60);
  });

  it('levels light that falls off across the page: shaded paper turns white, print stays dark against it', () => {
    // Paper from 250 on the left to 100 on the right; print at 40 % of its paper, a line every 20 px.
    const paper = (x: number) => 250 - Math.round((150 * x) / 399);
    const isInk = (x: number, y: number) => y % 20 < 4 && x % 10 < 6;
    const img = image(400, 120, (x, y) => (isInk(x, y) ? Math.round(paper(x) * 0.4) : paper(x)));
    const out = levelLight(img, 40);
    let [paperMin, inkMax] = [255, 0];
    for (let y = 0; y < 120; y += 1) {
      for (let x = 0; x < 400; x += 1) {
        if (isInk(x, y)) inkMax = Math.max(inkMax, px(out, x, y));
        else paperMin = Math.min(paperMin, px(out, x, y));
      }
    }
    expect(paperMin).toBeGreaterThan(220);
    expect(inkMax).toBeLessThan(120);
    // Before, the shaded paper was darker than a fixed ink level of 150.
    expect(paper(399)).toBeLessThan(150);
  });

  it.each([0, 1.5, -2, 3])('finds text lines turned %s°', (degrees) => {
    expect(skewAngle(linesTurned(degrees))).toBeCloseTo(degrees, 0);
  });

  it('finds no turn on blank paper', () => {
    expect(skewAngle(image(200, 200, () => 240))).toBe(0);
  });

  it('straightens a turned page, and word boxes read on it are placed back over the print', () => {
    const turned = linesTurned(2);
    const prepared = prepareForReading(turned);
    expect(prepared.degrees).toBeCloseTo(-2, 0);
    expect(Math.abs(skewAngle(prepared.image))).toBeLessThan(0.5);
    // A box over a print pixel of the straightened image lands, placed back, over the same print.
    const [x, y] = [200, 150];
    const found = [...Array(40).keys()].map((d) => [x + d, y]).find(([a, b]) => px(prepared.image, a, b) < 100);
    expect(found).toBeDefined();
    const [fx, fy] = found as number[];
    const read = { width: 400, height: 300, lines: [{ words: [{ text: 'x', confidence: 90, symbols: [], bbox: { x0: fx - 1, y0: fy - 1, x1: fx + 2, y1: fy + 2 } }] }] };
    const placed = placeReading(read, { width: 1000, height: 1000 }, { x: 0, y: 0 }, prepared.degrees);
    const b = placed.lines[0].words[0].bbox;
    let dark = 0;
    for (let yy = Math.floor(b.y0); yy < Math.ceil(b.y1); yy += 1) for (let xx = Math.floor(b.x0); xx < Math.ceil(b.x1); xx += 1) if (px(turned, xx, yy) < 100) dark += 1;
    expect(dark).toBeGreaterThan(0);
    expect(placed).toMatchObject({ width: 1000, height: 1000 });
  });

  it('prepares step by step, pausing between the passes, to the same result', () => {
    const turned = linesTurned(2);
    const steps = preparingForReading(turned);
    let pauses = 0;
    let step = steps.next();
    for (; !step.done; step = steps.next()) pauses += 1;
    expect(pauses).toBeGreaterThanOrEqual(2);
    expect(step.value).toEqual(prepareForReading(turned));
  });

  it('places a region\'s reading at its offset on the page', () => {
    const read = { width: 50, height: 20, lines: [{ words: [{ text: 'a', confidence: 90, symbols: [], bbox: { x0: 1, y0: 2, x1: 11, y1: 12 } }] }] };
    expect(placeReading(read, { width: 500, height: 800 }, { x: 100, y: 300 }).lines[0].words[0].bbox).toEqual({ x0: 101, y0: 302, x1: 111, y1: 312 });
  });

  it('a turned image keeps its size and fills its corners with paper', () => {
    const out = turnGrey(image(50, 30, () => 0), 10);
    expect([out.width, out.height, px(out, 0, 0), px(out, 25, 15)]).toEqual([50, 30, 255, 0]);
  });
});
