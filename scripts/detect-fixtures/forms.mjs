// A filled form as a user's PDF arrives: text fields with their values drawn, a comb field, a
// FreeText annotation with its appearance, a sticky note, and a line of page text in a Type 3 font.
import { writeFile } from 'node:fs/promises';
import { PDFDocument, PDFName, PDFString, StandardFonts, rgb } from 'pdf-lib';

const out = process.argv[2];
const doc = await PDFDocument.create();
const page = doc.addPage([595, 842]);
const font = await doc.embedFont(StandardFonts.Helvetica);
page.drawText('Direct debit instruction', { x: 50, y: 780, size: 18, font });
page.drawText('Name of account holder', { x: 50, y: 730, size: 10, font });
page.drawText('IBAN', { x: 50, y: 690, size: 10, font });
page.drawText('Telephone', { x: 50, y: 650, size: 10, font });
page.drawText('Account number', { x: 50, y: 610, size: 10, font });
page.drawText('Invoice 2024-0042, total 1,250.00, due 31/03/2024.', { x: 50, y: 560, size: 10, font });

const form = doc.getForm();
const field = (name, value, y, opts = {}) => {
  const f = form.createTextField(name);
  if (opts.comb) {
    f.setMaxLength(opts.comb);
    f.enableCombing();
  }
  f.setText(value);
  f.addToPage(page, { x: 200, y: y - 6, width: opts.width ?? 250, height: 20, font, borderWidth: 1 });
  return f;
};
field('holder', 'Margaret Okafor', 730);
field('iban', 'GB29 NWBK 6016 1331 9268 19', 690);
field('phone', '+44 20 7946 0321', 650);
field('account', '31926819', 610, { comb: 8, width: 160 });
form.updateFieldAppearances(font);

// FreeText: the engine draws its appearance stream, so the value is on the burnt page unless boxed.
const ctx = doc.context;
const rect = [50, 470, 330, 500];
const helv = ctx.obj({ Type: 'Font', Subtype: 'Type1', BaseFont: 'Helvetica', Encoding: 'WinAnsiEncoding' });
const helvRef = ctx.register(helv);
const apContent = 'BT /Helv 11 Tf 0 g 4 10 Td (Call me on 07700 900456 after six) Tj ET';
const ap = ctx.stream(apContent, {
  Type: 'XObject', Subtype: 'Form', BBox: [0, 0, rect[2] - rect[0], rect[3] - rect[1]],
  Resources: { Font: { Helv: helvRef } },
});
const apRef = ctx.register(ap);
const freeText = ctx.obj({
  Type: 'Annot', Subtype: 'FreeText', Rect: rect,
  Contents: PDFString.of('Call me on 07700 900456 after six'),
  DA: PDFString.of('/Helv 11 Tf 0 g'), F: 4, AP: { N: apRef },
});
const sticky = ctx.obj({
  Type: 'Annot', Subtype: 'Text', Rect: [500, 700, 520, 720],
  Contents: PDFString.of('Reviewer: write to m.okafor@example.com'), F: 4, Name: 'Comment',
});
page.node.set(PDFName.of('Annots'), ctx.obj([...(page.node.Annots()?.asArray() ?? []), ctx.register(freeText), ctx.register(sticky)]));

// Type 3 font: each glyph a filled outline box, mapped to digits and space by a ToUnicode CMap.
const codes = '0123456789 ';
const procs = {};
const diffs = [48];
for (const ch of codes) {
  const name = ch === ' ' ? 'space' : `d${ch}`;
  const w = ch === ' ' ? 300 : 560;
  const draw = ch === ' ' ? `${w} 0 d0` : `${w} 0 0 0 ${w} 700 d1 60 0 440 700 re f`;
  procs[name] = ctx.register(ctx.stream(draw));
}
const differences = [48, ...[...'0123456789'].map((d) => PDFName.of(`d${d}`)), 32, PDFName.of('space')];
const cmap = `/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T3U def
1 begincodespacerange <00> <FF> endcodespacerange
11 beginbfchar <30> <0030> <31> <0031> <32> <0032> <33> <0033> <34> <0034> <35> <0035> <36> <0036> <37> <0037> <38> <0038> <39> <0039> <20> <0020> endbfchar
endcmap CMapName currentdict /CMap defineresource pop end end`;
const widths = [];
for (let c = 32; c <= 57; c += 1) widths.push(c === 32 ? 300 : c >= 48 ? 560 : 0);
const t3 = ctx.register(ctx.obj({
  Type: 'Font', Subtype: 'Type3', FontBBox: [0, 0, 560, 700], FontMatrix: [0.001, 0, 0, 0.001, 0, 0],
  CharProcs: procs, Encoding: { Type: 'Encoding', Differences: differences },
  FirstChar: 32, LastChar: 57, Widths: widths, ToUnicode: ctx.register(ctx.stream(cmap)), Resources: {},
}));
const resources = page.node.Resources();
const fonts = resources.lookup(PDFName.of('Font'));
fonts.set(PDFName.of('T3'), t3);
page.drawText('Card (drawn in a Type 3 font):', { x: 50, y: 420, size: 10, font });
const t3Content = ctx.stream('BT /T3 12 Tf 220 420 Td (4111 1111 1111 1111) Tj ET');
page.node.addContentStream(ctx.register(t3Content));

await writeFile(out, await doc.save({ useObjectStreams: false }));
