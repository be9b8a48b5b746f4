import { describe, expect, it } from 'vitest';
import { greyOfRaster } from '../intake/greyPixels';
import { createRaster } from '../intake/rasters';
import { readPageTextItems } from './ocr';
import { createTesseractReader, modelFolder } from './tesseractReader';

const LINES = ['Card number 4111 1111 1111 1111', 'Email jane.example@example.org'];

/** Draws the lines and gives the raster with each line's drawn extent in pixels. */
function drawnLines(lines: readonly string[]) {
  const { raster, context } = createRaster(900, 60 + lines.length * 50);
  context.fillStyle = '#fff';
  context.fillRect(0, 0, raster.width, raster.height);
  context.fillStyle = '#111';
  context.font = '28px sans-serif';
  const extents = lines.map((line, i) => {
    context.fillText(line, 40, 60 + i * 50);
    return { left: 40, right: 40 + context.measureText(line).width, baseline: 60 + i * 50 };
  });
  return { raster, extents };
}

describe('createTesseractReader', () => {
  it.each(['best', 'fast'] as const)('reads drawn lines into text items whose boxes lie where the text was drawn, with the %s model', async (model) => {
    const reader = createTesseractReader(model);
    const { raster, extents } = drawnLines(LINES);
    const items = readPageTextItems(await reader.read(greyOfRaster(raster), { dpi: 300 }));
    expect(items.map((i) => i.str)).toEqual(LINES);
    items.forEach((item, i) => {
      const { left, right, baseline } = extents[i];
      const W = raster.width;
      const H = raster.height;
      expect(item.leftPct).toBeCloseTo((left / W) * 100, 0);
      expect(item.leftPct + item.widthPct).toBeCloseTo((right / W) * 100, 0);
      expect(item.topPct).toBeLessThan((baseline / H) * 100);
      expect(item.topPct + item.heightPct).toBeGreaterThan(((baseline - 4) / H) * 100);
      expect(item.confidences).toHaveLength(item.str.length);
    });
  });

  it('a read aborted while it runs rejects with AbortError, and the next read still works', async () => {
    const reader = createTesseractReader();
    const { raster } = drawnLines(LINES);
    const controller = new AbortController();
    const first = reader.read(greyOfRaster(raster), { signal: controller.signal });
    setTimeout(() => controller.abort(), 50);
    await expect(first).rejects.toMatchObject({ name: 'AbortError' });
    const again = readPageTextItems(await reader.read(greyOfRaster(raster)));
    expect(again.map((i) => i.str)).toEqual(LINES);
  });

  it('reads a line digits only when asked, and the next read is unrestricted again', async () => {
    const reader = createTesseractReader();
    const digits = drawnLines(['SO15 4111 1111']);
    const line = readPageTextItems(await reader.read(greyOfRaster(digits.raster), { dpi: 300, characters: '0123456789', singleLine: true }));
    expect(line.map((i) => i.str).join(' ')).toMatch(/^[0-9 ]+$/);
    const again = readPageTextItems(await reader.read(greyOfRaster(drawnLines(LINES).raster), { dpi: 300 }));
    expect(again.map((i) => i.str)).toEqual(LINES);
  });

  it('takes the model folder from the model address', () => {
    expect(modelFolder('/assets/tessdata-Ab3_x/eng.traineddata.gz')).toBe('/assets/tessdata-Ab3_x');
    expect(() => modelFolder('/assets/eng.traineddata-Ab3_x.gz')).toThrow();
  });
});
