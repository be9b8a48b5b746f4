import { describe, expect, it } from 'vitest';
import { PDFDocument, PDFName, PDFString } from 'pdf-lib';
import { openFallbackPdf } from './fallbackPdf';
import { bundledCMapUrl } from './pdfCMaps';

/** A page whose text is shown through a predefined Japanese CMap, as CJK statements often are. */
async function makeCjkEncodedPdf(text: string): Promise<File> {
  const pdf = await PDFDocument.create();
  const page = pdf.addPage([400, 200]);
  const ctx = pdf.context;
  const descriptor = ctx.register(
    ctx.obj({
      Type: 'FontDescriptor',
      FontName: 'KozMinPr6N-Regular',
      Flags: 4,
      FontBBox: [0, -200, 1000, 900],
      ItalicAngle: 0,
      Ascent: 880,
      Descent: -120,
      CapHeight: 700,
      StemV: 80,
    }),
  );
  const cidFont = ctx.register(
    ctx.obj({
      Type: 'Font',
      Subtype: 'CIDFontType0',
      BaseFont: 'KozMinPr6N-Regular',
      CIDSystemInfo: { Registry: PDFString.of('Adobe'), Ordering: PDFString.of('Japan1'), Supplement: 6 },
      FontDescriptor: descriptor,
      DW: 500,
    }),
  );
  const font = ctx.register(
    ctx.obj({
      Type: 'Font',
      Subtype: 'Type0',
      BaseFont: 'KozMinPr6N-Regular-90ms-RKSJ-H',
      Encoding: '90ms-RKSJ-H',
      DescendantFonts: [cidFont],
    }),
  );
  page.node.setFontDictionary(PDFName.of('F1'), font);
  page.node.set(PDFName.of('Contents'), ctx.register(ctx.stream(`BT /F1 12 Tf 20 150 Td (${text}) Tj ET`)));
  const bytes = await pdf.save();
  return new File([bytes as Uint8Array<ArrayBuffer>], 'cjk.pdf', { type: 'application/pdf' });
}

describe('PDFs whose fonts use predefined CMaps', () => {
  it('ships the CMaps pdf.js asks for', () => {
    for (const name of ['90ms-RKSJ-H', 'Adobe-Japan1-UCS2', 'UniGB-UCS2-H', 'KSCms-UHC-H']) {
      expect(bundledCMapUrl(name), name).toBeTruthy();
    }
    expect(bundledCMapUrl('../../package')).toBeUndefined();
  });

  it('yields the text and its findings', async () => {
    const pdf = await openFallbackPdf(await makeCjkEncodedPdf('Card 4111 1111 1111 1111'), 'blackout');
    try {
      const text = pdf.pages[0].textItems.map((item) => item.str).join('');
      expect(text).toContain('4111 1111 1111 1111');
      expect(pdf.pages[0].detectedBoxes.map((box) => box.refCode)).toEqual(['CARD']);
    } finally {
      pdf.close();
    }
  });
});
