/** Writes a PDF whose every page is one lossless image of the burnt source page, and nothing else. */
import {
  PDFDocument,
  PDFName,
  PDFRawStream,
  PDFRef,
  concatTransformationMatrix,
  drawObject,
  popGraphicsState,
  pushGraphicsState,
} from 'pdf-lib';
import type { LoadedPdf, PageModel, Raster } from '../intake/studioState';
import type { RedactionBox } from '../workspace/redactionBox';
import { burnBoxesIntoRaster } from './burnRenderer';
import { packAndDeflateOffThread } from './deflate';
import { packPixels } from './pixelPacking';
import { noteStep, stepStart, timeStep } from '../intake/stepTimes';
import { releaseRaster } from '../intake/rasters';
import { readableContext } from './rasterSurface';

export const SANITIZED_PRODUCER = 'Murkel Studio Engine v1.0 (100% Cryptographically Sanitized On-Device)';
export const SANITIZED_CREATOR = 'Murkel Studio';
/** 1 January 1970, 00:00:00 UTC: the output carries no time of creation. */
const FIXED_DATE = new Date(0);
const RENDER_SCALE = 2;
const IMAGE_NAME = 'Im1';

export type PageProgress = (page: number, count: number) => void;

/**
 * Pages whose images may be compressing on the worker while later pages render: enough to keep
 * both cores busy, few enough that memory stays flat however long the document.
 */
const PAGES_IN_FLIGHT = 2;

/** A step's outcome kept as a value, so a failure waits its turn instead of going unhandled. */
type Settled<T> = { readonly value: T } | { readonly error: unknown };

function settle<T>(promise: Promise<T>): Promise<Settled<T>> {
  return promise.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
}

async function unwrap<T>(settled: Promise<Settled<T>>): Promise<T> {
  const outcome = await settled;
  if ('error' in outcome) throw outcome.error;
  return outcome.value;
}

interface PageInFlight {
  readonly pageModel: PageModel;
  readonly image: Promise<Settled<PageImage>>;
}

/**
 * Renders, burns and flattens every page of the source into a new PDF. Pages are taken in order;
 * while one is burnt the next is already being drawn, and its image is compressed on a worker
 * while later pages render. Pages are added to the document in order, so the same input gives
 * the same bytes.
 */
export async function writeSanitizedPdf(
  source: LoadedPdf,
  boxes: readonly RedactionBox[],
  progress?: PageProgress,
): Promise<Blob> {
  const bytes = await writeSanitizedPdfBytes(source, boxes, progress);
  return new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'application/pdf' });
}

/**
 * The same output as bytes. WebKit keeps a Blob's bytes in another process, so making one and
 * reading it back costs far more than the bytes' size suggests; the burn checks these bytes first.
 */
export async function writeSanitizedPdfBytes(
  source: LoadedPdf,
  boxes: readonly RedactionBox[],
  progress?: PageProgress,
): Promise<Uint8Array> {
  // No library metadata: the information dictionary below is the only one written.
  const doc = await PDFDocument.create({ updateMetadata: false });
  const count = source.numPages;
  const inFlight: PageInFlight[] = [];
  let ahead: Promise<Settled<Raster>> | null = null;
  try {
    for (let page = 1; page <= count; page++) {
      progress?.(page, count);
      const pageModel = source.pages[page - 1];
      if (!pageModel) throw new Error(`Missing page ${page}`);
      const rendering: Promise<Settled<Raster>> = ahead ?? settle(pageModel.renderPage(RENDER_SCALE));
      ahead = null;
      const raster = await timeStep('burn: wait for render', () => unwrap(rendering));
      // The next page's drawing commands are parsed by the engine's worker while this one is burnt.
      const next = page < count ? source.pages[page] : undefined;
      if (next) ahead = settle(next.renderPage(RENDER_SCALE));
      const pixels = burnAndRead(
        raster,
        boxes.filter((box) => box.page === page && box.active),
      );
      inFlight.push({ pageModel, image: settle(compressPage(pixels)) });
      if (inFlight.length >= PAGES_IN_FLIGHT) await timeStep('burn: wait for image', () => addNextPage(doc, inFlight));
    }
    while (inFlight.length > 0) await timeStep('burn: wait for image', () => addNextPage(doc, inFlight));
  } finally {
    // A page drawn ahead of a failure is given back too.
    void ahead?.then((outcome) => {
      if ('value' in outcome) releaseRaster(outcome.value);
    });
  }
  writeFixedInfo(doc);
  return timeStep('burn: save', () => doc.save());
}

interface PageImage {
  readonly width: number;
  readonly height: number;
  readonly components: 1 | 3;
  /** The channels as Flate streams' data, or raw where the library compresses them. */
  readonly colour: Uint8Array;
  readonly alpha: Uint8Array | null;
  readonly compressed: boolean;
}

/** Burns the page's boxes into the rendered raster and keeps only its pixels; the raster is released at once. */
function burnAndRead(raster: Raster, pageBoxes: readonly RedactionBox[]): ImageData {
  const start = stepStart();
  try {
    burnBoxesIntoRaster(raster, pageBoxes);
    const ctx = readableContext(raster);
    if (!ctx) throw new Error('Could not get 2D canvas context');
    return ctx.getImageData(0, 0, raster.width, raster.height);
  } finally {
    releaseRaster(raster);
    noteStep('burn: burn and read back', start);
  }
}

/** Packs and compresses the pixels on the worker, or packs them here where the platform has no native compressor. */
async function compressPage(pixels: ImageData): Promise<PageImage> {
  const { width, height } = pixels;
  if (typeof CompressionStream !== 'function') {
    return { width, height, ...packPixels(pixels.data), compressed: false };
  }
  return { width, height, ...(await packAndDeflateOffThread(pixels.data)), compressed: true };
}

/** Adds the oldest page in flight to the document, once its image is ready. */
async function addNextPage(doc: PDFDocument, inFlight: PageInFlight[]): Promise<void> {
  const entry = inFlight.shift();
  if (!entry) return;
  const image = await unwrap(entry.image);
  const imageRef = doc.context.nextRef();
  addImagePage(doc, entry.pageModel.width, entry.pageModel.height, imageRef);
  embedLosslessImage(doc, image, imageRef);
}

/**
 * Writes the pixels as a Flate-compressed image XObject, one grey channel where every pixel is
 * grey, with the alpha channel as soft mask where any pixel is not opaque. The stream goes in
 * as it is: no PNG round trip, no second compression.
 */
function embedLosslessImage(doc: PDFDocument, image: PageImage, ref: PDFRef): void {
  const { width, height } = image;
  const imageDict: ImageDict = {
    Type: 'XObject',
    Subtype: 'Image',
    Width: width,
    Height: height,
    ColorSpace: image.components === 1 ? 'DeviceGray' : 'DeviceRGB',
    BitsPerComponent: 8,
  };
  const colour = flateStream(doc, image.colour, imageDict, image.compressed);
  if (image.alpha) {
    const alpha = flateStream(doc, image.alpha, { ...imageDict, ColorSpace: 'DeviceGray' }, image.compressed);
    colour.dict.set(PDFName.of('SMask'), doc.context.register(alpha));
  }
  doc.context.assign(ref, colour);
}

type ImageDict = Record<string, string | number>;

/** A Flate stream of bytes already compressed, or compressed by the library. */
function flateStream(doc: PDFDocument, bytes: Uint8Array, dict: ImageDict, compressed: boolean): PDFRawStream {
  if (!compressed) return doc.context.flateStream(bytes, dict);
  return doc.context.stream(bytes, { ...dict, Filter: 'FlateDecode' });
}

/**
 * A page of width × height points whose only content draws the image over the whole page.
 * Resources and contents are set directly: the library's drawing helpers would add empty font,
 * graphics-state and annotation entries and a randomly named image, and the same input should
 * give the same bytes.
 */
function addImagePage(doc: PDFDocument, width: number, height: number, imageRef: PDFRef): void {
  const page = doc.addPage([width, height]);
  const context = doc.context;
  const content = context.contentStream([
    pushGraphicsState(),
    concatTransformationMatrix(width, 0, 0, height, 0, 0),
    drawObject(IMAGE_NAME),
    popGraphicsState(),
  ]);
  page.node.set(PDFName.of('Contents'), context.register(content));
  page.node.set(PDFName.of('Resources'), context.obj({ XObject: { [IMAGE_NAME]: imageRef } }));
  page.node.delete(PDFName.of('Annots'));
}

/** The eight information entries, fixed: nothing of the source, no time of creation. */
function writeFixedInfo(doc: PDFDocument): void {
  doc.setTitle('');
  doc.setAuthor('');
  doc.setSubject('');
  doc.setKeywords([]);
  doc.setProducer(SANITIZED_PRODUCER);
  doc.setCreator(SANITIZED_CREATOR);
  doc.setCreationDate(FIXED_DATE);
  doc.setModificationDate(FIXED_DATE);
}
