/**
 * Checking a page's text layer against its ink: a few of its longest lines are drawn at reading
 * resolution, read, and compared with what the layer says there.
 */
import { cropGrey } from '../detect/imagePrep';
import { fontSampleItems, fontVerdict } from '../detect/fontDoubt';
import { layerVerdict, sampleItems } from '../detect/layerAgreement';
import type { GreyImage, ReadWord, TextReader } from '../detect/ocr';
import type { PageModel } from '../model/studioState';
import type { TextItem } from '../model/textTypes';
import { greyOfRaster } from './greyPixels';
import { readPrepared } from './pageReading';
import { releaseRaster } from './rasters';
import { fitRenderScale } from './renderScale';

/** Pages whose text layer is checked against their ink, at most: reading even one line takes a moment. */
export const LAYER_CHECK_PAGES = 5;

type Sample = { readonly layer: string; readonly read: string };

/** Where a sample's words are taken from: anywhere in its crop, or only those whose middle lies on its own line. */
type SampleWords = 'crop' | 'own line';

/**
 * Draws the page at reading resolution once and reads each item's line from it, in order. The crop
 * reaches into the lines above and below, whose cut-off strokes read as noise; where the item's
 * glyphs are known to sit in its box, only the words on its own line are kept.
 */
async function readSamples(
  page: PageModel,
  items: readonly TextItem[],
  reader: TextReader,
  dpi: number,
  signal: AbortSignal,
  words: SampleWords = 'crop',
): Promise<Sample[]> {
  const scale = fitRenderScale(page.width, page.height, dpi / 72);
  const raster = await page.renderPage(scale);
  let grey: GreyImage;
  try {
    grey = greyOfRaster(raster);
  } finally {
    releaseRaster(raster);
  }
  const results: Sample[] = [];
  for (const item of items) {
    const pad = (item.heightPct / 100) * grey.height * 0.5;
    const box = {
      x0: (item.leftPct / 100) * grey.width - pad,
      y0: (item.topPct / 100) * grey.height - pad,
      x1: ((item.leftPct + item.widthPct) / 100) * grey.width + pad,
      y1: ((item.topPct + item.heightPct) / 100) * grey.height + pad,
    };
    const read = await readPrepared(reader, cropGrey(grey, box), scale * 72, signal);
    // The item's own line, in the crop's pixels (the crop starts at the page's edge at most).
    const top = (item.topPct / 100) * grey.height - Math.max(0, Math.floor(box.y0));
    const bottom = top + (item.heightPct / 100) * grey.height;
    const onLine = (w: ReadWord) => words === 'crop' || ((w.bbox.y0 + w.bbox.y1) / 2 >= top && (w.bbox.y0 + w.bbox.y1) / 2 <= bottom);
    results.push({ layer: item.str, read: read.lines.flatMap((l) => l.words.filter(onLine).map((w) => w.text)).join(' ') });
  }
  return results;
}

/** Whether the layer says what the page shows; null when its lines cannot be read to tell. */
export async function layerMatchesInk(page: PageModel, reader: TextReader, dpi: number, signal: AbortSignal): Promise<boolean | null> {
  const samples = sampleItems(page.textItems);
  if (samples.length === 0) return null;
  return layerVerdict(await readSamples(page, samples, reader, dpi, signal));
}

/**
 * Whether each font's text on the page says what its lines show, by font: the page is drawn once
 * and a few lines of each font are read. Null for a font whose lines here cannot be read to tell.
 */
export async function fontsMatchInk(
  page: PageModel,
  byFont: ReadonlyMap<string, readonly TextItem[]>,
  reader: TextReader,
  dpi: number,
  signal: AbortSignal,
): Promise<Map<string, boolean | null>> {
  const sampled = [...byFont].map(([font, items]) => [font, fontSampleItems(items)] as const);
  const verdicts = new Map<string, boolean | null>(sampled.map(([font]) => [font, null]));
  const all = sampled.flatMap(([, items]) => items);
  if (all.length === 0) return verdicts;
  const read = await readSamples(page, all, reader, dpi, signal, 'own line');
  let at = 0;
  for (const [font, items] of sampled) {
    verdicts.set(font, fontVerdict(read.slice(at, at + items.length)));
    at += items.length;
  }
  return verdicts;
}
