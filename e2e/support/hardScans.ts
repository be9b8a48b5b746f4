/**
 * Harder scans made at test time, as offices make them and as people paste them: the typed
 * statement printed at 150 dpi, turned 2°, blurred, tinted like old paper, given specks and saved
 * as JPEG at quality 65; a typed letter (with its own text layer) into which a photo of a card is
 * pasted; and the office scan under an invisible text layer, one that lies and one that Debian's
 * tesseract made. The tint keeps the darkest ink well above black, so a burnt (black) pixel can be told
 * from a stroke left in the clear. Each planted value comes with where it lies, in percent.
 */
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, StandardFonts, TextRenderingMode, rgb, setTextRenderingMode } from 'pdf-lib';
import { NOISE_SEED, type ScanFixture, turned, typedStatement } from './scanFixtures';

const PAGE_W = 612;
const PAGE_H = 792;

/** The statement through a tired office scanner. */
async function officeScan(dir: string, seed: number): Promise<ScanFixture> {
  const typed = await typedStatement();
  const typedPdf = join(dir, 'office-typed.pdf');
  writeFileSync(typedPdf, typed.bytes);
  const stem = join(dir, 'office-page');
  execFileSync('pdftoppm', ['-r', '150', '-gray', '-png', '-singlefile', typedPdf, stem]);
  const image = join(dir, 'office.jpg');
  execFileSync('convert', [
    `${stem}.png`,
    '-background', 'white', '-virtual-pixel', 'background', '-distort', 'SRT', '2',
    '-blur', '0x0.7',
    '+level-colors', '#3a332c,#efe5cf',
    '-seed', String(seed), '-attenuate', '0.35', '+noise', 'Gaussian',
    '-quality', '65', image,
  ]);
  const path = join(dir, 'office-scan.pdf');
  execFileSync('img2pdf', ['--pagesize', 'Letter', '-o', path, image]);
  return { name: 'statement scanned at 150 dpi, turned 2°, blurred, tinted, JPEG 65', path, values: typed.values.map((v) => turned(v, 2)) };
}

/**
 * The office scan made "searchable" by a program that read it wrongly: an invisible text layer
 * whose lines lie over the printed ones and say something else.
 */
async function lyingLayerScan(dir: string, office: ScanFixture): Promise<ScanFixture> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  const page = pdf.addPage([PAGE_W, PAGE_H]);
  page.drawImage(await pdf.embedJpg(readFileSync(join(dir, 'office.jpg'))), { x: 0, y: 0, width: PAGE_W, height: PAGE_H });
  page.pushOperators(setTextRenderingMode(TextRenderingMode.Invisible));
  for (let row = 0; row < 9; row += 1) {
    page.drawText('Lorem ipsum dolor sit amet, consectetur adipiscing elit sed do', { x: 66, y: PAGE_H - 100 - row * 34, size: 13, font });
  }
  const path = join(dir, 'lying-layer.pdf');
  writeFileSync(path, await pdf.save());
  return { name: 'the office scan under an invisible text layer that reads wrongly', path, values: office.values };
}

/** The office scan made searchable by Debian's tesseract: its own invisible text layer over the picture. */
function searchableScan(dir: string, office: ScanFixture): ScanFixture {
  execFileSync('tesseract', [join(dir, 'office.jpg'), join(dir, 'searchable'), '--dpi', '150', 'pdf'], { stdio: 'ignore' });
  return { name: 'the office scan made searchable by tesseract', path: join(dir, 'searchable.pdf'), values: office.values };
}

/** The card as a phone would photograph it: 1000 × 630 pixels, slightly soft, with noise, JPEG 70. */
const CARD = { width: 1000, height: 630, number: '4539 1488 0343 6467', x: 60, baseline: 390, size: 64 };

function cardPicture(dir: string, seed: number): string {
  const path = join(dir, 'pasted-card.jpg');
  execFileSync('convert', [
    '-size', `${CARD.width}x${CARD.height}`, 'xc:#1f3b73',
    '-fill', '#d9b44a', '-draw', 'roundrectangle 70,170 190,260 12,12',
    '-fill', 'white', '-font', 'DejaVu-Sans-Mono', '-pointsize', String(CARD.size), '-draw', `text ${CARD.x},${CARD.baseline} '${CARD.number}'`,
    '-pointsize', '40', '-draw', "text 60,520 'MS A PEMBERTON'", '-draw', "text 700,520 '11/29'",
    '-pointsize', '44', '-draw', "text 60,100 'WESTGATE CREDIT'",
    '-blur', '0x0.8', '-seed', String(seed), '-attenuate', '0.3', '+noise', 'Gaussian', '-quality', '70', path,
  ]);
  return path;
}

/** A typed letter with the card's photo pasted under its text. */
async function letterWithCard(dir: string, seed: number): Promise<ScanFixture> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  const page = pdf.addPage([PAGE_W, PAGE_H]);
  const lines = [
    'Westgate Lettings, 4 Mill Lane',
    'Dear tenant,',
    'As you asked, here is a copy of the card we hold on file for the deposit.',
    'Please check that it is the card you wish us to use.',
  ];
  lines.forEach((line, row) => page.drawText(line, { x: 72, y: PAGE_H - 90 - row * 24, size: 12, font, color: rgb(0.1, 0.1, 0.1) }));
  const picture = await pdf.embedJpg(readFileSync(cardPicture(dir, seed)));
  // Pasted 324 points wide, its top 250 points from the top of the page.
  const scale = 324 / CARD.width;
  const [left, top] = [144, 250];
  page.drawImage(picture, { x: left, y: PAGE_H - top - CARD.height * scale, width: CARD.width * scale, height: CARD.height * scale });
  page.drawText('Yours sincerely, the lettings team', { x: 72, y: PAGE_H - top - CARD.height * scale - 40, size: 12, font });
  const path = join(dir, 'letter-with-card.pdf');
  writeFileSync(path, await pdf.save());
  // The number's digits in the card's pixels: cap height about 0.73 of the size, mono advance 0.602.
  const nx = CARD.x;
  const ny = CARD.baseline - CARD.size * 0.75;
  const nw = CARD.number.length * CARD.size * 0.602;
  const nh = CARD.size * 0.78;
  const value = {
    kind: 'credit_card' as const,
    value: CARD.number,
    x: ((left + nx * scale) / PAGE_W) * 100,
    y: ((top + ny * scale) / PAGE_H) * 100,
    w: ((nw * scale) / PAGE_W) * 100,
    h: ((nh * scale) / PAGE_H) * 100,
  };
  return { name: 'typed letter with a pasted photo of a card', path, values: [value] };
}

/** Makes the harder scans in the folder, their noise drawn from `seed`. */
export async function makeHardScans(dir: string, seed = NOISE_SEED): Promise<ScanFixture[]> {
  const office = await officeScan(dir, seed);
  return [office, await letterWithCard(dir, seed), await lyingLayerScan(dir, office), searchableScan(dir, office)];
}
