/**
 * Checking a page's text layer against its ink: a few of its longest lines are drawn at reading
 * resolution, read, and compared with what the layer says there.
 */
import { cropGrey } from '../detect/imagePrep';
import { layerVerdict, sampleItems } from '../detect/layerAgreement';
import type { GreyImage, TextReader } from '../detect/ocr';
import type { PageModel } from '../model/studioState';
import { greyOfRaster } from './greyPixels';
import { readPrepared } from './pageReading';
import { releaseRaster } from './rasters';
import { fitRenderScale } from './renderScale';

/** Pages whose text layer is checked against their ink, at most: reading even one line takes a moment. */
export const LAYER_CHECK_PAGES = 5;

/** Whether the layer says what the page shows; null when its lines cannot be read to tell. */
export async function layerMatchesInk(page: PageModel, reader: TextReader, dpi: number, signal: AbortSignal): Promise<boolean | null> {
  const samples = sampleItems(page.textItems);
  if (samples.length === 0) return null;
  const scale = fitRenderScale(page.width, page.height, dpi / 72);
  const raster = await page.renderPage(scale);
  let grey: GreyImage;
  try {
    grey = greyOfRaster(raster);
  } finally {
    releaseRaster(raster);
  }
  const results: { layer: string; read: string }[] = [];
  for (const item of samples) {
    const pad = (item.heightPct / 100) * grey.height * 0.5;
    const box = {
      x0: (item.leftPct / 100) * grey.width - pad,
      y0: (item.topPct / 100) * grey.height - pad,
      x1: ((item.leftPct + item.widthPct) / 100) * grey.width + pad,
      y1: ((item.topPct + item.heightPct) / 100) * grey.height + pad,
    };
    const read = await readPrepared(reader, cropGrey(grey, box), scale * 72, signal);
    results.push({ layer: item.str, read: read.lines.flatMap((l) => l.words.map((w) => w.text)).join(' ') });
  }
  return layerVerdict(results);
}
