/** Detection throughput over the text items of a generated 200-page statement. */
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { AnnotationMode, PDFWorker, getDocument } from 'pdfjs-dist/legacy/build/pdf.mjs';
import { MessageChannel, Worker } from 'node:worker_threads';
import { mapWithLimit } from '../app/intake/boundedPool';
import { detectPage, detectPageBoxes, extractPageText, type TextItem } from '../app/detect/index';
import type { PageGeometry } from '../app/detect/pagePass';
import { type GlyphFont, type OperatorListLike, TEXT_OPS, placeGlyphs } from '../app/detect/glyphGeometry';
import { addGlyphWords } from '../app/detect/glyphWords';
import nlp from 'compromise/two';
import { lexiconOf } from '../app/detect/nameLexicon';
import { lookAhead } from '../app/intake/personalAhead';
import type { PageModel } from '../app/model/studioState';
import type { RedactionBox } from '../app/model/redactionBox';
import { type PersonalPageRequest, detectPersonalPages } from '../app/detect/personalPages';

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

type PdfPage = Awaited<ReturnType<PdfDocument['getPage']>>;
type PdfDocument = Awaited<ReturnType<typeof getDocument>['promise']>;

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

/** An engine worker on a thread of its own, as the studio's web worker is; started before the clock runs, as the studio warms its own. */
interface EngineThread {
  readonly worker: PDFWorker;
  stop(): Promise<void>;
}

function startEngineThread(): EngineThread {
  const { port1, port2 } = new MessageChannel();
  const thread = new Worker(new URL('./engineThread.mjs', import.meta.url), { workerData: { port: port2 }, transferList: [port2] });
  // The engine takes any port that posts messages and dispatches them as events, though its types name none.
  const worker = new PDFWorker({ port: port1 as unknown as null, verbosity: 0 });
  return {
    worker,
    stop: async () => {
      worker.destroy();
      port1.close();
      await thread.terminate();
    },
  };
}

/** A worker of the studio's on a thread of its own, answering each message by its id. */
interface WorkerThread<Message, Answer> {
  ask(message: Message): Promise<Answer>;
  stop(): Promise<void>;
}

/** Starts the thread and waits for its first answer (to `warm`), so that loading it is not timed, as the studio's are loaded by then. */
async function startWorkerThread<Message, Answer>(script: string, warm: Message): Promise<WorkerThread<Message, Answer>> {
  const thread = new Worker(new URL(script, import.meta.url));
  const pending = new Map<number, (answer: Answer) => void>();
  let nextId = 1;
  thread.on('message', ({ id, answer }: { id: number; answer: Answer }) => {
    pending.get(id)?.(answer);
    pending.delete(id);
  });
  const ask = (message: Message) =>
    new Promise<Answer>((resolve) => {
      const id = nextId++;
      pending.set(id, resolve);
      thread.postMessage({ id, message });
    });
  await ask(warm);
  return { ask, stop: async () => void (await thread.terminate()) };
}

/** The detection worker: names, addresses and dates of birth. */
type PersonalThread = WorkerThread<PersonalPageRequest, RedactionBox[][]>;

interface PageRequest {
  readonly items: readonly TextItem[];
  readonly page: PageGeometry;
}

/** The page worker: a page's detection. */
type PageThread = WorkerThread<PageRequest, RedactionBox[]>;

/** What `pageHasFindingsOffThread` asks: the rules here, the page pass in the page worker only where they find nothing. */
async function hasFindings(items: readonly TextItem[], page: PageGeometry, pageThread: PageThread): Promise<boolean> {
  return detectPageBoxes(items, page.pageNumber, 'blackout').length > 0 || (await pageThread.ask({ items, page })).length > 0;
}

const openOn = (bytes: Uint8Array, worker: PDFWorker): Promise<PdfDocument> =>
  getDocument({ data: bytes.slice(), worker, verbosity: 0, isEvalSupported: false, disableFontFace: true }).promise;

/** Pages read at once, as the studio's open reads them. */
const PAGES_READ_AT_ONCE = 8;

interface OpenedPage extends BenchPage {
  readonly boxes: number;
}

/**
 * The studio's open: every page's runs, asked whether they hold a finding; where they do, word boxes
 * from the drawn glyphs, and detection over them in the page worker.
 */
async function openDocument(bytes: Uint8Array, engine: EngineThread, pageThread: PageThread, onPageRead?: (page: PageModel) => void): Promise<OpenedPage[]> {
  const pdf = await openOn(bytes, engine.worker);
  try {
    return await mapWithLimit(pdf.numPages, PAGES_READ_AT_ONCE, async (index) => {
      const n = index + 1;
      const page = await pdf.getPage(n);
      const viewport = page.getViewport({ scale: 1 });
      const content = await page.getTextContent();
      const text = extractPageText(viewport, content);
      const geometry = { pageNumber: n, width: text.width, height: text.height };
      const done = (items: TextItem[], boxes: number): OpenedPage => {
        onPageRead?.({ ...geometry, textItems: items, detectedBoxes: [], renderPage: () => Promise.reject(new Error('not drawn here')) });
        return { items, width: text.width, height: text.height, boxes };
      };
      if (!(await hasFindings(text.items, geometry, pageThread))) return done(text.items, 0);
      const ops = await page.getOperatorList({ annotationMode: AnnotationMode.ENABLE });
      const fonts = await fontsOf(page, ops);
      const items = addGlyphWords(text.items, content, placeGlyphs(ops, (name) => fonts.get(name), viewport.transform), text.width, text.height);
      page.cleanup();
      return done(items, (await pageThread.ask({ items, page: geometry })).length);
    });
  } finally {
    await pdf.destroy();
  }
}

/** Every page's runs, without glyphs: what the rules alone see. */
async function readRuns(bytes: Uint8Array, engine: EngineThread): Promise<BenchPage[]> {
  const pdf = await openOn(bytes, engine.worker);
  try {
    const pages: BenchPage[] = [];
    for (let n = 1; n <= pdf.numPages; n += 1) {
      const page = await pdf.getPage(n);
      const text = extractPageText(page.getViewport({ scale: 1 }), await page.getTextContent());
      pages.push({ items: text.items, width: text.width, height: text.height });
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
  const engine = startEngineThread();
  const personal: PersonalThread = await startWorkerThread('./personalThread.mjs', { pages: [], style: 'blackout' });
  const pageThread: PageThread = await startWorkerThread('./pageThread.mjs', { items: [], page: { pageNumber: 1, width: 1, height: 1 } });
  try {
    await run(bytes, { engine, personal, pageThread });
  } finally {
    await Promise.all([engine.stop(), personal.stop(), pageThread.stop()]);
  }
}

async function run(bytes: Uint8Array, threads: { engine: EngineThread; personal: PersonalThread; pageThread: PageThread }): Promise<void> {
  const { engine, personal: personalThread, pageThread } = threads;
  const runs = await readRuns(bytes, engine);
  const pages = await openDocument(bytes, engine, pageThread);
  const itemCount = pages.reduce((sum, p) => sum + p.items.length, 0);
  const rulesBoxes = runs.reduce((sum, p, i) => sum + detectPageBoxes(p.items, i + 1, 'blackout').length, 0);
  const pageBoxes = pages.reduce((sum, p) => sum + p.boxes, 0);
  console.log(`pages: ${pages.length}, text items: ${itemCount}, boxes: ${rulesBoxes} by the rules alone, ${pageBoxes} with the page pass`);

  const rules = throughput(runs, (p, n) => detectPageBoxes(p.items, n, 'blackout'));
  console.log(`detection (rules): ${fmt(rules.perSecond)} items/s (${rules.rounds} passes in ${(rules.elapsed / 1000).toFixed(2)} s)`);
  const whole = throughput(pages, (p, n) => detectPage(p.items, { pageNumber: n, width: p.width, height: p.height }, 'blackout'));
  console.log(`detection (whole page pass): ${fmt(whole.perSecond)} items/s (${whole.rounds} passes in ${(whole.elapsed / 1000).toFixed(2)} s)`);

  // Open to findings: parse, read runs and glyphs, detect; against pdftotext on the same file. Names,
  // addresses and dates of birth come after: the detection worker is handed the pages in runs as the
  // open reads them, as the studio's is, and they are in once its last answer is. Both timed from the
  // open, as the user waits for them; three runs each, taken in turn with pdftotext, medians.
  const firstFindings: number[] = [];
  const allIn: number[] = [];
  const theirs: number[] = [];
  for (let r = 0; r < 3; r += 1) {
    const started = performance.now();
    const ahead = lookAhead((request) => personalThread.ask(request), 'blackout');
    const read: PageModel[] = [];
    await openDocument(bytes, engine, pageThread, (page) => {
      read.push(page);
      ahead.add(page);
    });
    ahead.flush();
    firstFindings.push(performance.now() - started);
    read.sort((p, q) => p.pageNumber - q.pageNumber);
    for (let first = 0; first < read.length; first += 16) {
      if (!(await ahead.take(read.slice(first, first + 16), 'blackout'))) throw new Error('The detection worker gave no answer');
    }
    allIn.push(performance.now() - started);
    theirs.push(await pdftotextMs(bytes));
  }
  const a = median(firstFindings);
  const all = median(allIn);
  const b = median(theirs);
  console.log(`open to findings, ${pages.length} pages: ${fmt(a)} ms; pdftotext -bbox-layout: ${fmt(b)} ms; ratio ${(a / b).toFixed(2)} (target at most 3)`);

  // The personal pass on its own, on this thread, with its lexicon's table made from the library.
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
  console.log(
    `names and addresses in, ${pages.length} pages: ${fmt(all)} ms (the pass alone: lexicon ${fmt(lexiconMs)} ms, pass ${fmt(median(passes))} ms); ratio to pdftotext ${(all / b).toFixed(2)} (target at most 4)`,
  );
}
