import { afterEach, describe, expect, it, vi } from 'vitest';
import '../styles.css';
import { fakePage, makeBox, mountCanvas, type Mounted } from '../workspace/canvasTestHarness';
import { pixelBox } from '../workspace/boxEffects';
import type { BBox, BoxStyle } from '../model/redactionBox';
import { burnBoxesIntoRaster } from './burnRenderer';
import { readPixels } from './testing/rasterFixtures';

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

/** A 400 × 100 page raster (a 200 × 50 pt page at scale 2) with a label and a value on one line. */
function textPage(value: string): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = 400;
  canvas.height = 100;
  const ctx = canvas.getContext('2d', { willReadFrequently: true })!;
  ctx.fillStyle = '#fdfcf8';
  ctx.fillRect(0, 0, 400, 100);
  ctx.fillStyle = '#111111';
  ctx.font = '24px sans-serif';
  ctx.fillText('Card', 10, 58);
  ctx.fillText(value, 90, 58);
  return canvas;
}

function crop(raster: HTMLCanvasElement, bbox: BBox): Uint8ClampedArray {
  const r = pixelBox(bbox, raster.width, raster.height);
  return raster.getContext('2d', { willReadFrequently: true })!.getImageData(r.left, r.top, r.width, r.height).data;
}

/** The pixels of the preview image the canvas shows in the box. */
async function previewPixels(bbox: BBox, style: BoxStyle, value: string): Promise<Uint8ClampedArray> {
  mounted?.unmount();
  mounted = await mountCanvas({
    pdfPages: [fakePage(1, 200, 50, async () => textPage(value))],
    initialBoxes: [makeBox('a', bbox, { style })],
  });
  const frame = mounted.container.querySelector<HTMLElement>('[data-box-id="a"] [data-box-frame]')!;
  await vi.waitFor(() => expect(frame.style.backgroundImage).toContain('data:image/png'));
  const url = /url\("(.+)"\)/.exec(frame.style.backgroundImage)![1];
  const image = new Image();
  image.src = url;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  canvas.getContext('2d', { willReadFrequently: true })!.drawImage(image, 0, 0);
  return readPixels(canvas);
}

describe('the canvas preview of blur, mosaic and soften', () => {
  const line: BBox = { x: 20, y: 30, w: 60, h: 40 };
  it.each([
    ['blur', line],
    ['mosaic', line],
    ['mosaic', { x: 2, y: 10, w: 15, h: 80 }],
    ['soften', line],
  ] as const)('%s over %j shows exactly what the burn writes', async (style, bbox) => {
    const burnt = textPage('4111 1111 1111 1111');
    burnBoxesIntoRaster(burnt, [makeBox('a', bbox, { style })]);
    expect(await previewPixels(bbox, style, '4111 1111 1111 1111')).toEqual(crop(burnt, bbox));
  });

  it.each(['blur', 'mosaic'] as const)('%s shows the same preview whatever the value under the box', async (style) => {
    const first = await previewPixels(line, style, '4111 1111 1111 1111');
    expect(await previewPixels(line, style, '5500 0000 0000 0004')).toEqual(first);
  });

  it('shows an opaque grey, not the page through a filter, before the page has been drawn', async () => {
    mounted = await mountCanvas({
      pdfPages: [fakePage(1, 200, 50, () => new Promise(() => {}))],
      initialBoxes: [makeBox('a', line, { style: 'mosaic' })],
    });
    const frame = mounted.container.querySelector<HTMLElement>('[data-box-id="a"] [data-box-frame]')!;
    expect(getComputedStyle(frame).backgroundColor).toBe('rgb(212, 212, 216)');
    expect(getComputedStyle(frame).backdropFilter).toBe('none');
  });
});
