/**
 * A three-page letter whose surname is typeset with a real "fi" ligature glyph, as typesetters do:
 * the ligature is drawn from a second font whose encoding names the glyph /fi, so the engine reads
 * it as U+FB01 in a text run of its own between "Whit" and "eld". Page 3 also hyphenates the name
 * over a line end. Used by the find-as-read tests in the browser and end to end.
 */
import { PDFDocument, PDFName, StandardFonts } from 'pdf-lib';

export const LIGATURE_SURNAME = 'Whitfield';

/** Where each page's surname is drawn, in points from the page's top-left corner (letter size). */
export const LIGATURE_PAGE_SIZE = [612, 792] as const;

/** Text-space operators for one line: runs as [font, text] pairs, text written as a hex string. */
function line(x: number, y: number, runs: readonly (readonly ['F1' | 'F2', string])[]): string {
  const hex = (text: string) =>
    [...text].map((ch) => (ch === '\ufb01' ? '80' : ch.charCodeAt(0).toString(16).padStart(2, '0'))).join('');
  return `BT 1 0 0 1 ${x} ${y} Tm ${runs.map(([font, text]) => `/${font} 12 Tf <${hex(text)}> Tj`).join(' ')} ET`;
}

const SURNAME: readonly (readonly ['F1' | 'F2', string])[] = [
  ['F1', 'Whit'],
  ['F2', '\ufb01'],
  ['F1', 'eld'],
];

const PAGES: readonly string[][] = [
  [line(72, 700, [['F1', 'Dear Ms '], ...SURNAME, ['F1', ',']]), line(72, 680, [['F1', 'Thank you for your letter of 3 March.']])],
  [line(72, 700, [['F1', 'Signed for the estate of Sarah '], ...SURNAME, ['F1', ' on 4 April.']])],
  [
    line(72, 700, [['F1', 'Witnessed by J. Whit-']]),
    line(72, 686, [['F2', '\ufb01'], ['F1', 'eld, solicitor, Leeds.']]),
  ],
];

/** The letter's bytes. */
export async function ligatureLetterPdf(): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const helvetica = await pdf.embedFont(StandardFonts.Helvetica);
  // The same face with code 0x80 naming the ligature glyph, as an expert or ligature font does.
  const ligatures = pdf.context.register(
    pdf.context.obj({
      Type: 'Font',
      Subtype: 'Type1',
      BaseFont: 'Helvetica',
      Encoding: pdf.context.obj({ Type: 'Encoding', BaseEncoding: 'WinAnsiEncoding', Differences: [128, PDFName.of('fi')] }),
    }),
  );
  for (const operators of PAGES) {
    const page = pdf.addPage([...LIGATURE_PAGE_SIZE]);
    const fonts = pdf.context.obj({ F1: helvetica.ref, F2: ligatures });
    page.node.set(PDFName.of('Resources'), pdf.context.obj({ Font: fonts }));
    const stream = pdf.context.stream(operators.join('\n'));
    page.node.set(PDFName.of('Contents'), pdf.context.register(stream));
  }
  return pdf.save();
}
