/**
 * Node side of the burn benchmark: makes the input PDFs and times the native pipeline
 * (mutool draw at 144 dpi, then img2pdf) on them, as browser commands of the bench run.
 */
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { PDFDocument, StandardFonts } from 'pdf-lib';

const run = promisify(execFile);
let workDir: Promise<string> | undefined;

function dir(): Promise<string> {
  workDir ??= mkdtemp(join(tmpdir(), 'murkel-burn-bench-'));
  return workDir;
}

/** Deterministic filler words, so every run sees the same pages. */
function* words(): Generator<string> {
  const vocabulary = ['account', 'balance', 'payment', 'invoice', 'March', 'transfer', 'reference', '4111', 'Ltd', 'total', 'due', 'statement', 'sort', 'code', '20-00-00', 'Jane', 'Doe', 'London', 'fee', 'interest'];
  let seed = 12345;
  for (;;) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    yield vocabulary[seed % vocabulary.length];
  }
}

/** A statement-like PDF of text pages in a base font, the same bytes every run. */
export async function textPdf(pages: number): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const bold = await doc.embedFont(StandardFonts.HelveticaBold);
  const source = words();
  for (let p = 0; p < pages; p++) {
    const page = doc.addPage([612, 792]);
    page.drawText(`Statement page ${p + 1}`, { x: 54, y: 740, size: 16, font: bold });
    for (let line = 0; line < 56; line++) {
      let text = '';
      while (text.length < 95) text += `${source.next().value} `;
      page.drawText(text, { x: 54, y: 710 - line * 12, size: 9, font });
    }
  }
  return doc.save();
}

/** A PDF of pages that each carry the same camera-like photo and a caption. */
export async function photoPdf(pages: number, folder: string): Promise<Uint8Array> {
  const photo = join(folder, 'photo.jpg');
  // A smooth, detailed picture like a camera's: fractal plasma, lightly blurred.
  await run('convert', ['-seed', '7', '-size', '2400x1800', 'plasma:fractal', '-blur', '0x1', '-quality', '90', photo]);
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const image = await doc.embedJpg(await readFile(photo));
  for (let p = 0; p < pages; p++) {
    const page = doc.addPage([612, 792]);
    page.drawImage(image, { x: 36, y: 250, width: 540, height: 405 });
    page.drawText(`Site photo ${p + 1}, taken by Jane Doe`, { x: 36, y: 220, size: 12, font });
  }
  return doc.save();
}

export interface BenchInput {
  readonly name: string;
  readonly pages: number;
  readonly base64: string;
}

/** Writes the three inputs and gives them to the page. */
export async function burnBenchInputs(): Promise<BenchInput[]> {
  const folder = await dir();
  const inputs: [string, number, Uint8Array][] = [
    ['text-10', 10, await textPdf(10)],
    ['text-50', 50, await textPdf(50)],
    ['photo-10', 10, await photoPdf(10, folder)],
  ];
  const out: BenchInput[] = [];
  for (const [name, pages, bytes] of inputs) {
    await writeFile(join(folder, `${name}.pdf`), bytes);
    out.push({ name, pages, base64: Buffer.from(bytes).toString('base64') });
  }
  return out;
}

/** One run of the native pipeline on an input: its time in milliseconds and its output's size. */
export async function nativeBurn(_context: unknown, name: string): Promise<{ ms: number; size: number }> {
  const folder = await dir();
  return nativeFlatten(join(folder, `${name}.pdf`), folder);
}

/** The native flatten of one PDF, in a scratch folder made and removed under folder. */
export async function nativeFlatten(pdf: string, folder: string): Promise<{ ms: number; size: number }> {
  const scratch = await mkdtemp(join(folder, 'native-'));
  try {
    const started = process.hrtime.bigint();
    await run('mutool', ['draw', '-q', '-r', '144', '-o', join(scratch, 'out%d.png'), pdf]);
    const pngs = (await readdir(scratch))
      .filter((f) => f.endsWith('.png'))
      .sort((a, b) => Number(a.replace(/\D/g, '')) - Number(b.replace(/\D/g, '')))
      .map((f) => join(scratch, f));
    await run('img2pdf', [...pngs, '-o', join(scratch, 'out.pdf')]);
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    return { ms, size: (await stat(join(scratch, 'out.pdf'))).size };
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
}

/** Removes the inputs when the run is over. */
export async function burnBenchCleanup(): Promise<void> {
  if (workDir) await rm(await workDir, { recursive: true, force: true });
  workDir = undefined;
}
