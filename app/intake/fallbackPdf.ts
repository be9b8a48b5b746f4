/** The in-process PDF engine (pdf.js): made ready on first use, parses on one worker of its own. */
import type { PDFDocumentProxy, PDFPageProxy, PDFWorker } from 'pdfjs-dist';
import { type PageText, extractPageText } from '../detect';
import { detectPageOffThread, pageHasFindingsOffThread, warmPageDetection } from '../detect/pageOffThread';
import type { TextItem } from '../model/textTypes';
import { type GlyphFont, type OperatorListLike, TEXT_OPS, placeGlyphs } from '../detect/glyphGeometry';
import { addGlyphWords, withAppearanceWords } from '../detect/glyphWords';
import { textLayerStatus } from '../detect/textLayer';
import type { TextLayerStatus } from '../model/textTypes';
import { type AnnotationLike, annotationEntries } from '../detect/annotationText';
import { type AnnotationEntry, type AppearanceReading, PAINT_OPERATORS, paintingAnnotations, readAppearances } from '../detect/appearanceText';
import type { BoxStyle } from '../model/redactionBox';
import { BundledCMapReaderFactory } from './pdfCMaps';
import { mapWithLimit } from './boundedPool';
import { holdTaskFrames } from './renderPacing';
import { createRaster } from './rasters';
import { fitRenderScale } from './renderScale';
import { noteStep, stepStart, timeStep } from './stepTimes';
import { fontsOfText } from './textFonts';
import type { LoadedPdf, PageModel } from '../model/studioState';
import type { Raster } from '../model/raster';

export const FALLBACK_ENGINE = 'pdfjs';

type Pdfjs = typeof import('pdfjs-dist');

interface Engine {
  readonly pdfjs: Pdfjs;
  readonly worker: PDFWorker;
}

let engine: Promise<Engine> | undefined;

async function loadEngine(): Promise<Engine> {
  const [pdfjs, workerModule] = await Promise.all([
    import('pdfjs-dist'),
    // The worker script is one of our own built files, never a CDN.
    import('pdfjs-dist/build/pdf.worker.min.mjs?url'),
  ]);
  pdfjs.GlobalWorkerOptions.workerSrc = workerModule.default;
  return { pdfjs, worker: new pdfjs.PDFWorker() };
}

/** The engine, made ready once and shared by every open and text check of the run. */
export function readyFallbackEngine(): Promise<Engine> {
  if (!engine) {
    engine = loadEngine().catch((error: unknown) => {
      engine = undefined;
      throw error;
    });
  }
  return engine;
}

/**
 * Makes the engine ready ahead of need: loading pdf.js and starting its worker is a good part of a
 * session's first open, and so is starting the worker that detects the pages. A failure is left for
 * that open to meet and report.
 */
export function warmFallbackEngine(): void {
  readyFallbackEngine().catch(() => undefined);
  warmPageDetection();
}

/**
 * Opens bytes with pdf.js. Nothing is fetched from elsewhere: CMaps come from our own assets, there
 * is no standard font data and no eval; fonts that are not embedded are drawn with the system's faces. A file that needs a password fails
 * with "PDF_LOCKED", as the native engine does, so the user gets the same alert.
 */
export async function openPdfjsDocument(bytes: Uint8Array, password?: string): Promise<PDFDocumentProxy> {
  const { pdfjs, worker } = await readyFallbackEngine();
  const task = pdfjs.getDocument({
    // pdf.js hands the buffer to its worker, so it gets a copy of its own.
    data: bytes.slice(),
    worker,
    isEvalSupported: false,
    useWorkerFetch: false,
    CMapReaderFactory: BundledCMapReaderFactory,
    cMapPacked: true,
    useSystemFonts: true,
    disableAutoFetch: true,
    disableStream: true,
    disableRange: true,
    enableXfa: false,
    verbosity: 0,
    ...(password !== undefined ? { password } : {}),
  });
  try {
    return await task.promise;
  } catch (error) {
    await task.destroy().catch(() => undefined);
    if ((error as { name?: unknown } | null)?.name === 'PasswordException') {
      throw new Error('PDF_LOCKED');
    }
    throw error;
  }
}

type ReadPageText = PageText & { textLayer?: TextLayerStatus };

/** What a page's text content and annotations give, before its glyphs are placed. */
interface PageBasics {
  readonly text: ReadPageText;
  readonly content: Awaited<ReturnType<PDFPageProxy['getTextContent']>>;
  /** Every annotation the page shows; those that say they hold text are read as items too. */
  readonly annotations: readonly AnnotationEntry[];
  readonly viewport: readonly number[];
}

/** A page's text with its annotations' drawn text, and what of their drawing is still to be read from pixels. */
type PageReading = { readonly text: ReadPageText; readonly appearances?: AppearanceReading };

async function readPageBasics(page: PDFPageProxy): Promise<PageBasics> {
  const content = await timeStep('open: text content', () => page.getTextContent());
  const viewport = page.getViewport({ scale: 1 });
  const extracted = extractPageText(viewport, content);
  const textLayer = textLayerStatus(extracted.items, content);
  const text = textLayer ? { ...extracted, textLayer } : extracted;
  let annotations: AnnotationEntry[] = [];
  try {
    const data = (await timeStep('open: annotations', () => page.getAnnotations({ intent: 'display' }))) as AnnotationLike[];
    annotations = annotationEntries(data, viewport.transform, text.width, text.height);
  } catch (error) {
    console.warn('Annotations could not be read, their text is not checked:', error);
  }
  return { text, content, annotations, viewport: viewport.transform };
}

const entryItem = (e: AnnotationEntry): TextItem => ({ str: e.str, leftPct: e.box.x, topPct: e.box.y, widthPct: e.box.w, heightPct: e.box.h });

/**
 * The page's text with word boxes where its glyphs are known, then its annotations' text: what each
 * says it holds, and what its appearance draws where that differs.
 */
async function withGlyphWords(page: PDFPageProxy, basics: PageBasics, pageNumber: number): Promise<PageReading> {
  const { text, content, annotations } = basics;
  const { width, height } = text;
  const saying = annotations.filter((a) => a.readsAsText);
  try {
    const { pdfjs } = await readyFallbackEngine();
    const { glyphs, painting } = await timeStep('open: glyphs', () => pageGlyphs(pdfjs, page, basics.viewport));
    const start = stepStart();
    const items = addGlyphWords(text.items, content, glyphs, width, height);
    const extra = saying.map((a) => withAppearanceWords(entryItem(a), a.id, glyphs, width, height));
    const appearances = readAppearances(annotations, glyphs, painting, pageNumber, width, height);
    noteStep('open: glyph words', start);
    return { text: { ...text, items: [...items, ...extra, ...appearances.items] }, appearances };
  } catch (error) {
    console.warn('Glyph positions unavailable, findings cover whole text runs:', error);
    // Without the drawing's glyphs, every shown annotation is read from its pixels.
    const toRead = annotations.map((a) => ({ box: a.box, subtype: a.subtype, holds: a.str }));
    return { text: { ...text, items: [...text.items, ...saying.map(entryItem)] }, appearances: { items: [], toRead, drawn: [] } };
  }
}

/**
 * The page's displayed size at scale 1 and its positioned text, with word boxes where its glyphs are
 * known. Filled form fields and text annotations follow the page's own text as items of their own.
 */
export async function readPdfjsPageText(page: PDFPageProxy): Promise<ReadPageText> {
  const basics = await readPageBasics(page);
  if (basics.text.items.length === 0 && basics.annotations.length === 0) return basics.text;
  return (await withGlyphWords(page, basics, page.pageNumber)).text;
}

/**
 * A page's text and findings. Placing glyphs means parsing the page's drawing a second time
 * (decoding its images too), so it is done at once only where something was found or annotations
 * need their own words; elsewhere the words are read later, on request. Word boxes only narrow
 * boxes, so a page with no finding over whole runs has none over words either. Where glyphs are
 * placed, the findings over runs would be replaced at once, so the runs are only asked whether
 * they hold any.
 */
async function readAndDetectPage(page: PDFPageProxy, pageNumber: number, style: BoxStyle) {
  const basics = await readPageBasics(page);
  const { width, height } = basics.text;
  const geometry = { pageNumber, width, height };
  const timed = async <T>(run: () => Promise<T>): Promise<T> => {
    const start = stepStart();
    const result = await run();
    noteStep('open: detect', start);
    return result;
  };
  if (basics.annotations.length > 0 || (await timed(() => pageHasFindingsOffThread(basics.text.items, geometry, style)))) {
    const { text, appearances } = await withGlyphWords(page, basics, pageNumber);
    return { text, detectedBoxes: await timed(() => detectPageOffThread(text.items, geometry, style)), appearances };
  }
  const later = basics.text.items.length > 0 ? async () => (await withGlyphWords(page, basics, pageNumber)).text.items : undefined;
  return { text: basics.text, detectedBoxes: [], readWords: later, appearances: undefined };
}

const FONT_WAIT_MS = 5000;

/** The fonts the operator list names, once the engine has handed each over (that happens asynchronously). */
async function loadedFonts(page: PDFPageProxy, ops: OperatorListLike): Promise<Map<string, GlyphFont>> {
  const names = new Set<string>();
  ops.fnArray.forEach((fn, i) => {
    const name = ops.argsArray[i]?.[0];
    if (fn === TEXT_OPS.setFont && typeof name === 'string') names.add(name);
  });
  const fonts = new Map<string, GlyphFont>();
  await Promise.all(
    [...names].map(
      (name) =>
        new Promise<void>((resolve) => {
          // A font the engine never hands over must not hold up the open: its runs keep their whole box.
          const giveUp = setTimeout(resolve, FONT_WAIT_MS);
          try {
            page.commonObjs.get(name, (font: unknown) => {
              if (font && typeof font === 'object') fonts.set(name, font as GlyphFont);
              clearTimeout(giveUp);
              resolve();
            });
          } catch {
            clearTimeout(giveUp);
            resolve();
          }
        }),
    ),
  );
  return fonts;
}

/** Every glyph the page draws as the burn renders it, annotation appearances included, and which annotations paint. */
async function pageGlyphs(pdfjs: Pdfjs, page: PDFPageProxy, viewport: readonly number[]) {
  const ops = await page.getOperatorList({ annotationMode: pdfjs.AnnotationMode.ENABLE });
  const fonts = await loadedFonts(page, ops);
  const glyphs = placeGlyphs(ops, (name) => fonts.get(name), viewport);
  const codes = pdfjs.OPS as Record<string, number | undefined>;
  const paint = new Set(PAINT_OPERATORS.map((name) => codes[name]).filter((code): code is number => code !== undefined));
  const painting = paintingAnnotations(ops, paint, TEXT_OPS.beginAnnotation, TEXT_OPS.endAnnotation);
  // The operator list is kept by pdf.js for a next use; read once at open, it would only hold memory.
  page.cleanup();
  return { glyphs, painting };
}

async function renderPdfjsPage(page: PDFPageProxy, width: number, height: number, requested?: number): Promise<Raster> {
  const scale = fitRenderScale(width, height, requested);
  const { raster, context } = createRaster(width * scale, height * scale);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, raster.width, raster.height);
  const release = holdTaskFrames();
  try {
    await page.render({
      canvasContext: context as CanvasRenderingContext2D,
      viewport: page.getViewport({ scale }),
    }).promise;
  } finally {
    release();
  }
  // pdf.js keeps each drawn page's operator list and images for a next drawing; a burn draws every
  // page once, and kept they would make memory grow with the page count. (Refused, harmlessly,
  // while another drawing of the page is under way.)
  page.cleanup();
  return raster;
}

/**
 * Pages read at once: the engine's worker parses the next pages while this thread places glyphs
 * and the page worker detects the pages before, so both cores work during an open. Each page asks
 * the engine twice (its text, then its drawing) and waits between, so with only a few pages under
 * way the engine's worker often stands idle waiting for the next request.
 */
const PAGES_READ_AT_ONCE = 8;

/**
 * Opens the file with pdf.js; every page's text is extracted and detected once, here. `onPageRead`
 * is told of each page as soon as it is done, in the order pages finish.
 */
export async function openFallbackPdf(
  source: Blob | Uint8Array,
  style: BoxStyle,
  password?: string,
  onPageRead?: (page: PageModel) => void,
): Promise<LoadedPdf> {
  const doc = await timeStep('open: document', async () =>
    openPdfjsDocument(source instanceof Uint8Array ? source : new Uint8Array(await source.arrayBuffer()), password),
  );
  let closed = false;
  const close = () => {
    if (closed) return;
    closed = true;
    doc.destroy().catch(() => undefined);
  };
  try {
    const pages = await mapWithLimit(doc.numPages, PAGES_READ_AT_ONCE, async (index): Promise<PageModel> => {
      const n = index + 1;
      const page = await timeStep('open: page', () => doc.getPage(n));
      const { text, detectedBoxes, readWords, appearances } = await readAndDetectPage(page, n, style);
      const { width, height, items, textLayer } = text;
      const model: PageModel = {
        pageNumber: n,
        width,
        height,
        textItems: items,
        ...(textLayer ? { textLayer } : {}),
        detectedBoxes,
        ...(readWords ? { readWords } : {}),
        ...(appearances && appearances.toRead.length > 0 ? { appearancesToRead: appearances.toRead } : {}),
        ...(appearances && appearances.drawn.length > 0 ? { drawnAppearances: appearances.drawn } : {}),
        textFonts: () => fontsOfText(items, page.commonObjs),
        renderPage: async (scale?: number) => {
          // pdf.js tears a document down asynchronously; a render asked for after close must not slip through.
          if (closed) throw new Error('PDF document is closed');
          return timeStep('render', () => renderPdfjsPage(page, width, height, scale));
        },
      };
      onPageRead?.(model);
      return model;
    });
    return { numPages: doc.numPages, pages, engine: FALLBACK_ENGINE, close };
  } catch (error) {
    close();
    throw error;
  }
}
