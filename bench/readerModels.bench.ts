/**
 * Node side of the searchable text's reading: the same engine as the window, on clean rendered
 * pages prepared as the export prepares them, with either English model and a few engine
 * settings. Gives each setting's time per page (two readers at once, as on a two-core machine)
 * and its words read right against the words printed.
 */
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, readdir, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { createWorker } from 'tesseract.js';
import { it } from 'vitest';
import { textPdf } from './burn.commands';
import { READING_WIDTH, inkBounds, narrowed } from '../app/export/searchableImage';
import { cropGrey } from '../app/detect/imagePrep';
import { greyImageFile } from '../app/detect/tesseractReader';
import type { GreyImage } from '../app/detect/ocr';
import { misread, wordsRight } from './wordAccuracy';

const run = promisify(execFile);
const BEST_MODEL = 'node_modules/@tesseract.js-data/eng/4.0.0_best_int/eng.traineddata.gz';
const FAST_MODEL = '/usr/share/tesseract-ocr/5/tessdata/eng.traineddata';
/** The export's page scale: two pixels a point. */
const DPI = 144;

/** Statement words of every kind the layer must keep: capitals, digits, amounts, dates, punctuation. */
const VOCABULARY = (
  'Account Balance brought forward Payment to Harlow Ltd Direct Debit Standing Order ref 00412 £1,250.00 ' +
  '12/03/2026 interest charged 0.45% Transfer from savings Card purchase Tesco Stores 3.99 Refund (cash) ' +
  'Statement period: 1 March to 31 March, Sort code 20-45-77 Reference: INV-2291 total due £87.10 ' +
  'Overdraft limit £500 Mr J. Whitfield Flat 4, 17 Orchard Road; Leeds LS6 2QT cheque no. 100234 fee £2.50'
).split(' ');

function* statementWords(seed: number): Generator<string> {
  for (;;) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    yield VOCABULARY[seed % VOCABULARY.length];
  }
}

/** One page of 9 pt statement lines in a base font. */
async function fontPdf(fontName: StandardFonts, lines: number): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(fontName);
  const source = statementWords(777);
  const page = doc.addPage([612, 792]);
  for (let line = 0; line < lines; line++) {
    let text = '';
    while (font.widthOfTextAtSize(text, 9) < 440) text += `${source.next().value} `;
    page.drawText(text.trim(), { x: 54, y: 740 - line * 12, size: 9, font });
  }
  return doc.save();
}

interface Page {
  readonly name: string;
  readonly image: GreyImage;
  readonly words: readonly string[];
}

function parsePgm(file: Buffer): GreyImage {
  const header = file.subarray(0, 64).toString('latin1');
  const m = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(header);
  if (!m) throw new Error('not a PGM');
  const width = Number(m[1]);
  const height = Number(m[2]);
  return { width, height, pixels: new Uint8Array(file.subarray(m[0].length, m[0].length + width * height)) };
}

/** The PDF's pages as grey images at the export's scale, with the words each one prints. */
async function pages(folder: string, name: string, pdf: Uint8Array): Promise<Page[]> {
  const path = join(folder, `${name}.pdf`);
  await writeFile(path, pdf);
  await run('pdftoppm', ['-r', String(DPI), '-gray', path, join(folder, name)]);
  const images = (await readdir(folder)).filter((f) => f.startsWith(`${name}-`) && f.endsWith('.pgm')).sort();
  const out: Page[] = [];
  for (const [i, file] of images.entries()) {
    const { stdout } = await run('pdftotext', ['-f', String(i + 1), '-l', String(i + 1), path, '-']);
    out.push({ name: `${name} ${i + 1}`, image: parsePgm(await readFile(join(folder, file))), words: stdout.split(/\s+/).filter(Boolean) });
  }
  return out;
}

interface Setting {
  readonly name: string;
  readonly model: string;
  readonly params: Record<string, string>;
  /** The share of the width read; the export's by default. */
  readonly width?: number;
  /** The share of the resolution read, both ways. */
  readonly scale?: number;
  /** Settings the engine takes only when it starts. */
  readonly init?: Record<string, string>;
}

interface Block {
  paragraphs: { lines: { words: { text: string }[] }[] }[];
}

async function measure(folder: string, setting: Setting, all: readonly Page[], readers: number): Promise<string> {
  const langPath = join(folder, setting.name.replace(/\W+/g, '-'));
  await run('mkdir', ['-p', langPath]);
  const model = await readFile(setting.model);
  await writeFile(join(langPath, 'eng.traineddata.gz'), setting.model.endsWith('.gz') ? model : gzipSync(model));
  const started = performance.now();
  const workers = await Promise.all(
    Array.from({ length: readers }, () => createWorker('eng', 1, { langPath, gzip: true, cacheMethod: 'none', logger: () => undefined }, setting.init ?? {})),
  );
  const loaded = performance.now();
  for (const w of workers) await w.setParameters({ preserve_interword_spaces: '0', ...setting.params });
  const lines: string[] = [];
  let right = 0;
  let printed = 0;
  const readAll = async (w: (typeof workers)[number], mine: readonly Page[]) => {
    for (const page of mine) {
      const ink = inkBounds(page.image);
      if (!ink) continue;
      const scale = setting.scale ?? 1;
      const prepared = narrowed(cropGrey(page.image, ink), (setting.width ?? READING_WIDTH) * scale);
      const image = scale === 1 ? prepared : transposedNarrow(prepared, scale);
      await w.setParameters({ user_defined_dpi: String(Math.round(DPI * scale)) });
      const result = await w.recognize(Buffer.from(greyImageFile(image)), {}, { blocks: true, text: false });
      const words = (result.data.blocks as unknown as Block[]).flatMap((b) => b.paragraphs.flatMap((p) => p.lines.flatMap((l) => l.words.map((x) => x.text))));
      const ok = wordsRight(page.words, words);
      right += ok;
      printed += page.words.length;
      if (ok < page.words.length) lines.push(`  ${page.name}: ${page.words.length - ok} of ${page.words.length} wrong; read but not printed: ${misread(page.words, words).join(' ')}`);
    }
  };
  const reading = performance.now();
  await Promise.all(workers.map((w, k) => readAll(w, all.filter((_, i) => i % readers === k))));
  const ended = performance.now();
  await Promise.all(workers.map((w) => w.terminate()));
  return [
    `${setting.name}: load ${(loaded - started).toFixed(0)} ms, ${((ended - reading) / all.length).toFixed(0)} ms a page, ${right}/${printed} words right`,
    ...lines,
  ].join('\n');
}

/** The image scaled down in height too (the width is scaled by the narrowing already). */
function transposedNarrow(image: GreyImage, share: number): GreyImage {
  const { width, height, pixels } = image;
  const t = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) t[x * height + y] = pixels[y * width + x];
  const n = narrowed({ width: height, height: width, pixels: t }, share);
  const out = new Uint8Array(n.width * n.height);
  for (let y = 0; y < n.height; y++) for (let x = 0; x < n.width; x++) out[x * n.height + y] = n.pixels[y * n.width + x];
  return { width: n.height, height: n.width, pixels: out };
}

it('reads clean pages with each model and setting', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'murkel-reader-models-'));
  const bench = await pages(folder, 'bench', await textPdf(Number(process.env.MODELS_BENCH_PAGES ?? 4)));
  const fonts = [
    ...(await pages(folder, 'helvetica', await fontPdf(StandardFonts.Helvetica, 24))),
    ...(await pages(folder, 'times', await fontPdf(StandardFonts.TimesRoman, 24))),
    ...(await pages(folder, 'courier', await fontPdf(StandardFonts.Courier, 24))),
  ];
  const only = process.env.MODELS_BENCH_ONLY;
  const all: Setting[] = [
    { name: 'best, auto layout', model: BEST_MODEL, params: { tessedit_pageseg_mode: '3' } },
    { name: 'fast, auto layout', model: FAST_MODEL, params: { tessedit_pageseg_mode: '3' } },
    { name: 'fast, single block', model: FAST_MODEL, params: { tessedit_pageseg_mode: '6' } },
    { name: 'best, single block', model: BEST_MODEL, params: { tessedit_pageseg_mode: '6' } },
    { name: 'fast, auto layout, no inverting', model: FAST_MODEL, params: { tessedit_pageseg_mode: '3', tessedit_do_invert: '0' } },
    { name: 'fast, auto layout, no dictionaries', model: FAST_MODEL, params: { tessedit_pageseg_mode: '3' }, init: { load_system_dawg: '0', load_freq_dawg: '0' } },
    { name: 'fast, auto layout, no vertical text or tables', model: FAST_MODEL, params: { tessedit_pageseg_mode: '3', textord_tabfind_vertical_text: '0', textord_tabfind_find_tables: '0' } },
    { name: 'fast, single column', model: FAST_MODEL, params: { tessedit_pageseg_mode: '4' } },
    { name: 'fast, auto layout, full width', model: FAST_MODEL, params: { tessedit_pageseg_mode: '3' }, width: 1 },
    { name: 'fast, auto layout, 3/4 width', model: FAST_MODEL, params: { tessedit_pageseg_mode: '3' }, width: 0.75 },
    { name: 'fast, auto layout, 0.8 scale', model: FAST_MODEL, params: { tessedit_pageseg_mode: '3' }, scale: 0.8 },
  ];
  const settings = all.filter((s) => !only || s.name.includes(only));
  for (const setting of settings) {
    console.info(`models ${await measure(folder, setting, [...bench, ...fonts], 2)}`);
  }
}, 3_600_000);
