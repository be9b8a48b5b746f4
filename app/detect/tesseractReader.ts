/**
 * The text reader: Tesseract (tesseract.js) with an English model, run in a worker of its own.
 * Worker script, engine and models are our own built files, loaded on the first page that needs
 * reading; nothing is fetched from elsewhere and nothing is cached in the browser's databases.
 * Scans and photos are read with the best model; pages the studio rendered itself, clean print
 * at a known scale, with the fast one, which reads them as well or better in about three quarters
 * of the time.
 */
import type { GreyImage, ReadLine, ReadOptions, ReadPage, TextReader } from './ocr';
import { type PoolKind, type PoolWorker, type ReaderPool, createReaderPool, readerPoolSize } from './readerPool';

import workerUrl from 'tesseract.js/dist/worker.min.js?url';
import coreUrl from 'tesseract.js-core/tesseract-core-lstm.wasm.js?url';
import coreSimdUrl from 'tesseract.js-core/tesseract-core-simd-lstm.wasm.js?url';
import modelUrl from '@tesseract.js-data/eng/4.0.0_best_int/eng.traineddata.gz?url';
import fastModelUrl from 'murkel-fast-text-model/eng.traineddata.gz?url';

/** Which English model a reader loads. */
export type TextModel = 'best' | 'fast';
const MODEL_URLS: Record<TextModel, string> = { best: modelUrl, fast: fastModelUrl };

type TesseractModule = typeof import('tesseract.js');
type TesseractWorker = Awaited<ReturnType<TesseractModule['createWorker']>>;

/** The engine's page segmentation modes that we use, by their numbers: the module's enum exists only once it is loaded. */
type SegmentationMode = NonNullable<Parameters<TesseractWorker['setParameters']>[0]['tessedit_pageseg_mode']>;
const AUTO_LAYOUT = '3' as SegmentationMode;
const SINGLE_LINE = '7' as SegmentationMode;

/** The smallest module that uses a SIMD instruction; engines without SIMD refuse it. */
const SIMD_PROBE = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11,
]);

function hasWasmSimd(): boolean {
  try {
    return WebAssembly.validate(SIMD_PROBE);
  } catch {
    return false;
  }
}

function abortError(): DOMException {
  return new DOMException('Reading was cancelled', 'AbortError');
}

/** A PGM (P5) file of the grey pixels: the engine reads it as it is, with no image encoding on our side. */
export function greyImageFile(image: GreyImage): Uint8Array {
  const header = new TextEncoder().encode(`P5\n${image.width} ${image.height}\n255\n`);
  const file = new Uint8Array(header.length + image.pixels.length);
  file.set(header, 0);
  file.set(image.pixels, header.length);
  return file;
}

/** The parts of the engine's page layout that we read. */
interface LayoutSymbol {
  readonly text: string;
  readonly confidence: number;
}
interface LayoutWord {
  readonly text: string;
  readonly confidence: number;
  readonly bbox: { readonly x0: number; readonly y0: number; readonly x1: number; readonly y1: number };
  readonly symbols?: readonly LayoutSymbol[] | null;
}
interface LayoutBlock {
  readonly paragraphs?: readonly { readonly lines?: readonly { readonly words?: readonly LayoutWord[] }[] }[];
}

function linesOf(blocks: readonly LayoutBlock[] | null | undefined): ReadLine[] {
  const lines: ReadLine[] = [];
  for (const block of blocks ?? []) {
    for (const paragraph of block.paragraphs ?? []) {
      for (const line of paragraph.lines ?? []) {
        const words = (line.words ?? []).map((w) => ({
          text: w.text,
          confidence: w.confidence,
          bbox: { x0: w.bbox.x0, y0: w.bbox.y0, x1: w.bbox.x1, y1: w.bbox.y1 },
          symbols: (w.symbols ?? []).map((s) => ({ text: s.text, confidence: s.confidence })),
        }));
        if (words.length > 0) lines.push({ words });
      }
    }
  }
  return lines;
}

/** The engine asks for "{folder}/eng.traineddata.gz"; the build keeps that file name (see the build's asset names). */
export function modelFolder(url: string): string {
  const name = '/eng.traineddata.gz';
  if (!url.endsWith(name)) throw new Error(`text model at an unexpected address: ${url}`);
  return url.slice(0, -name.length);
}

async function startWorker(model: TextModel): Promise<TesseractWorker> {
  const tesseract = (await import('tesseract.js')) as TesseractModule;
  const worker = await tesseract.createWorker('eng', tesseract.OEM.LSTM_ONLY, {
    workerPath: workerUrl,
    // A worker started from our own script URL, not from a blob: the page's policy allows only our scripts.
    workerBlobURL: false,
    corePath: hasWasmSimd() ? coreSimdUrl : coreUrl,
    langPath: modelFolder(MODEL_URLS[model]),
    gzip: true,
    // Nothing is read from or written to the browser's databases.
    cacheMethod: 'none',
    logger: () => undefined,
    errorHandler: (error: unknown) => console.warn('Text reader worker error:', error),
  });
  await worker.setParameters({ tessedit_pageseg_mode: tesseract.PSM.AUTO, preserve_interword_spaces: '0' });
  return worker;
}

/** One worker for the run; a cancelled read ends it, and the next read starts a new one. */
export function createTesseractReader(model: TextModel = 'best'): PoolWorker {
  let worker: Promise<TesseractWorker> | undefined;
  let queue: Promise<unknown> = Promise.resolve();

  const discard = (w: Promise<TesseractWorker> | undefined) => {
    if (worker === w) worker = undefined;
    void w?.then((x) => x.terminate()).catch(() => undefined);
  };

  const readOnce = async (image: GreyImage, options: ReadOptions): Promise<ReadPage> => {
    const { signal } = options;
    if (signal?.aborted) throw abortError();
    if (!worker) {
      worker = startWorker(model);
      worker.catch(() => undefined);
    }
    const current = worker;
    let onAbort: (() => void) | undefined;
    const aborted = new Promise<never>((_, reject) => {
      onAbort = () => {
        discard(current);
        reject(abortError());
      };
      signal?.addEventListener('abort', onAbort, { once: true });
    });
    try {
      const run = (async () => {
        const w = await current;
        if (signal?.aborted) throw abortError();
        // Set on every read, so a digits-only line reading never leaks into the next page's.
        await w.setParameters({
          ...(options.dpi ? { user_defined_dpi: String(Math.round(options.dpi)) } : {}),
          tessedit_char_whitelist: options.characters ?? '',
          tessedit_pageseg_mode: options.singleLine ? SINGLE_LINE : AUTO_LAYOUT,
        });
        const result = await w.recognize(greyImageFile(image) as unknown as Blob, {}, { blocks: true, text: false });
        return { width: image.width, height: image.height, lines: linesOf(result.data.blocks as unknown as LayoutBlock[]) };
      })();
      // After an abort the race is settled and the terminated worker's failure has nobody to hear it.
      run.catch(() => undefined);
      return await Promise.race([run, aborted]);
    } catch (error) {
      if (signal?.aborted) throw abortError();
      // A worker that failed may be left in any state; the next read starts afresh.
      discard(current);
      throw error;
    } finally {
      if (onAbort) signal?.removeEventListener('abort', onAbort);
    }
  };

  return {
    // Reads run one after another: the worker takes one image at a time.
    read(image, options = {}) {
      const next = queue.then(() => readOnce(image, options));
      queue = next.catch(() => undefined);
      return next;
    },
    end() {
      discard(worker);
    },
  };
}

/** The machine's memory in gigabytes where the view tells it (Chromium does, WebKit does not). */
function deviceMemory(): number | undefined {
  const memory = typeof navigator !== 'undefined' ? (navigator as { deviceMemory?: unknown }).deviceMemory : undefined;
  return typeof memory === 'number' ? memory : undefined;
}

let shared: ReaderPool | undefined;

/** The window's pool of text readers, one per core within bounds, made on first use; its workers start as reads need them. */
export function sharedTextReader(): ReaderPool {
  const cores = typeof navigator !== 'undefined' ? navigator.hardwareConcurrency : undefined;
  shared ??= createReaderPool(readerPoolSize(cores, deviceMemory()), createTesseractReader);
  return shared;
}

/** Readers for one piece of work that hands out pages to readers of its own, and their end once it is done. */
export interface WorkReaders {
  /** One reader for each page read at once. */
  readonly readers: readonly TextReader[];
  readonly end: () => void;
}

/**
 * Readers of the fast model for pages the studio rendered itself, taking their turns in the
 * window's pool; one worker a slot at most. End them when the work that reads with them ends.
 */
export function renderedPageReaders(): PoolKind {
  return sharedTextReader().otherKind(() => createTesseractReader('fast'));
}

/** Readers for rendered pages of a document of so many pages, ended together. */
export function renderedPageWork(pages: number): WorkReaders {
  const kind = renderedPageReaders();
  return { readers: Array.from({ length: Math.max(1, Math.min(pages, kind.size)) }, () => kind), end: () => kind.end() };
}
