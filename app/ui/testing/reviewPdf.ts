/**
 * A twelve-page letter for reviewing page by page: every page has a heading and a line of prose,
 * and four pages hold one planted (fictitious, valid) value each.
 */
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';

export const REVIEW_PAGE_COUNT = 12;

/** The one value planted on each of these pages. */
export const REVIEW_VALUES: Readonly<Record<number, string>> = {
  1: 'Email: robin.example@example.org',
  3: 'Card: 4111 1111 1111 1111',
  7: 'Email: accounts.example@example.net',
  12: 'Card: 5555 5555 5555 4444',
};

export async function reviewLetterPdf(): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (let n = 1; n <= REVIEW_PAGE_COUNT; n += 1) {
    const page = pdf.addPage([612, 792]);
    const lines = [`Section ${n} of the annual review`, 'The committee met and agreed the minutes as read.'];
    const value = REVIEW_VALUES[n];
    if (value) lines.push(value);
    lines.forEach((line, row) => page.drawText(line, { x: 72, y: 700 - row * 36, size: 14, font, color: rgb(0.1, 0.1, 0.15) }));
  }
  return pdf.save();
}
