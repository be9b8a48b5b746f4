/** Test sources for the PDF writer: PDFs generated with pdf-lib and opened with pdf.js directly. */
import * as pdfjs from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import { PDFDocument, PDFName, StandardFonts, degrees, rgb } from 'pdf-lib';
import { fitRenderScale } from '../../intake/renderScale';
import type { LoadedPdf, PageModel } from '../../model/studioState';
import type { Raster } from '../../model/raster';

pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;

/** Opens bytes with pdf.js as a `LoadedPdf` whose pages render as the studio's engine does. */
export async function openWithPdfjs(bytes: Uint8Array): Promise<LoadedPdf> {
  const doc = await pdfjs.getDocument({ data: bytes.slice(), isEvalSupported: false, useSystemFonts: true, verbosity: 0 }).promise;
  const pages: PageModel[] = [];
  for (let n = 1; n <= doc.numPages; n++) {
    const page = await doc.getPage(n);
    const { width, height } = page.getViewport({ scale: 1 });
    pages.push({
      pageNumber: n,
      width,
      height,
      detectedBoxes: [],
      textItems: [],
      renderPage: async (requested?: number): Promise<Raster> => {
        const scale = fitRenderScale(width, height, requested);
        const canvas = document.createElement('canvas');
        canvas.width = Math.round(width * scale);
        canvas.height = Math.round(height * scale);
        const ctx = canvas.getContext('2d')!;
        ctx.fillStyle = '#ffffff';
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        await page.render({ canvasContext: ctx, viewport: page.getViewport({ scale }) }).promise;
        return canvas;
      },
    });
  }
  return { numPages: doc.numPages, pages, engine: 'pdfjs-test', close: () => void doc.destroy() };
}

/** Text of each page as pdf.js sees it. */
export async function pdfjsPageTexts(bytes: Uint8Array): Promise<string[]> {
  const doc = await pdfjs.getDocument({ data: bytes.slice(), verbosity: 0 }).promise;
  const texts: string[] = [];
  for (let n = 1; n <= doc.numPages; n++) {
    const content = await (await doc.getPage(n)).getTextContent();
    texts.push(content.items.map((item) => ('str' in item ? item.str : '')).join(''));
  }
  await doc.destroy();
  return texts;
}

/**
 * A source full of what must not survive: text on a Letter page, a landscape page made by
 * /Rotate 90, an information dictionary naming its author, a link annotation, XMP metadata
 * and an outline entry.
 */
export async function makeSourcePdf(): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const letter = doc.addPage([612, 792]);
  letter.drawText('Account 12345678 belongs to Jane Secret', { x: 72, y: 700, size: 18, font });
  letter.drawText('Card 4532 8901 2345 6789', { x: 72, y: 650, size: 18, font });
  letter.drawRectangle({ x: 300, y: 100, width: 200, height: 120, borderWidth: 0, color: rgb(0.9, 0.2, 0.1) });
  const turned = doc.addPage([612, 792]);
  turned.setRotation(degrees(90));
  turned.drawText('Turned page secret', { x: 72, y: 500, size: 24, font });
  doc.setTitle('Quarterly secrets');
  doc.setAuthor('Jane Secret');
  doc.setProducer('Leaky Producer 3');
  doc.setCreationDate(new Date('2025-03-04T05:06:07Z'));
  const ctx = doc.context;
  const link = ctx.register(ctx.obj({ Type: 'Annot', Subtype: 'Link', Rect: [72, 690, 400, 720], A: { S: 'URI', URI: 'https://example.invalid/' } }));
  letter.node.set(PDFName.of('Annots'), ctx.obj([link]));
  const xmp = ctx.register(ctx.stream('<x:xmpmeta xmlns:x="adobe:ns:meta/"><dc:creator>Jane Secret</dc:creator></x:xmpmeta>', { Type: 'Metadata', Subtype: 'XML' }));
  doc.catalog.set(PDFName.of('Metadata'), xmp);
  const outline = ctx.register(ctx.obj({ Type: 'Outlines', Count: 0 }));
  doc.catalog.set(PDFName.of('Outlines'), outline);
  return doc.save();
}

/** One empty page of the given size in points. */
export async function makeBlankPdf(width: number, height: number): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  doc.addPage([width, height]);
  return doc.save();
}
