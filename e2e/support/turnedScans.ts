/**
 * Print turned every way, made at test time: the typed statement scanned at 200 dpi and stored a
 * quarter turn either way and upside down (the page itself shows it so); the statement photographed
 * by a phone (on a dark desk, in perspective, under light falling off across it, JPEG 70), and
 * lying turned 45° on the desk; and a scanned page with a block of print turned a quarter in its
 * lower half. Each planted value comes with where it lies on the page or photo as shown, in percent.
 */
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { homography, mapPoint } from '../../app/detect/pageOutline';
import { NOISE_SEED, type PlantedValue, type ScanFixture, typedStatement } from './scanFixtures';

const DPI = 200;
const PAGE_W = 612;
const PAGE_H = 792;

/** The value's box on the page turned a quarter clockwise (as percent of the turned page). */
const quarterTurned = (v: PlantedValue): PlantedValue => ({ ...v, x: 100 - v.y - v.h, y: v.x, w: v.h, h: v.w });
const quarterTurnedBack = (v: PlantedValue): PlantedValue => ({ ...v, x: v.y, y: 100 - v.x - v.w, w: v.h, h: v.w });
const halfTurned = (v: PlantedValue): PlantedValue => ({ ...v, x: 100 - v.x - v.w, y: 100 - v.y - v.h });

function printed(dir: string, bytes: Uint8Array, name: string): string {
  const pdf = join(dir, `${name}.pdf`);
  writeFileSync(pdf, bytes);
  execFileSync('pdftoppm', ['-r', String(DPI), '-gray', '-png', '-singlefile', pdf, join(dir, name)]);
  return join(dir, `${name}.png`);
}

/** The printed page turned, given scanner noise, saved as JPEG 75 and wrapped as a PDF page of the turned size. */
function turnedScan(dir: string, png: string, name: string, degrees: 90 | 180 | 270, seed: number): string {
  const image = join(dir, `${name}.jpg`);
  execFileSync('convert', [png, '-rotate', String(degrees), '-seed', String(seed), '-attenuate', '0.4', '+noise', 'Gaussian', '-quality', '75', image]);
  const out = join(dir, `${name}.pdf`);
  execFileSync('img2pdf', ['--pagesize', degrees === 180 ? 'Letter' : 'Letter^T', '-o', out, image]);
  return out;
}

interface PhotoShot {
  readonly file: string;
  readonly name: string;
  readonly width: number;
  readonly height: number;
  /** Where the sheet's corners land in the photo: top left, top right, bottom right, bottom left of the page. */
  readonly corners: readonly (readonly [number, number])[];
}

/** The sheet squarely in front of the phone, seen in perspective. */
const IN_PERSPECTIVE: PhotoShot = {
  file: 'phone-photo.jpg',
  name: 'the statement photographed in perspective under uneven light, JPEG 70',
  width: 1800,
  height: 2200,
  corners: [
    [250, 180],
    [1610, 300],
    [1700, 2050],
    [120, 1930],
  ],
};

/** The sheet lying turned 45° on the desk, its far end a little smaller: the page's corners about the photo's middle. */
const TURNED_45: PhotoShot = (() => {
  const [w, h] = [2000, 2000];
  const a = Math.PI / 4;
  // Half the page's sides as the photo shows them; the far (top) edge is drawn 6 % narrower.
  const [hw, hh] = [560, 720];
  const page = [[-hw * 0.94, -hh], [hw * 0.94, -hh], [hw, hh], [-hw, hh]];
  const corners = page.map(([x, y]) => [Math.round(w / 2 + x * Math.cos(a) - y * Math.sin(a)), Math.round(h / 2 + x * Math.sin(a) + y * Math.cos(a))] as const);
  return { file: 'phone-photo-45.jpg', name: 'the statement photographed turned 45° on the desk, JPEG 70', width: w, height: h, corners };
})();

/** The printed page photographed on a desk: perspective, light falling off to one corner, JPEG 70. */
function phonePhoto(dir: string, png: string, values: readonly PlantedValue[], seed: number, shot: PhotoShot): ScanFixture {
  const pageW = (PAGE_W / 72) * DPI;
  const pageH = (PAGE_H / 72) * DPI;
  const sheet = [
    [0, 0],
    [pageW, 0],
    [pageW, pageH],
    [0, pageH],
  ];
  const pairs = sheet.flatMap((p, i) => [`${p[0]},${p[1]}`, `${shot.corners[i][0]},${shot.corners[i][1]}`]).join(' ');
  const path = join(dir, shot.file);
  execFileSync('convert', [
    png, '-colorspace', 'sRGB', '-background', '#4d4136', '-extent', `${shot.width}x${shot.height}`,
    '-virtual-pixel', 'background', '-distort', 'Perspective', pairs,
    '(', '-size', `${shot.height}x${shot.width}`, 'gradient:#ffffff-#7a7a7a', '-rotate', '90', ')',
    '-compose', 'multiply', '-composite',
    '-seed', String(seed), '-attenuate', '0.3', '+noise', 'Gaussian', '-quality', '70', path,
  ]);
  const toPhoto = homography(
    sheet.map(([x, y]) => ({ x, y })),
    shot.corners.map(([x, y]) => ({ x, y })),
  );
  if (!toPhoto) throw new Error('the photo fixture has degenerate corners');
  const inPhoto = (v: PlantedValue): PlantedValue => {
    const corners = [
      [v.x, v.y],
      [v.x + v.w, v.y],
      [v.x, v.y + v.h],
      [v.x + v.w, v.y + v.h],
    ].map(([px, py]) => mapPoint(toPhoto, (px / 100) * pageW, (py / 100) * pageH));
    const xs = corners.map((c) => c.x);
    const ys = corners.map((c) => c.y);
    const x = Math.min(...xs);
    const y = Math.min(...ys);
    return { ...v, x: (x / shot.width) * 100, y: (y / shot.height) * 100, w: ((Math.max(...xs) - x) / shot.width) * 100, h: ((Math.max(...ys) - y) / shot.height) * 100 };
  };
  return { name: shot.name, path, values: values.map(inPhoto) };
}

/** The block's lines: label, then value at a fixed place, so each value's box is known. */
const BLOCK_LINES = [
  ['Card:', '5555 5555 5555 4444', 'credit_card'],
  ['Email:', 'j.marsh@example.org', 'email'],
] as const;
const BLOCK = { width: 1000, height: 170, size: 36, valueX: 170, baselines: [60, 135], left: 260, top: 1150 };

function textWidth(text: string): number {
  return Number(execFileSync('convert', ['-font', 'DejaVu-Sans', '-pointsize', String(BLOCK.size), `label:${text}`, '-format', '%w', 'info:'], { encoding: 'utf8' }));
}

/**
 * The statement's scan with a note of two lines turned a quarter clockwise (read from the top
 * down) pasted into its lower half before scanning.
 */
function scanWithTurnedBlock(dir: string, png: string, values: readonly PlantedValue[], seed: number): ScanFixture {
  const block = join(dir, 'turned-block.png');
  const draws = BLOCK_LINES.flatMap(([label, value], i) => [
    '-draw', `text 20,${BLOCK.baselines[i]} '${label}'`,
    '-draw', `text ${BLOCK.valueX},${BLOCK.baselines[i]} '${value}'`,
  ]);
  execFileSync('convert', ['-size', `${BLOCK.width}x${BLOCK.height}`, 'xc:white', '-font', 'DejaVu-Sans', '-pointsize', String(BLOCK.size), '-fill', '#141418', ...draws, '-rotate', '90', block]);
  const image = join(dir, 'turned-block-scan.jpg');
  execFileSync('convert', [png, block, '-geometry', `+${BLOCK.left}+${BLOCK.top}`, '-composite', '-seed', String(seed), '-attenuate', '0.4', '+noise', 'Gaussian', '-quality', '80', image]);
  const path = join(dir, 'turned-block-scan.pdf');
  execFileSync('img2pdf', ['--pagesize', 'Letter', '-o', path, image]);
  const pageW = (PAGE_W / 72) * DPI;
  const pageH = (PAGE_H / 72) * DPI;
  const blockValues = BLOCK_LINES.map(([, value, kind], i): PlantedValue => {
    // In the unturned block; a quarter turn clockwise takes (x, y) to (height - y, x).
    const [x0, x1] = [BLOCK.valueX, BLOCK.valueX + textWidth(value)];
    const [y0, y1] = [BLOCK.baselines[i] - BLOCK.size * 0.78, BLOCK.baselines[i] + BLOCK.size * 0.24];
    const left = BLOCK.left + BLOCK.height - y1;
    const top = BLOCK.top + x0;
    return { kind, value, x: (left / pageW) * 100, y: (top / pageH) * 100, w: ((y1 - y0) / pageW) * 100, h: ((x1 - x0) / pageH) * 100 };
  });
  return { name: 'a scanned page with a block turned a quarter', path, values: [...values, ...blockValues] };
}

/** Makes the turned scans and the phone photo in the folder, their noise drawn from `seed`. */
export async function makeTurnedScans(dir: string, seed = NOISE_SEED): Promise<ScanFixture[]> {
  const typed = await typedStatement();
  const png = printed(dir, typed.bytes, 'turned-typed');
  return [
    { name: 'the statement scanned and stored a quarter turn clockwise', path: turnedScan(dir, png, 'scan-quarter', 90, seed), values: typed.values.map(quarterTurned) },
    { name: 'the statement scanned and stored a quarter turn counter-clockwise', path: turnedScan(dir, png, 'scan-quarter-back', 270, seed), values: typed.values.map(quarterTurnedBack) },
    { name: 'the statement scanned upside down', path: turnedScan(dir, png, 'scan-upside-down', 180, seed), values: typed.values.map(halfTurned) },
    phonePhoto(dir, png, typed.values, seed, IN_PERSPECTIVE),
    scanWithTurnedBlock(dir, png, typed.values, seed),
    phonePhoto(dir, png, typed.values, seed, TURNED_45),
  ];
}
