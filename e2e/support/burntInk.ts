/**
 * Whether a burn left any stroke of a value in the clear: the value's ink is taken from the source
 * page drawn at the size of the burnt page image, and every one of its pixels must be black (the
 * blackout fill) in the burnt image as written into the output PDF.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { PlantedValue } from './scanFixtures';

export interface GreyRaster {
  readonly width: number;
  readonly height: number;
  readonly pixels: Uint8Array;
}

/** An image file's grey pixels, as written. */
export function greyOf(png: string): GreyRaster {
  const size = execFileSync('identify', ['-format', '%w %h', png], { encoding: 'utf8' }).trim().split(' ').map(Number);
  const pixels = execFileSync('convert', [png, '-colorspace', 'Gray', '-depth', '8', 'gray:-'], { maxBuffer: 256 * 1024 * 1024 });
  return { width: size[0], height: size[1], pixels: new Uint8Array(pixels) };
}

/** The first page's image of a sanitized PDF, exactly as written (no resampling). */
export function burntPageImage(pdf: string): GreyRaster {
  const dir = mkdtempSync(join(tmpdir(), 'murkel-burnt-'));
  execFileSync('pdfimages', ['-f', '1', '-l', '1', '-png', pdf, join(dir, 'page')]);
  const [first] = readdirSync(dir).filter((f) => f.endsWith('.png')).sort();
  return greyOf(join(dir, first));
}

/** The source PDF's first page drawn at the given pixel size. */
export function sourcePage(pdf: string, width: number, height: number): GreyRaster {
  const dir = mkdtempSync(join(tmpdir(), 'murkel-source-'));
  execFileSync('pdftoppm', ['-gray', '-png', '-singlefile', '-scale-to-x', String(width), '-scale-to-y', String(height), pdf, join(dir, 'page')]);
  return greyOf(join(dir, 'page.png'));
}

/** How far round the planted box the value's ink is looked for, in points: blur and turn spread it. */
const SLACK_PT = 2.5;
/** A pixel this far from its region's middle grey is ink, dark on paper or light on a card. */
const INK_CONTRAST = 70;
/** A burnt pixel is the blackout fill; anything lighter shows what was there. */
const FILL_LEVEL = 12;

/** The value's ink pixels in the source, and those of them the burnt image does not show black. */
export function strokesLeft(source: GreyRaster, burnt: GreyRaster, value: PlantedValue, page: { width: number; height: number }): { ink: number; left: number } {
  const sx = source.width / page.width;
  const sy = source.height / page.height;
  const x0 = Math.max(0, Math.floor(((value.x / 100) * page.width - SLACK_PT) * sx));
  const y0 = Math.max(0, Math.floor(((value.y / 100) * page.height - SLACK_PT) * sy));
  const x1 = Math.min(source.width, Math.ceil((((value.x + value.w) / 100) * page.width + SLACK_PT) * sx));
  const y1 = Math.min(source.height, Math.ceil((((value.y + value.h) / 100) * page.height + SLACK_PT) * sy));
  const values: number[] = [];
  for (let y = y0; y < y1; y += 1) for (let x = x0; x < x1; x += 1) values.push(source.pixels[y * source.width + x]);
  const middle = [...values].sort((a, b) => a - b)[values.length >> 1];
  let ink = 0;
  let left = 0;
  for (let y = y0; y < y1; y += 1) {
    for (let x = x0; x < x1; x += 1) {
      if (Math.abs(source.pixels[y * source.width + x] - middle) <= INK_CONTRAST) continue;
      ink += 1;
      if (burnt.pixels[y * burnt.width + x] > FILL_LEVEL) left += 1;
    }
  }
  return { ink, left };
}
