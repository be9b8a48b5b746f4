/** Makes the end-to-end fixtures at test time: a statement PDF with planted values, a locked PDF, a broken file and a camera JPEG. */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';

/** Page sizes in points, one per page, deliberately all different. */
export const STATEMENT_PAGE_SIZES: readonly (readonly [number, number])[] = [
  [612, 792],
  [595, 842],
  [792, 612],
];

/** The phrase planted on pages 2 and 3 for find and redact. */
export const SEARCH_PHRASE = 'BLUEHERON';

/** Lines per page; each line is one text run. The planted values are fictitious and pass the validators. */
export const STATEMENT_LINES: readonly (readonly string[])[] = [
  // The flows count these six values; a holder's name would be a seventh finding (names are tested on their own).
  ['Quarterly statement, spring quarter', 'Card: 4111 1111 1111 1111', 'Email: jane.example@example.org', 'SSN: 219-09-9999'],
  ['Transfers and contacts', 'IBAN: GB29 NWBK 6016 1331 9268 19', 'Mobile: 07700 900123', `Project ${SEARCH_PHRASE} budget`],
  ['Identity and notes', 'NI number: AB 12 34 56 C', `Codename ${SEARCH_PHRASE} closes in June`],
];

export interface Fixtures {
  readonly dir: string;
  readonly statementPdf: string;
  readonly lockedPdf: string;
  readonly brokenPdf: string;
  readonly cameraJpeg: string;
}

async function makeStatement(path: string): Promise<void> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  pdf.setTitle('Quarterly statement');
  pdf.setAuthor('Jane Example');
  pdf.setProducer('fixture maker');
  STATEMENT_LINES.forEach((lines, index) => {
    const [width, height] = STATEMENT_PAGE_SIZES[index];
    const page = pdf.addPage([width, height]);
    lines.forEach((line, row) => {
      page.drawText(line, { x: 60, y: height - 90 - row * 40, size: 14, font, color: rgb(0.1, 0.1, 0.15) });
    });
  });
  writeFileSync(path, await pdf.save());
}

/** A JPEG stored landscape (left half red, right half blue) with orientation 6, GPS and a camera model. */
function makeCameraJpeg(path: string): void {
  execFileSync('convert', ['-size', '200x300', 'xc:#d01010', '-size', '200x300', 'xc:#1030d0', '+append', '-quality', '92', path]);
  execFileSync('exiftool', [
    '-q', '-overwrite_original', '-n',
    '-Orientation=6',
    '-Make=FixtureCam', '-Model=FC-1',
    '-GPSLatitude=51.5007', '-GPSLatitudeRef=N', '-GPSLongitude=0.1246', '-GPSLongitudeRef=W',
    path,
  ]);
}

export async function makeFixtures(): Promise<Fixtures> {
  const dir = mkdtempSync(join(tmpdir(), 'murkel-e2e-'));
  const fixtures: Fixtures = {
    dir,
    statementPdf: join(dir, 'statement.pdf'),
    lockedPdf: join(dir, 'locked.pdf'),
    brokenPdf: join(dir, 'broken.pdf'),
    cameraJpeg: join(dir, 'camera.jpg'),
  };
  await makeStatement(fixtures.statementPdf);
  execFileSync('qpdf', ['--encrypt', 'secret', 'secret', '256', '--', fixtures.statementPdf, fixtures.lockedPdf]);
  writeFileSync(fixtures.brokenPdf, '%PDF-1.7\nthis is not a pdf at all\n%%EOF\n');
  makeCameraJpeg(fixtures.cameraJpeg);
  return fixtures;
}
