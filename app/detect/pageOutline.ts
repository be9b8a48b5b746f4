/**
 * A photo of paper: the sheet's outline (the largest bright quadrilateral), the perspective that
 * maps a flat rectangle onto it, the sheet drawn flat for reading, and the words read on the flat
 * sheet placed back where they lie in the photo. Pure pixel code on grey images.
 */
import type { GreyImage, PixelBox, ReadPage } from './ocr';
import { bilinearAt } from './imagePrep';
import { otsuLevel } from './otsu';

export interface Point {
  readonly x: number;
  readonly y: number;
}

/** The sheet's corners in the photo's pixels: top left, top right, bottom right, bottom left. */
export type Quad = readonly [Point, Point, Point, Point];

/** A projective map of the plane, as the eight numbers of its 3 × 3 matrix (the ninth is 1). */
export type Homography = readonly number[];

/** Solves the 8 × 8 system by elimination with partial pivoting; null when it is singular. */
function solve(a: number[][], b: number[]): number[] | null {
  const n = b.length;
  for (let col = 0; col < n; col += 1) {
    let pivot = col;
    for (let r = col + 1; r < n; r += 1) if (Math.abs(a[r][col]) > Math.abs(a[pivot][col])) pivot = r;
    if (Math.abs(a[pivot][col]) < 1e-12) return null;
    [a[col], a[pivot]] = [a[pivot], a[col]];
    [b[col], b[pivot]] = [b[pivot], b[col]];
    for (let r = 0; r < n; r += 1) {
      if (r === col) continue;
      const f = a[r][col] / a[col][col];
      if (f === 0) continue;
      for (let c = col; c < n; c += 1) a[r][c] -= f * a[col][c];
      b[r] -= f * b[col];
    }
  }
  return b.map((v, i) => v / a[i][i]);
}

/** The homography that takes each of the four `from` points to the matching `to` point; null for degenerate points. */
export function homography(from: readonly Point[], to: readonly Point[]): Homography | null {
  const a: number[][] = [];
  const b: number[] = [];
  for (let i = 0; i < 4; i += 1) {
    const { x, y } = from[i];
    const { x: u, y: v } = to[i];
    a.push([x, y, 1, 0, 0, 0, -u * x, -u * y]);
    b.push(u);
    a.push([0, 0, 0, x, y, 1, -v * x, -v * y]);
    b.push(v);
  }
  return solve(a, b);
}

/** Where the homography takes a point. */
export function mapPoint(h: Homography, x: number, y: number): Point {
  const w = h[6] * x + h[7] * y + 1;
  return { x: (h[0] * x + h[1] * y + h[2]) / w, y: (h[3] * x + h[4] * y + h[5]) / w };
}

/** The outline is looked for on the photo shrunk to at most this many pixels on its long side. */
const LOOK_SIDE = 320;
/** The sheet must fill at least this share of the photo, and its pixels this share of its outline. */
const MIN_SHARE = 0.2;
const MIN_FILL = 0.88;
/** A sheet whose corners all lie this close to the photo's corners (a share of its sides) fills the photo: nothing to correct. */
const FILLS_PHOTO = 0.03;
/** A corner this close to the photo's edge (a share of its side) may be where the region runs off the photo. */
const EDGE = 0.01;

/** The image shrunk by averaging blocks of `step` × `step` pixels (print blurs into its paper). */
export function shrinkGrey(image: GreyImage, step: number): GreyImage {
  const width = Math.floor(image.width / step);
  const height = Math.floor(image.height / step);
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      let s = 0;
      for (let dy = 0; dy < step; dy += 1) {
        const row = (y * step + dy) * image.width + x * step;
        for (let dx = 0; dx < step; dx += 1) s += image.pixels[row + dx];
      }
      pixels[y * width + x] = Math.round(s / (step * step));
    }
  }
  return { width, height, pixels };
}

const area = (q: readonly Point[]): number => {
  let s = 0;
  for (let i = 0; i < q.length; i += 1) {
    const a = q[i];
    const b = q[(i + 1) % q.length];
    s += a.x * b.y - b.x * a.y;
  }
  return Math.abs(s) / 2;
};

/** Directions in which the region's extreme pixels are looked for: every corner of a sheet, turned any way, is extreme in one. */
const DIRECTIONS = Array.from({ length: 16 }, (_, k) => {
  const a = (k * Math.PI) / 8;
  const round = (v: number) => (Math.abs(v) < 1e-9 ? 0 : v);
  return { dx: round(Math.cos(a)), dy: round(Math.sin(a)) };
});

/**
 * The four corners of the labelled region: of its extreme points in every direction, the four that
 * span the largest quadrilateral, clockwise from the one nearest the photo's top left. The two
 * diagonals alone miss a sheet turned near 45°, whose edges, not its corners, are extreme along them.
 */
function sheetCorners(label: Int32Array, wanted: number, width: number, height: number): Point[] {
  const best = DIRECTIONS.map(() => ({ x: 0, y: 0, s: -Infinity }));
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      if (label[y * width + x] !== wanted) continue;
      DIRECTIONS.forEach(({ dx, dy }, k) => {
        // The pixel's corner furthest along the direction (its middle along an axis the direction does not lean on).
        const px = x + (dx > 0 ? 1 : dx < 0 ? 0 : 0.5);
        const py = y + (dy > 0 ? 1 : dy < 0 ? 0 : 0.5);
        const s = px * dx + py * dy;
        if (s > best[k].s) best[k] = { x: px, y: py, s };
      });
    }
  }
  // In the order of their directions the extremes run round the region, so any four taken in that order make a simple quadrilateral.
  const points = best.map(({ x, y }) => ({ x, y }));
  let chosen = [points[0], points[4], points[8], points[12]];
  let largest = area(chosen);
  const n = points.length;
  for (let a = 0; a < n; a += 1) {
    for (let b = a + 1; b < n; b += 1) {
      for (let c = b + 1; c < n; c += 1) {
        for (let d = c + 1; d < n; d += 1) {
          const q = [points[a], points[b], points[c], points[d]];
          const qa = area(q);
          if (qa > largest + 1e-9) [chosen, largest] = [q, qa];
        }
      }
    }
  }
  // The directions turn from +x towards +y, clockwise on the screen; start at the top-left-most corner.
  let first = chosen.reduce((f, p, i) => (p.x + p.y < chosen[f].x + chosen[f].y ? i : f), 0);
  // A sheet turned near 45° has no top left to go by: it is taken as standing, as most pages do, its
  // top the higher of its shorter edges, so that it is drawn flat upright rather than sideways.
  const at = (i: number) => chosen[(first + i) % 4];
  const slant = Math.abs((Math.atan2(at(1).y - at(0).y, at(1).x - at(0).x) * 180) / Math.PI);
  const long = Math.hypot(at(1).x - at(0).x, at(1).y - at(0).y) > Math.hypot(at(2).x - at(1).x, at(2).y - at(1).y);
  if (slant > DIAGONAL_FROM && slant < 180 - DIAGONAL_FROM && long) first += at(3).y + at(0).y < at(1).y + at(2).y ? 3 : 1;
  return [0, 1, 2, 3].map((i) => chosen[(first + i) % 4]);
}

/** A top edge turned more than this many degrees from across is no guide to which edge is the top. */
const DIAGONAL_FROM = 30;

/**
 * The sheet's outline in the photo: the largest connected region brighter than Otsu's level, when
 * it is a quadrilateral (its pixels fill the quadrilateral of its four extreme corners) that does
 * not fill the whole photo and shows at least three of its corners. Null when there is no such sheet.
 */
export function findPageOutline(image: GreyImage): Quad | null {
  const step = Math.max(1, Math.ceil(Math.max(image.width, image.height) / LOOK_SIDE));
  const small = step > 1 ? shrinkGrey(image, step) : image;
  const { width, height, pixels } = small;
  if (width < 8 || height < 8) return null;
  const histogram = new Uint32Array(256);
  for (let i = 0; i < pixels.length; i += 1) histogram[pixels[i]] += 1;
  const level = otsuLevel(histogram);
  const label = new Int32Array(width * height).fill(-1);
  let bestSize = 0;
  let bestLabel = -1;
  for (let start = 0, next = 0; start < pixels.length; start += 1) {
    if (label[start] >= 0 || pixels[start] <= level) continue;
    const stack = [start];
    label[start] = next;
    let size = 0;
    while (stack.length > 0) {
      const k = stack.pop() as number;
      size += 1;
      const x = k % width;
      const neighbours = [x > 0 ? k - 1 : -1, x < width - 1 ? k + 1 : -1, k - width, k + width];
      for (const n of neighbours) {
        if (n < 0 || n >= pixels.length || label[n] >= 0 || pixels[n] <= level) continue;
        label[n] = next;
        stack.push(n);
      }
    }
    if (size > bestSize) {
      bestSize = size;
      bestLabel = next;
    }
    next += 1;
  }
  if (bestSize < width * height * MIN_SHARE) return null;
  const corners = sheetCorners(label, bestLabel, width, height);
  const quadArea = area(corners);
  if (quadArea <= 0 || bestSize < quadArea * MIN_FILL || bestSize > quadArea / MIN_FILL) return null;
  const frame = [{ x: 0, y: 0 }, { x: width, y: 0 }, { x: width, y: height }, { x: 0, y: height }];
  const nearFrame = corners.every((c, i) => Math.abs(c.x - frame[i].x) <= width * FILLS_PHOTO && Math.abs(c.y - frame[i].y) <= height * FILLS_PHOTO);
  if (nearFrame) return null;
  // A sheet shows at least three of its corners; a bright band that runs off the photo (a sky, a wall) is no sheet.
  const inside = corners.filter((c) => c.x > width * EDGE && c.x < width * (1 - EDGE) && c.y > height * EDGE && c.y < height * (1 - EDGE));
  if (inside.length < 3) return null;
  const kx = image.width / width;
  const ky = image.height / height;
  const scaled = corners.map((c) => ({ x: c.x * kx, y: c.y * ky }));
  return [scaled[0], scaled[1], scaled[2], scaled[3]];
}

/** Edges turned less than this from the photo's axes leave the sheet's print square enough to read where it lies. */
const SQUARE_DEGREES = 1;

/** Whether the sheet lies turned or in perspective in the photo: one of its edges is off the photo's axes. */
export function outlineIsSlanted(quad: Quad): boolean {
  return quad.some((a, i) => {
    const b = quad[(i + 1) % 4];
    const degrees = (Math.atan2(b.y - a.y, b.x - a.x) * 180) / Math.PI;
    const offAxis = Math.abs(((degrees % 90) + 90 + 45) % 90 - 45);
    return offAxis > SQUARE_DEGREES;
  });
}

/** The sheet drawn flat, and the map from its pixels to the photo's. */
export interface FlatSheet {
  readonly image: GreyImage;
  readonly toPhoto: Homography;
}

const distance = (a: Point, b: Point) => Math.hypot(a.x - b.x, a.y - b.y);

/** A sheet is drawn flat at most this many times larger than the photo shows it: past that there is no detail to gain. */
const MAX_ENLARGE = 3;

/**
 * The sheet inside `quad` drawn flat: a rectangle of the proportions of its longer top or bottom
 * edge and its longer side, as large as the photo shows it but at least `minSide` (enlarged at most
 * three times) and at most `maxSide` pixels on its long side, each pixel sampled between its four
 * neighbours in the photo. Null when the outline is degenerate.
 */
export function flattenSheet(image: GreyImage, quad: Quad, maxSide = Infinity, minSide = 0): FlatSheet | null {
  const [tl, tr, br, bl] = quad;
  let width = Math.max(distance(tl, tr), distance(bl, br));
  let height = Math.max(distance(tl, bl), distance(tr, br));
  const long = Math.max(width, height);
  const k = Math.min(maxSide / long, Math.max(1, Math.min(minSide / long, MAX_ENLARGE)));
  width = Math.max(1, Math.round(width * k));
  height = Math.max(1, Math.round(height * k));
  const toPhoto = homography([{ x: 0, y: 0 }, { x: width, y: 0 }, { x: width, y: height }, { x: 0, y: height }], quad);
  if (!toPhoto) return null;
  const out = new Uint8Array(width * height).fill(255);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const p = mapPoint(toPhoto, x + 0.5, y + 0.5);
      const v = bilinearAt(image, p.x - 0.5, p.y - 0.5);
      if (v >= 0) out[y * width + x] = v;
    }
  }
  return { image: { width, height, pixels: out }, toPhoto };
}

/** A box of the flat sheet in the photo: the bounding box of its four corners mapped there. */
export function boxInPhoto(box: PixelBox, toPhoto: Homography): PixelBox {
  const corners = [mapPoint(toPhoto, box.x0, box.y0), mapPoint(toPhoto, box.x1, box.y0), mapPoint(toPhoto, box.x1, box.y1), mapPoint(toPhoto, box.x0, box.y1)];
  const xs = corners.map((c) => c.x);
  const ys = corners.map((c) => c.y);
  return { x0: Math.min(...xs), y0: Math.min(...ys), x1: Math.max(...xs), y1: Math.max(...ys) };
}

/** A reading of the flat sheet placed back on the photo (`on`). */
export function placeFlatReading(read: ReadPage, toPhoto: Homography, on: { width: number; height: number }): ReadPage {
  const lines = read.lines.map((line) => ({ words: line.words.map((word) => ({ ...word, bbox: boxInPhoto(word.bbox, toPhoto) })) }));
  return { width: on.width, height: on.height, lines };
}
