/**
 * Scanned A4 pages for the reading benches: full pages of a typed statement (about fifty lines,
 * a card number, an IBAN, an e-mail and a sort code on each), printed in grey at 300 dpi, turned
 * a degree, given noise, saved as JPEG and wrapped as a PDF with no text layer, as an office
 * scanner makes them.
 */
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';

const run = promisify(execFile);

const A4_W = 595;
const A4_H = 842;
const SHOPS = ['Harbour Cafe', 'Northgate Books', 'City Rail', 'Greenway Market', 'Elm Street Pharmacy', 'Parkside Garage'];

function pageLines(n: number): string[] {
  const lines = [`Northbank current account statement, sheet ${n + 1}`, 'Account holder: R Holloway, 14 Quay Road, Bristol BS1 4QA', ''];
  lines.push('Card number: 4929 1234 5678 9015');
  lines.push('IBAN: GB82 WEST 1234 5698 7654 32', 'Email: r.holloway@example.net', 'Sort code: 40-11-62  Account: 31926819', '');
  let balance = 1204.5 + n * 17;
  for (let row = 0; lines.length < 50; row += 1) {
    const amount = ((row * 37 + n * 11) % 90) + 2.15;
    balance -= amount;
    const day = String(1 + ((row + n) % 28)).padStart(2, '0');
    lines.push(`${day} Nov   Card payment to ${SHOPS[(row + n) % SHOPS.length]}   ${amount.toFixed(2)}   ${balance.toFixed(2)}`);
  }
  return lines;
}

/** A typed PDF of `pages` A4 statement pages. */
async function typedPages(pages: number): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (let n = 0; n < pages; n += 1) {
    const page = pdf.addPage([A4_W, A4_H]);
    pageLines(n).forEach((line, row) => page.drawText(line, { x: 60, y: A4_H - 64 - row * 14.6, size: 10.5, font, color: rgb(0.08, 0.08, 0.1) }));
  }
  return pdf.save();
}

/** A scanned PDF of `pages` A4 pages at 300 dpi in `folder`; gives its path. */
export async function scannedA4(folder: string, pages: number): Promise<string> {
  const name = `scan-a4-${pages}`;
  const typed = join(folder, `${name}-typed.pdf`);
  await writeFile(typed, await typedPages(pages));
  await run('pdftoppm', ['-r', '300', '-gray', '-png', typed, join(folder, name)]);
  const images: string[] = [];
  for (let n = 1; n <= pages; n += 1) {
    const digits = String(pages).length;
    const png = join(folder, `${name}-${String(n).padStart(digits, '0')}.png`);
    const jpg = join(folder, `${name}-${n}.jpg`);
    await run('convert', [
      png, '-background', 'white', '-virtual-pixel', 'background', '-distort', 'SRT', '1',
      '-seed', String(n), '-attenuate', '0.4', '+noise', 'Gaussian', '-quality', '80', jpg,
    ]);
    images.push(jpg);
  }
  const out = join(folder, `${name}.pdf`);
  await run('img2pdf', ['--pagesize', 'A4', '-o', out, ...images]);
  return out;
}
