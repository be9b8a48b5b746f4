/** Detection throughput over the text items of a generated 200-page statement. */
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { getDocument } from 'pdfjs-dist/legacy/build/pdf.mjs';
import { detectPageBoxes, extractPageText, type TextItem } from '../app/detect/index';

const PAGES = 200;
const LINES_PER_PAGE = 40;

/** A mix of plain statement lines and lines holding findings, some of which fail their checks. */
const LINES = [
  'Opening balance brought forward 1,204.50',
  'Card payment to Grocer Ltd on 12 Mar 23.40',
  'Direct debit Council Tax ref 778812 95.00',
  'Account No: 12345678  Sort Code: 12-34-56',
  'IBAN GB29 NWBK 6016 1331 9268 19',
  'Card ending **** 4242 contactless',
  'Customer services 0800 123 4567 (free)',
  'Contact: jane.doe@example.co.uk',
  'Mobile: 07700 900123',
  'Reference 1234567890123 4567 not a card',
  'NI number AB 12 34 56 C',
  'SSN 123-45-6789',
  'Transfer to savings account 250.00',
  'Interest paid gross 0.42',
  'Standing order Rent Ltd 850.00',
  'Visa 4111 1111 1111 1111 exp 09/27',
];

async function buildDocument(): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  for (let p = 0; p < PAGES; p += 1) {
    const page = doc.addPage([612, 792]);
    for (let l = 0; l < LINES_PER_PAGE; l += 1) {
      const text = LINES[(p * 7 + l) % LINES.length];
      page.drawText(text, { x: 50, y: 760 - l * 18, size: 10, font });
    }
  }
  return doc.save();
}

async function readItems(bytes: Uint8Array): Promise<TextItem[][]> {
  const pdf = await getDocument({ data: bytes, verbosity: 0, isEvalSupported: false, disableFontFace: true }).promise;
  try {
    const pages: TextItem[][] = [];
    for (let n = 1; n <= pdf.numPages; n += 1) {
      const page = await pdf.getPage(n);
      pages.push(extractPageText(page.getViewport({ scale: 1 }), await page.getTextContent()).items);
    }
    return pages;
  } finally {
    await pdf.destroy();
  }
}

export async function main(): Promise<void> {
  const pages = await readItems(await buildDocument());
  const itemCount = pages.reduce((sum, items) => sum + items.length, 0);

  // One warm-up round, then rounds until about two seconds have passed.
  let boxes = 0;
  for (const [i, items] of pages.entries()) boxes += detectPageBoxes(items, i + 1, 'blackout').length;
  let rounds = 0;
  const started = performance.now();
  let elapsed = 0;
  while (elapsed < 2000) {
    for (const [i, items] of pages.entries()) detectPageBoxes(items, i + 1, 'blackout');
    rounds += 1;
    elapsed = performance.now() - started;
  }
  const perSecond = (itemCount * rounds) / (elapsed / 1000);
  console.log(`pages: ${pages.length}, text items: ${itemCount}, boxes per pass: ${boxes}`);
  console.log(`detection: ${Math.round(perSecond).toLocaleString('en-GB')} items/s (${rounds} passes in ${(elapsed / 1000).toFixed(2)} s)`);
}
