/**
 * Preparing an image for the reader: cut out the region to read, light paper under dark print,
 * contrast stretched, uneven light evened out by an adaptive threshold, and the page straightened
 * from its text lines. Pure pixel code on grey images; the reader's word boxes are mapped back
 * to the image they were cut from.
 */
import type { GreyImage, PixelBox, ReadPage } from './ocr';

/** The pixels of one rectangle of the image (clamped to it). */
export function cropGrey(image: GreyImage, box: PixelBox): GreyImage {
  const x0 = Math.max(0, Math.floor(box.x0));
  const y0 = Math.max(0, Math.floor(box.y0));
  const x1 = Math.min(image.width, Math.ceil(box.x1));
  const y1 = Math.min(image.height, Math.ceil(box.y1));
  const width = Math.max(0, x1 - x0);
  const height = Math.max(0, y1 - y0);
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; y += 1) {
    pixels.set(image.pixels.subarray((y + y0) * image.width + x0, (y + y0) * image.width + x1), y * width);
  }
  return { width, height, pixels };
}

function histogramOf(image: GreyImage): Uint32Array {
  const histogram = new Uint32Array(256);
  for (let i = 0; i < image.pixels.length; i += 1) histogram[image.pixels[i]] += 1;
  return histogram;
}

function percentile(histogram: Uint32Array, total: number, share: number): number {
  const want = total * share;
  let count = 0;
  for (let v = 0; v < 256; v += 1) {
    count += histogram[v];
    if (count > want) return v;
  }
  return 255;
}

/**
 * Light print on a dark ground (a card, a dark stamp) turned into dark print on light: the reader
 * is trained on the latter. The ground is the image's median.
 */
export function lightGround(image: GreyImage): GreyImage {
  const median = percentile(histogramOf(image), image.pixels.length, 0.5);
  if (median >= 110) return image;
  const pixels = new Uint8Array(image.pixels.length);
  for (let i = 0; i < pixels.length; i += 1) pixels[i] = 255 - image.pixels[i];
  return { ...image, pixels };
}

/** Within a block of the image, print darkens fewer than this share of the pixels: the rest is its paper. */
const PAPER_SHARE = 0.9;

/**
 * Light levelled across the image: each pixel divided by the brightness of the paper around it
 * (the bright end of each block of side `block`, taken between the blocks' middles), so that paper
 * in shade turns white and print stays as dark against it as it was. A fixed ink level then finds
 * print, not the shadow of a photographed sheet.
 */
export function levelLight(image: GreyImage, block: number): GreyImage {
  const { width, height, pixels } = image;
  const cols = Math.max(1, Math.ceil(width / block));
  const rows = Math.max(1, Math.ceil(height / block));
  const paper = new Float64Array(cols * rows);
  for (let r = 0; r < rows; r += 1) {
    for (let c = 0; c < cols; c += 1) {
      const histogram = new Uint32Array(256);
      let n = 0;
      for (let y = r * block; y < Math.min(height, (r + 1) * block); y += 1) {
        for (let x = c * block; x < Math.min(width, (c + 1) * block); x += 1) {
          histogram[pixels[y * width + x]] += 1;
          n += 1;
        }
      }
      paper[r * cols + c] = Math.max(1, percentile(histogram, n, PAPER_SHARE));
    }
  }
  const between = (v: number, last: number): [number, number, number] => {
    const f = Math.min(Math.max(v / block - 0.5, 0), last);
    const i = Math.min(Math.floor(f), Math.max(0, last - 1));
    return [i, Math.min(i + 1, last), f - i];
  };
  const out = new Uint8Array(pixels.length);
  for (let y = 0; y < height; y += 1) {
    const [r0, r1, ty] = between(y + 0.5, rows - 1);
    for (let x = 0; x < width; x += 1) {
      const [c0, c1, tx] = between(x + 0.5, cols - 1);
      const top = paper[r0 * cols + c0] * (1 - tx) + paper[r0 * cols + c1] * tx;
      const bottom = paper[r1 * cols + c0] * (1 - tx) + paper[r1 * cols + c1] * tx;
      const level = top * (1 - ty) + bottom * ty;
      out[y * width + x] = Math.min(255, Math.round((pixels[y * width + x] * 255) / level));
    }
  }
  return { width, height, pixels: out };
}

/** Contrast stretched so that the darkest and lightest percent of the pixels reach black and white. */
export function stretchContrast(image: GreyImage): GreyImage {
  const histogram = histogramOf(image);
  const lo = percentile(histogram, image.pixels.length, 0.01);
  const hi = percentile(histogram, image.pixels.length, 0.99);
  if (hi - lo < 16 || (lo === 0 && hi === 255)) return image;
  const table = new Uint8Array(256);
  for (let v = 0; v < 256; v += 1) table[v] = Math.max(0, Math.min(255, Math.round(((v - lo) * 255) / (hi - lo))));
  const pixels = new Uint8Array(image.pixels.length);
  for (let i = 0; i < pixels.length; i += 1) pixels[i] = table[image.pixels[i]];
  return { ...image, pixels };
}

/**
 * Sauvola's adaptive threshold: each pixel against the mean and spread of the neighbourhood around
 * it, so print stays black and paper white under light that falls off across the page. The
 * neighbourhood is the 3 × 3 cells of side `cell` around the pixel's cell, which keeps memory to a
 * few numbers per cell on a page of millions of pixels.
 */
export function adaptiveBinarise(image: GreyImage, cell: number, k = 0.2): GreyImage {
  const { width, height, pixels } = image;
  const cols = Math.ceil(width / cell);
  const rows = Math.ceil(height / cell);
  const sum = new Float64Array(cols * rows);
  const squares = new Float64Array(cols * rows);
  const count = new Float64Array(cols * rows);
  for (let y = 0; y < height; y += 1) {
    const row = Math.floor(y / cell) * cols;
    for (let x = 0; x < width; x += 1) {
      const v = pixels[y * width + x];
      const c = row + Math.floor(x / cell);
      sum[c] += v;
      squares[c] += v * v;
      count[c] += 1;
    }
  }
  const levels = new Float64Array(cols * rows);
  for (let r = 0; r < rows; r += 1) {
    for (let c = 0; c < cols; c += 1) {
      let s = 0;
      let q = 0;
      let n = 0;
      for (let dr = -1; dr <= 1; dr += 1) {
        for (let dc = -1; dc <= 1; dc += 1) {
          const rr = r + dr;
          const cc = c + dc;
          if (rr < 0 || cc < 0 || rr >= rows || cc >= cols) continue;
          const i = rr * cols + cc;
          s += sum[i];
          q += squares[i];
          n += count[i];
        }
      }
      const mean = s / n;
      const sd = Math.sqrt(Math.max(0, q / n - mean * mean));
      levels[r * cols + c] = mean * (1 + k * (sd / 128 - 1));
    }
  }
  const out = new Uint8Array(pixels.length);
  for (let y = 0; y < height; y += 1) {
    const row = Math.floor(y / cell) * cols;
    for (let x = 0; x < width; x += 1) {
      const i = y * width + x;
      out[i] = pixels[i] <= levels[row + Math.floor(x / cell)] ? 0 : 255;
    }
  }
  return { width, height, pixels: out };
}

/** How much the paper's brightness varies across the page: the spread of its blocks' light levels. */
export function unevenLight(image: GreyImage, blocks = 8): number {
  const { width, height, pixels } = image;
  const bw = Math.ceil(width / blocks);
  const bh = Math.ceil(height / blocks);
  const levels: number[] = [];
  for (let by = 0; by < height; by += bh) {
    for (let bx = 0; bx < width; bx += bw) {
      const histogram = new Uint32Array(256);
      let n = 0;
      for (let y = by; y < Math.min(height, by + bh); y += 2) {
        for (let x = bx; x < Math.min(width, bx + bw); x += 2) {
          histogram[pixels[y * width + x]] += 1;
          n += 1;
        }
      }
      // The block's paper is its bright end; print darkens only a minority of its pixels.
      if (n > 0) levels.push(percentile(histogram, n, 0.9));
    }
  }
  return levels.length === 0 ? 0 : Math.max(...levels) - Math.min(...levels);
}

/**
 * The angle in degrees (clockwise) by which the text lines are turned, found as the angle whose
 * row profile of dark pixels is sharpest; 0 when none stands out. Looks at most `limit` degrees.
 */
export function skewAngle(image: GreyImage, limit = 4, step = 0.25): number {
  const { width, height, pixels } = image;
  // Every other pixel of the dark ones is enough to see the lines.
  const points: number[] = [];
  for (let y = 0; y < height; y += 2) {
    for (let x = 0; x < width; x += 2) if (pixels[y * width + x] < 128) points.push(x, y);
  }
  if (points.length < 200) return 0;
  const score = (degrees: number): number => {
    const t = Math.tan((degrees * Math.PI) / 180);
    // Bins two rows high, as the rows are sampled: finer bins would favour the unturned angle.
    const shift = t < 0 ? Math.ceil(-t * width) : 0;
    const bins = new Float64Array(Math.ceil((height + Math.ceil(Math.abs(t) * width)) / 2) + 2);
    for (let i = 0; i < points.length; i += 2) bins[Math.round((points[i + 1] - points[i] * t + shift) / 2)] += 1;
    let s = 0;
    for (const b of bins) s += b * b;
    return s;
  };
  let best = 0;
  let bestScore = score(0);
  const flat = bestScore;
  for (let a = -limit; a <= limit + 1e-9; a += step) {
    const s = score(a);
    if (s > bestScore) {
      best = a;
      bestScore = s;
    }
  }
  // A sharper profile by less than a few percent is noise, not a turned page.
  return bestScore > flat * 1.03 ? Math.round(best * 100) / 100 : 0;
}

/** The grey at (sx, sy) between its four neighbouring pixels, rounded; -1 where they are not all inside the image. */
export function bilinearAt(image: GreyImage, sx: number, sy: number): number {
  const { width, height, pixels } = image;
  const x0 = Math.floor(sx);
  const y0 = Math.floor(sy);
  if (x0 < 0 || y0 < 0 || x0 + 1 >= width || y0 + 1 >= height) return -1;
  const fx = sx - x0;
  const fy = sy - y0;
  const i = y0 * width + x0;
  const top = pixels[i] * (1 - fx) + pixels[i + 1] * fx;
  const bottom = pixels[i + width] * (1 - fx) + pixels[i + width + 1] * fx;
  return Math.round(top * (1 - fy) + bottom * fy);
}

/** The image turned by `degrees` about its centre (clockwise undoes a counter-clockwise skew), white filling the corners. */
export function turnGrey(image: GreyImage, degrees: number): GreyImage {
  const { width, height } = image;
  const a = (degrees * Math.PI) / 180;
  const cos = Math.cos(a);
  const sin = Math.sin(a);
  const cx = width / 2;
  const cy = height / 2;
  const out = new Uint8Array(width * height).fill(255);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      // Each output pixel is drawn from where it came from, turned back, between its four neighbours.
      const dx = x - cx;
      const dy = y - cy;
      const sx = cx + dx * cos + dy * sin;
      const sy = cy - dx * sin + dy * cos;
      const v = bilinearAt(image, sx, sy);
      if (v >= 0) out[y * width + x] = v;
    }
  }
  return { width, height, pixels: out };
}

/** A point of the turned image back in the image before the turn. */
function unturn(x: number, y: number, degrees: number, cx: number, cy: number): [number, number] {
  const a = (degrees * Math.PI) / 180;
  const dx = x - cx;
  const dy = y - cy;
  return [cx + dx * Math.cos(a) + dy * Math.sin(a), cy - dx * Math.sin(a) + dy * Math.cos(a)];
}

/**
 * A reading of a part of a larger image, placed back on it: word boxes turned back by `degrees`
 * (each the bounding box of its turned corners), then moved by the part's offset.
 */
export function placeReading(read: ReadPage, on: { width: number; height: number }, offset: { x: number; y: number }, degrees = 0): ReadPage {
  const cx = read.width / 2;
  const cy = read.height / 2;
  const lines = read.lines.map((line) => ({
    words: line.words.map((word) => {
      const b = word.bbox;
      const corners = degrees
        ? [unturn(b.x0, b.y0, degrees, cx, cy), unturn(b.x1, b.y0, degrees, cx, cy), unturn(b.x0, b.y1, degrees, cx, cy), unturn(b.x1, b.y1, degrees, cx, cy)]
        : [[b.x0, b.y0], [b.x1, b.y1]];
      const xs = corners.map((c) => c[0]);
      const ys = corners.map((c) => c[1]);
      return {
        ...word,
        bbox: { x0: Math.min(...xs) + offset.x, y0: Math.min(...ys) + offset.y, x1: Math.max(...xs) + offset.x, y1: Math.max(...ys) + offset.y },
      };
    }),
  }));
  return { width: on.width, height: on.height, lines };
}

/** Paper brighter in one part of the page than another by more than this calls for the adaptive threshold. */
const UNEVEN_LIGHT = 48;
/** Turns smaller than this are left to the reader, which copes with them. */
const MIN_TURN = 0.4;

export interface PrepareOptions {
  /** Light print on a dark ground is turned over first (a region cut out of a page). */
  readonly lightenGround?: boolean;
  /** False to keep the grey levels under uneven light (a photo of mixed grounds). */
  readonly binarise?: boolean;
}

/** An image made ready for reading, and the turn it was given (to place the words back). */
export interface PreparedImage {
  readonly image: GreyImage;
  readonly degrees: number;
}

/**
 * Contrast stretched; binarised adaptively when the light is uneven; straightened when its lines
 * are turned. `dpi` sizes the threshold's neighbourhood. A cut-out region (one pasted picture) may
 * also have its ground made light. A whole photo is neither made light nor binarised: paper may
 * fill less than half of it, and light print on a dark card beside it would be lost.
 */
export function prepareForReading(image: GreyImage, dpi = 300, options: PrepareOptions = {}): PreparedImage {
  const steps = preparingForReading(image, dpi, options);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

/**
 * The same preparation one step at a time: the generator pauses after each step (each a pass or
 * two over the image), so that a caller on the page's thread can let the page respond between them.
 */
export function* preparingForReading(image: GreyImage, dpi = 300, options: PrepareOptions = {}): Generator<void, PreparedImage> {
  let prepared = stretchContrast(options.lightenGround ? lightGround(image) : image);
  yield;
  if (options.binarise !== false && unevenLight(prepared) > UNEVEN_LIGHT) {
    prepared = adaptiveBinarise(prepared, Math.max(8, Math.round(dpi / 7)));
    yield;
  }
  const skew = skewAngle(prepared);
  if (Math.abs(skew) < MIN_TURN) return { image: prepared, degrees: 0 };
  yield;
  return { image: turnGrey(prepared, -skew), degrees: -skew };
}
