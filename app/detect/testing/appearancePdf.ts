/**
 * A page of annotations whose appearances draw what their values and contents do not say: a text
 * field whose value is "N/A" shows a card number, a FreeText note "Reviewed" shows another, Square
 * and Stamp annotations carry an e-mail address and a card in their drawing, a push button's
 * caption is a card number. Made with pdf-lib, in Node and in a browser alike.
 */
import { PDFDocument, PDFName, PDFString, StandardFonts, type PDFPage, type PDFRef } from 'pdf-lib';

export interface AppearanceCase {
  readonly name: string;
  /** What the annotation says it holds. */
  readonly says: string;
  /** What its appearance draws. */
  readonly draws: string;
  /** Its rectangle, in PDF points from the bottom left. */
  readonly rect: readonly [number, number, number, number];
}

const rectAt = (y: number): [number, number, number, number] => [200, y, 470, y + 24];

export const APPEARANCE_CASES: readonly AppearanceCase[] = [
  { name: 'a text field whose value is N/A', says: 'N/A', draws: '4111 1111 1111 1111', rect: rectAt(700) },
  { name: 'a FreeText note that says Reviewed', says: 'Reviewed', draws: '5555 5555 5555 4444', rect: rectAt(620) },
  { name: 'a Square with an e-mail address', says: 'See note', draws: 'jane.doe@example.com', rect: rectAt(540) },
  { name: 'a Stamp with a card number', says: 'Approved', draws: '4012 8888 8888 1881', rect: rectAt(460) },
  { name: 'a push button whose caption is a card number', says: '', draws: '6011 1111 1111 1117', rect: rectAt(380) },
];

const BODY = [
  'The undersigned confirms that the details given on this form are complete and correct to the best of',
  'their knowledge, and that any change to them will be reported to the office within fourteen days of it.',
  'Forms that arrive incomplete are returned to the sender with a note of what is missing from them, and',
  'the request they carry is then treated as made on the day the completed form reaches the office again.',
];

/** The page's own text, which the burn must leave readable. */
export const APPEARANCE_PAGE_TITLE = 'Appearance check';

function appearance(doc: PDFDocument, font: PDFRef, c: AppearanceCase, frame: boolean): PDFRef {
  const [x0, y0, x1, y1] = c.rect;
  const text = `BT /Helv 12 Tf 0 g 6 7 Td (${c.draws}) Tj ET`;
  const content = frame ? `0 0 1 RG 1 w 0.5 0.5 ${x1 - x0 - 1} ${y1 - y0 - 1} re S ${text}` : text;
  return doc.context.register(
    doc.context.stream(content, { Type: 'XObject', Subtype: 'Form', BBox: [0, 0, x1 - x0, y1 - y0], Resources: { Font: { Helv: font } } }),
  );
}

function addAnnotation(page: PDFPage, annotation: PDFRef): void {
  const list = page.node.Annots()?.asArray() ?? [];
  page.node.set(PDFName.of('Annots'), page.doc.context.obj([...list, annotation]));
}

/** The fixture: one page with every case of `APPEARANCE_CASES` (and any added by `extra`). */
export async function makeAppearancePdf(extra?: (doc: PDFDocument, page: PDFPage) => Promise<void>): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const page = doc.addPage([595, 842]);
  const helvetica = await doc.embedFont(StandardFonts.Helvetica);
  page.drawText(APPEARANCE_PAGE_TITLE, { x: 50, y: 780, size: 18, font: helvetica });
  // A page as full of print as a real form's, so that its text layer accounts for most of its ink
  // and nothing sends the whole page to be read from pixels.
  APPEARANCE_CASES.forEach((c, k) => page.drawText(`Item ${k + 1} on this form`, { x: 50, y: c.rect[1] + 8, size: 10, font: helvetica }));
  for (let line = 0; line < 26; line += 1) {
    page.drawText(BODY[line % BODY.length], { x: 50, y: 270 - line * 9, size: 8, font: helvetica });
  }
  const ctx = doc.context;
  const helv = ctx.register(ctx.obj({ Type: 'Font', Subtype: 'Type1', BaseFont: 'Helvetica', Encoding: 'WinAnsiEncoding' }));
  const [field, freeText, square, stamp, button] = APPEARANCE_CASES;

  const form = doc.getForm();
  const text = form.createTextField('card_on_file');
  text.setText(field.says);
  text.addToPage(page, { x: field.rect[0], y: field.rect[1], width: field.rect[2] - field.rect[0], height: 24, font: helvetica });
  text.acroField.getWidgets()[0].dict.set(PDFName.of('AP'), ctx.obj({ N: appearance(doc, helv, field, false) }));

  const note = (c: AppearanceCase, subtype: string, more: Record<string, unknown> = {}) =>
    addAnnotation(
      page,
      ctx.register(
        ctx.obj({ Type: 'Annot', Subtype: subtype, Rect: [...c.rect], Contents: PDFString.of(c.says), F: 4, AP: { N: appearance(doc, helv, c, subtype === 'Square') }, ...more }),
      ),
    );
  note(freeText, 'FreeText', { DA: PDFString.of('/Helv 11 Tf 0 g') });
  note(square, 'Square');
  note(stamp, 'Stamp', { Name: 'Approved' });

  const push = ctx.register(
    ctx.obj({
      Type: 'Annot', Subtype: 'Widget', FT: 'Btn', Ff: 1 << 16, T: PDFString.of('pay'), Rect: [...button.rect], F: 4, P: page.ref,
      MK: { CA: PDFString.of(button.draws) }, AP: { N: appearance(doc, helv, button, true) },
    }),
  );
  addAnnotation(page, push);
  form.acroForm.addField(push);
  // The appearances are the file's own: nothing tells a viewer to draw the fields afresh from their values.
  form.acroForm.dict.delete(PDFName.of('NeedAppearances'));
  if (extra) await extra(doc, page);
  return doc.save({ useObjectStreams: false, updateFieldAppearances: false });
}
