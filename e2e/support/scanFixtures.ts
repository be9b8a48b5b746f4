/**
 * Scanned documents made at test time: a typed statement is printed to pixels with poppler, turned
 * a little and given noise with ImageMagick, and wrapped back into a PDF with img2pdf, as a
 * scanner would; a bank card is drawn and photographed the same way. Each planted value comes with
 * where it lies on the page, in percent, so tests can check both the finding and its box.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';

export type PlantedKind = 'credit_card' | 'bank_account' | 'email' | 'ssn' | 'nino' | 'phone' | 'search';

export interface PlantedValue {
  readonly kind: PlantedKind;
  readonly value: string;
  /** Where the value is printed on the displayed page, in percent: left, top, width, height. */
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export interface ScanFixture {
  readonly name: string;
  readonly path: string;
  readonly values: readonly PlantedValue[];
}

/**
 * The noise the tests draw: fixed, so each run reads the same pixels and a failure can be looked at
 * again. The recall bench draws others, to show how reading fares whatever the noise.
 */
export const NOISE_SEED = 7;

const PAGE_W = 612;
const PAGE_H = 792;
const FONT_SIZE = 13;
const LEFT = 72;

/** The statement's lines: a label, then the planted value (or plain text), one per line. Values are fictitious and valid. */
const LINES: readonly (readonly [string, string, PlantedKind | null])[] = [
  ['Northbank Current Account Statement', '', null],
  ['Statement period: 1 March to 31 March 2024', '', null],
  ['Card number: ', '4929 1234 5678 9015', 'credit_card'],
  ['IBAN: ', 'GB82 WEST 1234 5698 7654 32', 'bank_account'],
  ['Email: ', 'r.holloway@example.net', 'email'],
  ['Mobile: ', '07700 900461', 'phone'],
  ['NI number: ', 'JG 10 37 52 B', 'nino'],
  ['SSN: ', '219-09-9999', 'ssn'],
  ['Opening balance 1,204.50 and closing balance 987.10', '', null],
];

/** The statement as typed text, and where each value lies on the unturned page. */
export async function typedStatement(): Promise<{ bytes: Uint8Array; values: PlantedValue[] }> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  const page = pdf.addPage([PAGE_W, PAGE_H]);
  const values: PlantedValue[] = [];
  LINES.forEach(([label, value, kind], row) => {
    const baseline = PAGE_H - 100 - row * 34;
    page.drawText(label + value, { x: LEFT, y: baseline, size: FONT_SIZE, font, color: rgb(0.08, 0.08, 0.1) });
    if (kind) {
      const x = LEFT + font.widthOfTextAtSize(label, FONT_SIZE);
      const top = PAGE_H - baseline - FONT_SIZE * 0.75;
      values.push({
        kind,
        value,
        x: (x / PAGE_W) * 100,
        y: (top / PAGE_H) * 100,
        w: (font.widthOfTextAtSize(value, FONT_SIZE) / PAGE_W) * 100,
        h: ((FONT_SIZE * 0.95) / PAGE_H) * 100,
      });
    }
  });
  return { bytes: await pdf.save(), values };
}

/** Where a line's first word lies on the unturned page, as a value would be placed: for text boxed by a search. */
export async function lineStart(row: number, word: string): Promise<PlantedValue> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  const baseline = PAGE_H - 100 - row * 34;
  const top = PAGE_H - baseline - FONT_SIZE * 0.75;
  return {
    kind: 'search',
    value: word,
    x: (LEFT / PAGE_W) * 100,
    y: (top / PAGE_H) * 100,
    w: (font.widthOfTextAtSize(word, FONT_SIZE) / PAGE_W) * 100,
    h: ((FONT_SIZE * 0.95) / PAGE_H) * 100,
  };
}

/** The value's box turned by `degrees` clockwise about the page's centre: the bounding box of the turned corners. */
export function turned(v: PlantedValue, degrees: number): PlantedValue {
  const a = (degrees * Math.PI) / 180;
  const cx = PAGE_W / 2;
  const cy = PAGE_H / 2;
  const corners = [
    [v.x, v.y], [v.x + v.w, v.y], [v.x, v.y + v.h], [v.x + v.w, v.y + v.h],
  ].map(([px, py]) => {
    const dx = (px / 100) * PAGE_W - cx;
    const dy = (py / 100) * PAGE_H - cy;
    return [cx + dx * Math.cos(a) - dy * Math.sin(a), cy + dx * Math.sin(a) + dy * Math.cos(a)];
  });
  const xs = corners.map((c) => c[0]);
  const ys = corners.map((c) => c[1]);
  const x = Math.min(...xs);
  const y = Math.min(...ys);
  return { ...v, x: (x / PAGE_W) * 100, y: (y / PAGE_H) * 100, w: ((Math.max(...xs) - x) / PAGE_W) * 100, h: ((Math.max(...ys) - y) / PAGE_H) * 100 };
}

/** Prints the typed PDF at `dpi` in grey, turns it, adds noise, and wraps it as a scanned PDF. */
function scan(dir: string, typedPdf: string, name: string, dpi: number, degrees: number, sideways: boolean, seed: number): string {
  const stem = join(dir, `${name}-page`);
  execFileSync('pdftoppm', ['-r', String(dpi), '-gray', '-png', '-singlefile', typedPdf, stem]);
  const image = join(dir, `${name}.jpg`);
  execFileSync('convert', [
    `${stem}.png`,
    '-background', 'white', '-virtual-pixel', 'background', '-distort', 'SRT', String(degrees),
    '-seed', String(seed), '-attenuate', '0.4', '+noise', 'Gaussian',
    // A sideways scan is stored turned a quarter to the left and shown upright through the page's rotation.
    ...(sideways ? ['-rotate', '-90'] : []),
    '-quality', '80', image,
  ]);
  const out = join(dir, `${name}.pdf`);
  execFileSync('img2pdf', ['--pagesize', sideways ? 'Letter^T' : 'Letter', ...(sideways ? ['--rotation', '90'] : []), '-o', out, image]);
  return out;
}

/** A bank card photographed on a desk: drawn large, turned slightly, with noise. */
export function cardPhoto(dir: string, seed = NOISE_SEED): ScanFixture {
  const path = join(dir, 'card-photo.jpg');
  const W = 1400;
  const H = 1000;
  // The card spans 200..1200 × 250..880 before the slight turn.
  execFileSync('convert', [
    '-size', `${W}x${H}`, 'xc:#8a7f72',
    '-fill', '#1f3b73', '-draw', 'roundrectangle 200,250 1200,880 40,40',
    '-fill', '#d9b44a', '-draw', 'roundrectangle 280,420 400,510 12,12',
    '-fill', 'white', '-font', 'DejaVu-Sans-Mono', '-pointsize', '64', '-draw', "text 260,640 '4929 1234 5678 9015'",
    '-pointsize', '40', '-draw', "text 260,760 'MR R HOLLOWAY'", '-draw', "text 900,760 '09/28'",
    '-pointsize', '44', '-draw', "text 260,340 'NORTHBANK DEBIT'",
    '-distort', 'SRT', '1.5', '-seed', String(seed), '-attenuate', '0.3', '+noise', 'Gaussian', '-quality', '88', path,
  ]);
  const value = { kind: 'credit_card' as const, value: '4929 1234 5678 9015', x: (260 / W) * 100, y: (590 / H) * 100, w: (700 / W) * 100, h: (60 / H) * 100 };
  return { name: 'card photo', path, values: [value] };
}

export interface ScanFixtures {
  readonly dir: string;
  readonly scans: readonly ScanFixture[];
  readonly cardPhoto: ScanFixture;
}

/** How far the scanned statements are turned, in degrees clockwise. */
export const SCAN_TURN = 1.5;

/** Makes the scanned fixtures in a fresh folder, their noise drawn from `seed`. */
export async function makeScanFixtures(seed = NOISE_SEED): Promise<ScanFixtures> {
  const dir = mkdtempSync(join(tmpdir(), 'murkel-scans-'));
  const typed = await typedStatement();
  const typedPdf = join(dir, 'typed.pdf');
  writeFileSync(typedPdf, typed.bytes);
  const values = typed.values.map((v) => turned(v, SCAN_TURN));
  return {
    dir,
    scans: [
      { name: 'statement scanned at 200 dpi', path: scan(dir, typedPdf, 'scan-200', 200, SCAN_TURN, false, seed), values },
      { name: 'statement scanned at 300 dpi', path: scan(dir, typedPdf, 'scan-300', 300, SCAN_TURN, false, seed), values },
      { name: 'statement scanned sideways at 200 dpi', path: scan(dir, typedPdf, 'scan-sideways', 200, SCAN_TURN, true, seed), values },
    ],
    cardPhoto: cardPhoto(dir, seed),
  };
}
