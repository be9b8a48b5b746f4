/**
 * The page images of a sanitized PDF read back from its own bytes: the very pixels written, so
 * that whatever is made from them (the searchable text) can hold nothing the burn removed.
 */
import { PDFDict, PDFDocument, PDFName, PDFNumber, PDFRawStream, PDFRef, type PDFPage } from 'pdf-lib';
import type { GreyImage } from '../detect/ocr';

export interface WrittenPage {
  /** Page size in points. */
  readonly width: number;
  readonly height: number;
  /** The page image as grey pixels, composited on white where it has an alpha channel. */
  readonly image: GreyImage;
}

async function inflate(bytes: Uint8Array): Promise<Uint8Array> {
  if (typeof DecompressionStream !== 'function') throw new Error('this window cannot decompress the page images');
  const stream = new DecompressionStream('deflate');
  const writer = stream.writable.getWriter();
  writer.write(bytes as Uint8Array<ArrayBuffer>).catch(() => undefined);
  writer.close().catch(() => undefined);
  return new Uint8Array(await new Response(stream.readable).arrayBuffer());
}

function numberOf(dict: PDFDict, key: string): number {
  const value = dict.lookup(PDFName.of(key));
  if (!(value instanceof PDFNumber)) throw new Error(`page image has no ${key}`);
  return value.asNumber();
}

/** The stream's data: only Flate, as the studio's writer makes it, or none at all. */
async function streamData(stream: PDFRawStream): Promise<Uint8Array> {
  const filter = stream.dict.lookup(PDFName.of('Filter'));
  if (filter === undefined) return stream.contents;
  if (filter === PDFName.of('FlateDecode')) return inflate(stream.contents);
  throw new Error('page image is not in the form the studio writes');
}

/** The one image a sanitized page draws. */
function pageImage(page: PDFPage): PDFRawStream {
  const resources = page.node.Resources();
  const xobjects = resources?.lookupMaybe(PDFName.of('XObject'), PDFDict);
  const entries = xobjects?.entries() ?? [];
  if (entries.length !== 1) throw new Error('page does not hold exactly one image');
  const image = page.doc.context.lookup(entries[0][1] as PDFRef);
  if (!(image instanceof PDFRawStream)) throw new Error('page image is not a stream');
  return image;
}

const LUMA = [0.299, 0.587, 0.114] as const;

/** Grey pixels of an 8-bit grey or RGB image, an alpha channel composited on white. */
export function greyPixels(colour: Uint8Array, components: 1 | 3, alpha: Uint8Array | null, count: number): Uint8Array {
  const grey = components === 1 ? colour.slice(0, count) : new Uint8Array(count);
  if (components === 3) {
    for (let p = 0, i = 0; p < count; p++, i += 3) {
      grey[p] = Math.round(colour[i] * LUMA[0] + colour[i + 1] * LUMA[1] + colour[i + 2] * LUMA[2]);
    }
  }
  if (alpha) for (let p = 0; p < count; p++) grey[p] = 255 - Math.round(((255 - grey[p]) * alpha[p]) / 255);
  return grey;
}

async function decodePageImage(page: PDFPage): Promise<GreyImage> {
  const stream = pageImage(page);
  const width = numberOf(stream.dict, 'Width');
  const height = numberOf(stream.dict, 'Height');
  const space = stream.dict.lookup(PDFName.of('ColorSpace'));
  const components = space === PDFName.of('DeviceGray') ? 1 : space === PDFName.of('DeviceRGB') ? 3 : 0;
  if (components === 0 || numberOf(stream.dict, 'BitsPerComponent') !== 8) throw new Error('page image is not in the form the studio writes');
  const colour = await streamData(stream);
  const count = width * height;
  if (colour.length < count * components) throw new Error('page image is shorter than its size');
  const mask = stream.dict.lookup(PDFName.of('SMask'));
  const alpha = mask instanceof PDFRawStream ? await streamData(mask) : null;
  if (alpha && alpha.length < count) throw new Error('page image mask is shorter than its size');
  return { width, height, pixels: greyPixels(colour, components, alpha, count) };
}

export interface WrittenPdf {
  /** The loaded document, for a caller that adds to it. */
  readonly doc: PDFDocument;
  readonly count: number;
  readonly page: (index: number) => Promise<WrittenPage>;
}

/** Opens the written file once; its pages are decoded one at a time, so memory holds one page image. */
export async function openWrittenPdf(bytes: Uint8Array): Promise<WrittenPdf> {
  const doc = await PDFDocument.load(bytes, { updateMetadata: false });
  const pages = doc.getPages();
  return {
    doc,
    count: pages.length,
    page: async (index) => {
      const page = pages[index];
      if (!page) throw new Error(`Missing page ${index + 1}`);
      const { width, height } = page.getSize();
      return { width, height, image: await decodePageImage(page) };
    },
  };
}
