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
import type { LoadedPdf, PageModel } from '../intake/studioState';
import type { RedactionBox } from '../workspace/redactionBox';
import { burnBoxesIntoRaster } from './burnRenderer';
import { deflateOffThread } from './deflate';
import { packPixels, type PackedPixels } from './pixelPacking';
import { readableContext, releaseRaster } from './rasterSurface';

export const SANITIZED_PRODUCER = 'Murkel Studio Engine v1.0 (100% Cryptographically Sanitized On-Device)';
export const SANITIZED_CREATOR = 'Murkel Studio';
/** 1 January 1970, 00:00:00 UTC: the output carries no time of creation. */
const FIXED_DATE = new Date(0);
const RENDER_SCALE = 2;
const IMAGE_NAME = 'Im1';

export type PageProgress = (page: number, count: number) => void;

/** Renders, burns and flattens every page of the source, one page at a time, into a new PDF. */
export async function writeSanitizedPdf(
  source: LoadedPdf,
  boxes: readonly RedactionBox[],
  progress?: PageProgress,
): Promise<Blob> {
  // No library metadata: the information dictionary below is the only one written.
  const doc = await PDFDocument.create({ updateMetadata: false });
  const count = source.numPages;
  // Page n's image is compressed while page n + 1 renders; never more than one at a time.
  // It settles with the failure, if any, so no rejection is left unhandled while a page renders.
  let compressing: Promise<{ error: unknown } | null> = Promise.resolve(null);
  for (let page = 1; page <= count; page++) {
    progress?.(page, count);
    const pageModel = source.pages[page - 1];
    if (!pageModel) throw new Error(`Missing page ${page}`);
    const image = await renderBurntPage(
      pageModel,
      boxes.filter((box) => box.page === page && box.active),
    );
    const failed = await compressing;
    if (failed) throw failed.error;
    const imageRef = doc.context.nextRef();
    addImagePage(doc, pageModel.width, pageModel.height, imageRef);
    compressing = embedLosslessImage(doc, image, imageRef).then(
      () => null,
      (error: unknown) => ({ error }),
    );
  }
  const failed = await compressing;
  if (failed) throw failed.error;
  writeFixedInfo(doc);
  const bytes = await doc.save();
  return new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'application/pdf' });
}

interface PageImage {
  readonly width: number;
  readonly height: number;
  readonly packed: PackedPixels;
}

/** Renders the page at scale 2, burns its boxes and keeps only the packed pixels. */
async function renderBurntPage(pageModel: PageModel, pageBoxes: readonly RedactionBox[]): Promise<PageImage> {
  const raster = await pageModel.renderPage(RENDER_SCALE);
  let pixels: ImageData;
  try {
    burnBoxesIntoRaster(raster, pageBoxes);
    const ctx = readableContext(raster);
    if (!ctx) throw new Error('Could not get 2D canvas context');
    pixels = ctx.getImageData(0, 0, raster.width, raster.height);
  } finally {
    // Released before anything else happens, so a long document holds one page raster at most.
    releaseRaster(raster);
  }
  return { width: pixels.width, height: pixels.height, packed: packPixels(pixels.data) };
}

/**
 * Writes the pixels as a Flate-compressed image XObject, one grey channel where every pixel is
 * grey, with the alpha channel as soft mask where any pixel is not opaque. The stream goes in
 * as it is: no PNG round trip, no second compression.
 */
async function embedLosslessImage(doc: PDFDocument, image: PageImage, ref: PDFRef): Promise<void> {
  const { width, height, packed } = image;
  const imageDict: ImageDict = {
    Type: 'XObject',
    Subtype: 'Image',
    Width: width,
    Height: height,
    ColorSpace: packed.components === 1 ? 'DeviceGray' : 'DeviceRGB',
    BitsPerComponent: 8,
  };
  const [colour, alpha] = await Promise.all([
    compressedStream(doc, packed.colour, imageDict),
    packed.alpha && compressedStream(doc, packed.alpha, { ...imageDict, ColorSpace: 'DeviceGray' }),
  ]);
  if (alpha) colour.dict.set(PDFName.of('SMask'), doc.context.register(alpha));
  doc.context.assign(ref, colour);
}

type ImageDict = Record<string, string | number>;

/** A Flate stream of the bytes, compressed natively where the platform can, else by the library. */
async function compressedStream(doc: PDFDocument, bytes: Uint8Array, dict: ImageDict): Promise<PDFRawStream> {
  if (typeof CompressionStream !== 'function') return doc.context.flateStream(bytes, dict);
  return doc.context.stream(await deflateOffThread(bytes), { ...dict, Filter: 'FlateDecode' });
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
