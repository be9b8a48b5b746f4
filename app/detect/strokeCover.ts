/**
 * A reader's word boxes hug the letters it recognised, not the ink that was printed: a blurred or
 * turned stroke, a descender or a serif can stick out of them and stay legible after the burn. A
 * box from reading is therefore grown to the connected ink it touches, within the height of its
 * line, and given a margin in proportion to the text's height. Pure pixel code.
 */
import type { GreyImage, PixelBox } from './ocr';
import type { RedactionBox } from '../model/redactionBox';
import { otsuLevel } from './otsu';

/** How far past the box, in text heights, ink may be followed: above and below, and to either side. */
const REACH_Y = 0.5;
const REACH_X = 1;
/** The margin added round the ink, in text heights. */
const MARGIN = 0.12;
/** A box more than this many times taller than wide holds print running down the page. */
const TALL = 3;
/** Below this spread between the darkest and lightest pixel of the window there is no ink to follow. */
const MIN_CONTRAST = 40;

/** Otsu's threshold of the window's pixels: the level that best splits them into two classes. */
function windowLevel(image: GreyImage, win: PixelBox): { level: number; contrast: number } {
  const histogram = new Float64Array(256);
  let lo = 255;
  let hi = 0;
  for (let y = win.y0; y < win.y1; y += 1) {
    for (let x = win.x0, i = y * image.width + win.x0; x < win.x1; x += 1, i += 1) {
      const v = image.pixels[i];
      histogram[v] += 1;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  const level = otsuLevel(histogram);
  return { level, contrast: hi - lo };
}

const clampBox = (b: PixelBox, width: number, height: number): PixelBox => ({
  x0: Math.max(0, Math.min(width, Math.floor(b.x0))),
  y0: Math.max(0, Math.min(height, Math.floor(b.y0))),
  x1: Math.max(0, Math.min(width, Math.ceil(b.x1))),
  y1: Math.max(0, Math.min(height, Math.ceil(b.y1))),
});

/**
 * The box grown to every stroke of ink that touches it (8-connected, followed no further than half
 * a text height across its line and one along it), plus the margin. Ink is the smaller of the
 * two classes of the window's pixels, so light print on a dark card counts as well as dark on paper.
 */
export function growBoxToInk(image: GreyImage, box: PixelBox): PixelBox {
  const { width, height, pixels } = image;
  const inner = clampBox(box, width, height);
  const boxWidth = inner.x1 - inner.x0;
  const boxHeight = inner.y1 - inner.y0;
  if (boxHeight <= 0 || boxWidth <= 0) return box;
  // A word much taller than wide is print running down the page: its text height is its width.
  const down = boxHeight > boxWidth * TALL;
  const textHeight = down ? boxWidth : boxHeight;
  const [reachX, reachY] = down ? [REACH_Y * textHeight, REACH_X * textHeight] : [REACH_X * textHeight, REACH_Y * textHeight];
  const win = clampBox(
    { x0: inner.x0 - reachX, y0: inner.y0 - reachY, x1: inner.x1 + reachX, y1: inner.y1 + reachY },
    width,
    height,
  );
  const margin = Math.max(1, Math.ceil(MARGIN * textHeight));
  const withMargin = (b: PixelBox): PixelBox => clampBox({ x0: b.x0 - margin, y0: b.y0 - margin, x1: b.x1 + margin, y1: b.y1 + margin }, width, height);
  const { level, contrast } = windowLevel(image, win);
  if (contrast < MIN_CONTRAST) return withMargin(inner);
  const ww = win.x1 - win.x0;
  const wh = win.y1 - win.y0;
  let darkCount = 0;
  for (let y = win.y0; y < win.y1; y += 1) {
    for (let i = y * width + win.x0, end = i + ww; i < end; i += 1) if (pixels[i] <= level) darkCount += 1;
  }
  const darkInk = darkCount * 2 <= ww * wh;
  const isInk = (v: number) => (darkInk ? v <= level : v > level);
  // Window-local marks: 1 for ink not yet reached, 2 for reached.
  const marks = new Uint8Array(ww * wh);
  for (let y = 0; y < wh; y += 1) {
    for (let x = 0, i = (y + win.y0) * width + win.x0; x < ww; x += 1, i += 1) if (isInk(pixels[i])) marks[y * ww + x] = 1;
  }
  const stack: number[] = [];
  for (let y = inner.y0 - win.y0; y < inner.y1 - win.y0; y += 1) {
    for (let x = inner.x0 - win.x0; x < inner.x1 - win.x0; x += 1) {
      const k = y * ww + x;
      if (marks[k] === 1) {
        marks[k] = 2;
        stack.push(k);
      }
    }
  }
  let { x0, y0, x1, y1 } = inner;
  while (stack.length > 0) {
    const k = stack.pop() as number;
    const x = k % ww;
    const y = (k - x) / ww;
    x0 = Math.min(x0, x + win.x0);
    x1 = Math.max(x1, x + win.x0 + 1);
    y0 = Math.min(y0, y + win.y0);
    y1 = Math.max(y1, y + win.y0 + 1);
    for (let dy = -1; dy <= 1; dy += 1) {
      const ny = y + dy;
      if (ny < 0 || ny >= wh) continue;
      for (let dx = -1; dx <= 1; dx += 1) {
        const nx = x + dx;
        if (nx < 0 || nx >= ww) continue;
        const n = ny * ww + nx;
        if (marks[n] === 1) {
          marks[n] = 2;
          stack.push(n);
        }
      }
    }
  }
  return withMargin({ x0, y0, x1, y1 });
}

/**
 * Boxes found on read text, grown to the ink of the image they were read from (which spans the
 * whole page, so percent of the page is percent of the image). Turned boxes are left as they are.
 */
export function growBoxesToInk(boxes: readonly RedactionBox[], image: GreyImage): RedactionBox[] {
  const { width, height } = image;
  if (!(width > 0) || !(height > 0)) return [...boxes];
  return boxes.map((box) => {
    const b = box.bbox;
    if (b.rotation) return box;
    const grown = growBoxToInk(image, {
      x0: (b.x / 100) * width,
      y0: (b.y / 100) * height,
      x1: ((b.x + b.w) / 100) * width,
      y1: ((b.y + b.h) / 100) * height,
    });
    const bbox = {
      ...b,
      x: (grown.x0 / width) * 100,
      y: (grown.y0 / height) * 100,
      w: ((grown.x1 - grown.x0) / width) * 100,
      h: ((grown.y1 - grown.y0) / height) * 100,
    };
    return { ...box, bbox };
  });
}
