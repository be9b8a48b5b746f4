/** Detection throughput over the text items of a generated 200-page statement. */
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { AnnotationMode, getDocument } from 'pdfjs-dist/legacy/build/pdf.mjs';
import { detectPage, detectPageBoxes, extractPageText, type TextItem } from '../app/detect/index';
import { type GlyphFont, type OperatorListLike, TEXT_OPS, placeGlyphs } from '../app/detect/glyphGeometry';
import { addGlyphWords } from '../app/detect/glyphWords';
import nlp from 'compromise/two';
import { lexiconOf } from '../app/detect/nameLexicon';
import { detectPersonalPages } from '../app/detect/personalPages';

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

/**
 * A line as it stands on page `p`: the telephone numbers differ from page to page, as a real
 * document's do, so that nothing learnt of one page's numbers makes the next page cheaper.
 */
function onPage(text: string, p: number): string {
  return text.replace('900123', String(900000 + p)).replace('123 4567', `123 ${4000 + p}`);
}

async function buildDocument(): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  for (let p = 0; p < PAGES; p += 1) {
    const page = doc.addPage([612, 792]);
    for (let l = 0; l < LINES_PER_PAGE; l += 1) {
      const text = onPage(LINES[(p * 7 + l) % LINES.length], p);
      page.drawText(text, { x: 50, y: 760 - l * 18, size: 10, font });
    }
  }
  return doc.save();
}

interface BenchPage {
  readonly items: TextItem[];
  readonly width: number;
  readonly height: number;
}

type PdfPage = Awaited<ReturnType<Awaited<ReturnType<typeof getDocument>['promise']>['getPage']>>;

/** Fonts named by the operator list, once the engine has handed them over. */
async function fontsOf(page: PdfPage, ops: OperatorListLike): Promise<Map<string, GlyphFont>> {
  const names = new Set<string>();
  ops.fnArray.forEach((fn, i) => {
    const name = ops.argsArray[i]?.[0];
    if (fn === TEXT_OPS.setFont && typeof name === 'string') names.add(name);
  });
  const fonts = new Map<string, GlyphFont>();
  await Promise.all([...names].map((name) => new Promise<void>((resolve) => page.commonObjs.get(name, (font: unknown) => {
    fonts.set(name, font as GlyphFont);
    resolve();
  }))));
  return fonts;
}

/** Every page's items as the studio reads them: runs, then word boxes from the drawn glyphs. */
async function readPages(bytes: Uint8Array, glyphWords: boolean): Promise<BenchPage[]> {
  const pdf = await getDocument({ data: bytes.slice(), verbosity: 0, isEvalSupported: false, disableFontFace: true }).promise;
  try {
    const pages: BenchPage[] = [];
    for (let n = 1; n <= pdf.numPages; n += 1) {
      const page = await pdf.getPage(n);
      const viewport = page.getViewport({ scale: 1 });
      const content = await page.getTextContent();
      const text = extractPageText(viewport, content);
      let items = text.items;
      if (glyphWords) {
        const ops = await page.getOperatorList({ annotationMode: AnnotationMode.ENABLE });
        const fonts = await fontsOf(page, ops);
        items = addGlyphWords(items, content, placeGlyphs(ops, (name) => fonts.get(name), viewport.transform), text.width, text.height);
      }
      pages.push({ items, width: text.width, height: text.height });
      page.cleanup();
    }
    return pages;
  } finally {
    await pdf.destroy();
  }
}

/** Items per second of `detect` over all pages: one warm-up pass, then passes for about two seconds. */
function throughput(pages: readonly BenchPage[], detect: (page: BenchPage, n: number) => unknown): { perSecond: number; rounds: number; elapsed: number } {
  const itemCount = pages.reduce((sum, p) => sum + p.items.length, 0);
  pages.forEach((p, i) => detect(p, i + 1));
  let rounds = 0;
  const started = performance.now();
  let elapsed = 0;
  while (elapsed < 2000) {
    pages.forEach((p, i) => detect(p, i + 1));
    rounds += 1;
    elapsed = performance.now() - started;
  }
  return { perSecond: (itemCount * rounds) / (elapsed / 1000), rounds, elapsed };
}

/** Wall time of `pdftotext -bbox-layout` on the file, the reference for open-to-findings. */
async function pdftotextMs(bytes: Uint8Array): Promise<number> {
  const dir = await mkdtemp(join(tmpdir(), 'murkel-bench-'));
  try {
    const file = join(dir, 'doc.pdf');
    await writeFile(file, bytes);
    const started = performance.now();
    await new Promise<void>((resolve, reject) =>
      execFile('pdftotext', ['-bbox-layout', file, join(dir, 'out.html')], (error) => (error ? reject(error) : resolve())),
    );
    return performance.now() - started;
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (n: number) => Math.round(n).toLocaleString('en-GB');

export async function main(): Promise<void> {
  const bytes = await buildDocument();
  const runs = await readPages(bytes, false);
  const pages = await readPages(bytes, true);
  const itemCount = pages.reduce((sum, p) => sum + p.items.length, 0);
  const rulesBoxes = runs.reduce((sum, p, i) => sum + detectPageBoxes(p.items, i + 1, 'blackout').length, 0);
  const pageBoxes = pages.reduce((sum, p, i) => sum + detectPage(p.items, { pageNumber: i + 1, width: p.width, height: p.height }, 'blackout').length, 0);
  console.log(`pages: ${pages.length}, text items: ${itemCount}, boxes: ${rulesBoxes} by the rules alone, ${pageBoxes} with the page pass`);

  const rules = throughput(runs, (p, n) => detectPageBoxes(p.items, n, 'blackout'));
  console.log(`detection (rules): ${fmt(rules.perSecond)} items/s (${rules.rounds} passes in ${(rules.elapsed / 1000).toFixed(2)} s)`);
  const whole = throughput(pages, (p, n) => detectPage(p.items, { pageNumber: n, width: p.width, height: p.height }, 'blackout'));
  console.log(`detection (whole page pass): ${fmt(whole.perSecond)} items/s (${whole.rounds} passes in ${(whole.elapsed / 1000).toFixed(2)} s)`);

  // Open to findings: parse, read runs and glyphs, detect; against pdftotext on the same file. Three runs each, medians.
  const ours: number[] = [];
  const theirs: number[] = [];
  for (let r = 0; r < 3; r += 1) {
    const started = performance.now();
    const read = await readPages(bytes, true);
    read.forEach((p, i) => detectPage(p.items, { pageNumber: i + 1, width: p.width, height: p.height }, 'blackout'));
    ours.push(performance.now() - started);
    theirs.push(await pdftotextMs(bytes));
  }
  const a = median(ours);
  const b = median(theirs);
  console.log(`open to findings, ${pages.length} pages: ${fmt(a)} ms; pdftotext -bbox-layout: ${fmt(b)} ms; ratio ${(a / b).toFixed(2)} (target at most 3)`);

  // Names, addresses and dates of birth come after the first findings: the lexicon's table, then the
  // personal pass over every page. Timed from the open, as the user waits for them. (The library's
  // module is imported with this script; the studio's worker imports it on first use.)
  const lexiconStart = performance.now();
  const lexicon = lexiconOf((nlp.model() as { one: { lexicon: Record<string, string> } }).one.lexicon);
  const lexiconMs = performance.now() - lexiconStart;
  const request = { pages: pages.map((p, i) => ({ pageNumber: i + 1, width: p.width, height: p.height, items: p.items })), style: 'blackout' as const };
  const passes: number[] = [];
  for (let r = 0; r < 3; r += 1) {
    const started = performance.now();
    detectPersonalPages(request, lexicon);
    passes.push(performance.now() - started);
  }
  const personal = median(passes);
  const allIn = a + lexiconMs + personal;
  console.log(
    `names and addresses in, ${pages.length} pages: ${fmt(allIn)} ms (lexicon ${fmt(lexiconMs)} ms, pass ${fmt(personal)} ms); ratio to pdftotext ${(allIn / b).toFixed(2)} (target at most 4)`,
  );
}
