/**
 * Reading scanned pages in the background: the document opens at once and stays usable, and each
 * page's findings join the studio as the page is read. One reading runs at a time; a new load, a
 * reset or closing the document cancels it.
 */
import { withTimeLeft } from './readingEstimate';
import { mapWithLimit } from './boundedPool';
import { readsAtOnce } from '../detect/readerPool';
import { detectReadPage } from '../detect/uncertainReads';
import { detectEveryRun } from '../detect/downRunningLines';
import { growBoxesToInk } from '../detect/strokeCover';
import { unheldReadLines } from '../detect/appearanceText';
import { addDrawnAppearances, readAppearanceLines } from './appearanceReading';
import { type GreyImage, type PixelBox, type ReadTextItem, type TextReader, readPageTextItems } from '../detect/ocr';
import type { TextItem } from '../model/textTypes';
import type { RedactionBox } from '../model/redactionBox';
import { greyOfRaster } from './greyPixels';
import { hasNoText, inkCoverage, needsReading } from './inkCoverage';
import { looksScanned, spreadsOverPage, uncoveredInkRegions } from './inkRegions';
import { oddCharacters, readingDisagrees } from '../detect/layerAgreement';
import { readRegions, scaleRegions } from './pageReading';
import { readUpright } from './uprightReading';
import { LAYER_CHECK_PAGES, fontsMatchInk, layerMatchesInk } from './layerCheck';
import { documentFontChecks } from './fontChecks';
import { pageNotReadNote, pictureReadNote, untrustedLayerNote } from './readableImage';
import { addFindings, addReadPage, addReadingNote, readingProgressText, setPagesToCheck, setReadingStatus } from './readingOperations';
import type { PersonalFinder } from './personalFindings';
import { fitRenderScale } from './renderScale';
import { findingStyle } from './studioOperations';
import { untilIdle } from './backgroundTurn';
import { nextPaint } from './nextPaint';
import { releaseRaster } from './rasters';
import { noteStep, stepStart, timeStep } from './stepTimes';
import { begin, finish, isAbort, itemBox, newFindings, overlapShare, yieldingToBurns } from './readingRun';
import type { StudioStore } from './store';
import type { DocumentInfo, LoadedPdf, PageModel } from '../model/studioState';

/** Pages are read at 300 dots per inch (a page's unit is 1/72 inch), within the render caps. */
export const READ_DPI = 300;
/** Ink is compared with the text layer at 72 dots per inch: enough to see where print lies. */
const INK_CHECK_SCALE = 1;
/** Pages found checked are told to the studio together at most this often. */
const CHECKED_TOLD_MS = 100;

/** Read lines that the page's own text already holds are dropped: a line is kept when one of its words is new. */
export function newReadLines(read: readonly ReadTextItem[], own: readonly TextItem[]): ReadTextItem[] {
  const ownBoxes = own.filter((i) => (i.str ?? '').trim().length > 0).map(itemBox);
  if (ownBoxes.length === 0) return [...read];
  return read.filter((line) => line.words.some((word) => !ownBoxes.some((box) => overlapShare(word, box) > 0.5)));
}

/** What of a page is read: all of it, or only regions of it (in pixels of the page drawn at `from`'s size). */
/** `trustInk`: the page is read for its own reading, whatever its text layer says (a scan under a layer, or a layer found untrue). */
type ReadingPlan = { readonly whole: true; readonly trustInk?: boolean } | { readonly whole: false; readonly regions: readonly PixelBox[]; readonly from: GreyImage };

const WHOLE_PAGE: ReadingPlan = { whole: true };
const TRUSTING_INK: ReadingPlan = { whole: true, trustInk: true };

/**
 * A page without text is read whole; so is one whose uncovered ink spreads over it (a scan under
 * a thin text layer). Where the text layer misses only some regions (a pasted picture), those are
 * read; where it misses nothing, the page is not read.
 */
async function planReading(page: PageModel): Promise<{ plan: ReadingPlan | null; suspect: boolean }> {
  if (hasNoText(page.textItems)) return { plan: WHOLE_PAGE, suspect: false };
  // A picture of print under a text layer (a searchable scan) is read by us: the layer's words and
  // boxes come from another program's reading and need not sit on the ink.
  const raster = await page.renderPage(INK_CHECK_SCALE);
  const start = stepStart();
  try {
    let grey: GreyImage;
    try {
      grey = greyOfRaster(raster);
    } finally {
      releaseRaster(raster);
    }
    if (looksScanned(grey)) return { plan: TRUSTING_INK, suspect: false };
    const regions = uncoveredInkRegions(grey, page.textItems);
    // A layer with odd characters is worth checking against the ink.
    const suspect = oddCharacters(page.textItems);
    if (regions.length === 0) return { plan: needsReading(inkCoverage(grey, page.textItems)) ? WHOLE_PAGE : null, suspect };
    return { plan: spreadsOverPage(regions, grey) ? WHOLE_PAGE : { whole: false, regions, from: grey }, suspect };
  } finally {
    noteStep('reading: ink analysis', start);
  }
}

async function readPage(
  store: StudioStore,
  doc: DocumentInfo,
  page: PageModel,
  reader: TextReader,
  signal: AbortSignal,
  plan: ReadingPlan,
  personal?: PersonalFinder,
) {
  const scale = fitRenderScale(page.width, page.height, READ_DPI / 72);
  const raster = await page.renderPage(scale);
  let grey;
  try {
    grey = greyOfRaster(raster);
  } finally {
    releaseRaster(raster);
  }
  const dpi = scale * 72;
  const read = plan.whole
    ? await readUpright(reader, grey, dpi, signal)
    : await readRegions(reader, grey, scaleRegions(plan.regions, plan.from, grey), dpi, signal);
  const lines = readPageTextItems(read);
  const trusted = plan.whole && plan.trustInk === true;
  const untrue = trusted && !hasNoText(page.textItems) && readingDisagrees(page.textItems, lines);
  // The page's text gains the read lines its layer lacks, or all of them where the layer is untrue.
  const fresh = untrue ? lines : newReadLines(lines, page.textItems);
  // What annotations draw is kept where their own text says otherwise, even over that text.
  const drawn = unheldReadLines(lines, page.appearancesToRead ?? [], page.textItems).filter((line) => !fresh.includes(line));
  // Where the ink is trusted, every read line is looked over for findings, whatever the layer holds there.
  const added = await addLines(store, doc, page, [...fresh, ...drawn], personal, grey, trusted ? lines : undefined);
  if (untrue) store.setState((s) => addReadingNote(s, doc, untrustedLayerNote(page.pageNumber)));
  if (!plan.whole && added > 0) store.setState((s) => addReadingNote(s, doc, pictureReadNote(page.pageNumber)));
}

/**
 * Read lines join the page with their findings, grown to the ink of the page's raster when there
 * is one; those in appearance regions also join the listing of what annotations draw. Findings
 * are looked for in `detectIn` when given, else in the lines themselves. Gives the number of
 * findings added before the personal pass.
 */
async function addLines(
  store: StudioStore,
  doc: DocumentInfo,
  page: PageModel,
  items: readonly ReadTextItem[],
  personal?: PersonalFinder,
  grey?: GreyImage,
  detectIn: readonly ReadTextItem[] = items,
): Promise<number> {
  const grow = (boxes: readonly RedactionBox[]) => (grey ? growBoxesToInk(boxes, grey) : [...boxes]);
  const geometry = { pageNumber: page.pageNumber, width: page.width, height: page.height };
  // A value already boxed, by the load or by an earlier reading, is not boxed twice. Findings of the
  // load that were left unboxed (their text never reaches the pixels) do not count: the ink does.
  const style = findingStyle(store.getState());
  const detected = detectEveryRun(detectIn, geometry, (items, g) => detectReadPage(items, g, style));
  const found = newFindings(grow(detected), store.getState().boxes);
  store.setState((s) => addDrawnAppearances(addReadPage(s, doc, page.pageNumber, items, found), doc, page.pageNumber, items));
  if (!personal || detectIn.length === 0) return found.length;
  // Read text holds names and addresses as printed text does.
  const [people] = await personal({ pages: [{ ...geometry, items: detectIn }], style: findingStyle(store.getState()) });
  store.setState((s) => addFindings(s, doc, newFindings(grow(people ?? []), s.boxes)));
  return found.length;
}

/**
 * A page whose text layer seems to cover its print has a few of its lines read: where the layer
 * does not say what they show, the page is read whole and the reading is trusted, and the sidebar
 * says so. A failed check leaves the layer as it is.
 */
async function checkedLayer(store: StudioStore, doc: DocumentInfo, page: PageModel, reader: TextReader, signal: AbortSignal): Promise<ReadingPlan | null> {
  try {
    const matches = await timeStep('reading: layer check', () => layerMatchesInk(page, reader, READ_DPI, signal));
    if (matches !== false) return null;
    store.setState((s) => addReadingNote(s, doc, untrustedLayerNote(page.pageNumber)));
    return TRUSTING_INK;
  } catch (error) {
    if (!signal.aborted && !isAbort(error)) console.warn('Text layer check failed:', error);
    return null;
  }
}

/**
 * A page whose text comes from fonts the file draws itself: where one of them is found not to say
 * what it draws (on this page or an earlier one), the page is read whole and the reading is
 * trusted, and the sidebar says so. A failed check leaves the layer as it is.
 */
async function fontCheckedLayer(
  store: StudioStore,
  doc: DocumentInfo,
  page: PageModel,
  untrueFonts: (page: PageModel) => Promise<string[]>,
  signal: AbortSignal,
): Promise<ReadingPlan | null> {
  try {
    const untrue = await timeStep('reading: font check', () => untrueFonts(page));
    if (untrue.length === 0) return null;
    store.setState((s) => addReadingNote(s, doc, untrustedLayerNote(page.pageNumber)));
    return TRUSTING_INK;
  } catch (error) {
    if (!signal.aborted && !isAbort(error)) console.warn('Font check failed:', error);
    return null;
  }
}

/** Reads what a page's annotations draw where their glyphs do not say it; a failure leaves their glyphs' text as it is. */
async function readAppearances(
  store: StudioStore,
  doc: DocumentInfo,
  page: PageModel,
  reader: TextReader,
  signal: AbortSignal,
  personal?: PersonalFinder,
) {
  await untilIdle(store, signal);
  if (signal.aborted) return;
  try {
    const lines = await timeStep('reading: appearances', () => readAppearanceLines(page, reader, READ_DPI, signal));
    if (!signal.aborted) await addLines(store, doc, page, lines, personal);
  } catch (error) {
    if (signal.aborted || isAbort(error)) return;
    console.warn('Reading what annotations draw failed:', error);
  }
}

/**
 * Reads every page of the opened PDF whose text layer is missing or covers too little of its
 * print, as many at once as the reader takes, adding each page's text and findings as it finishes.
 */
export async function readScannedPages(
  store: StudioStore,
  doc: DocumentInfo,
  pdf: LoadedPdf,
  reader: TextReader,
  personal?: PersonalFinder,
  now: () => number = () => performance.now(),
): Promise<void> {
  const controller = begin(store, doc);
  // How long each page read so far took: the status line tells the time left from them.
  const pageTimes: number[] = [];
  const { signal } = controller;
  const count = pdf.numPages;
  const lanes = readsAtOnce(reader);
  // Pages without any text are known to need reading at once; the others once their ink is seen.
  let queue = pdf.pages.filter((p) => hasNoText(p.textItems)).map((p) => p.pageNumber);
  // Every page counts as unchecked until its ink is seen to match its text, or it has been read.
  let toCheck = pdf.pages.map((p) => p.pageNumber);
  // Each change of the list redraws the studio: checks that end soon after the last one told are
  // told together, and the last check at once, since Burn and Export wait for it.
  let telling: ReturnType<typeof setTimeout> | undefined;
  let told = -Infinity;
  const tellChecked = () => {
    clearTimeout(telling);
    telling = undefined;
    told = now();
    store.setState((s) => setPagesToCheck(s, doc, toCheck));
  };
  signal.addEventListener('abort', () => clearTimeout(telling), { once: true });
  const checked = (pageNumber: number) => {
    toCheck = toCheck.filter((n) => n !== pageNumber);
    if (toCheck.length === 0 || now() - told >= CHECKED_TOLD_MS) tellChecked();
    else telling ??= setTimeout(tellChecked, CHECKED_TOLD_MS);
  };
  store.setState((s) => setPagesToCheck(setReadingStatus(s, doc, '', queue), doc, toCheck));
  let layerChecks = 0;
  // Each font that could lie is checked once for the document; a burn pauses its reads.
  const checkReader = yieldingToBurns(reader, store, signal);
  const untrueFonts = documentFontChecks((page, byFont) => timeStep('reading: font lines', () => fontsMatchInk(page, byFont, checkReader, READ_DPI, signal)));
  // The pages being read now; the status line names the first of them.
  let underWay: number[] = [];
  const showProgress = () => {
    const first = underWay[0];
    if (first === undefined) return;
    // Pages read at once share the time left among them.
    const left = Math.ceil(queue.length / lanes);
    store.setState((s) => setReadingStatus(s, doc, withTimeLeft(readingProgressText(first, count), pageTimes, left), queue));
  };

  // The first page to be read has the readers to itself, so that its findings show soonest; the
  // pages after it are drawn and prepared meanwhile, and read once it is done.
  let firstPage: number | null = null;
  let firstDone = () => {};
  const firstRead = new Promise<void>((resolve) => (firstDone = resolve));
  signal.addEventListener('abort', () => firstDone(), { once: true });
  // Each read of a page (a sample, the page, a number again) waits while a burn runs.
  const yielding = yieldingToBurns(reader, store, signal);
  const afterFirst: TextReader & { readonly size: number } = {
    size: lanes,
    read: async (image, options) => {
      await firstRead;
      return yielding.read(image, options);
    },
  };
  const readerFor = (pageNumber: number): TextReader => {
    firstPage ??= pageNumber;
    return firstPage === pageNumber || lanes === 1 ? yielding : afterFirst;
  };

  const readOne = async (page: PageModel): Promise<void> => {
    await untilIdle(store, signal);
    if (signal.aborted) return;
    let plan: ReadingPlan | null = queue.includes(page.pageNumber) ? WHOLE_PAGE : null;
    if (!plan) {
      let suspect = false;
      try {
        ({ plan, suspect } = await timeStep('reading: ink check', () => planReading(page)));
      } catch (error) {
        if (signal.aborted) return;
        console.warn('Page ink check failed:', error);
      }
      if (signal.aborted) return;
      // A page that is read but not trusted over its layer keeps its layer's words: their fonts must say what they draw.
      if (!(plan?.whole === true && plan.trustInk === true)) {
        plan = (await fontCheckedLayer(store, doc, page, untrueFonts, signal)) ?? plan;
        if (signal.aborted) return;
      }
      if (plan?.whole !== true && suspect && layerChecks < LAYER_CHECK_PAGES) {
        layerChecks += 1;
        plan = (await checkedLayer(store, doc, page, reader, signal)) ?? plan;
        if (signal.aborted) return;
      }
      if (plan) queue = [...queue, page.pageNumber].sort((a, b) => a - b);
    }
    if (!plan) {
      if (page.appearancesToRead?.length) await readAppearances(store, doc, page, reader, signal, personal);
      if (signal.aborted) return;
      checked(page.pageNumber);
      return;
    }
    await untilIdle(store, signal);
    if (signal.aborted) return;
    underWay = [...underWay, page.pageNumber].sort((a, b) => a - b);
    showProgress();
    const started = now();
    const pageReader = readerFor(page.pageNumber);
    try {
      await readPage(store, doc, page, pageReader, signal, plan, personal);
      // Reading some regions does not read what annotations draw over the page's own text.
      if (!plan.whole && page.appearancesToRead?.length) await readAppearances(store, doc, page, reader, signal, personal);
      pageTimes.push(now() - started);
    } catch (error) {
      if (signal.aborted || isAbort(error)) return;
      // The page stays without text, and the sidebar keeps saying that nothing on it was checked.
      console.warn('Reading a scanned page failed:', error);
      store.setState((s) => addReadingNote(s, doc, pageNotReadNote(page.pageNumber)));
    } finally {
      underWay = underWay.filter((n) => n !== page.pageNumber);
      if (pageReader !== afterFirst) firstDone();
    }
    queue = queue.filter((n) => n !== page.pageNumber);
    store.setState((s) => setReadingStatus(s, doc, s.readingText, queue));
    showProgress();
    checked(page.pageNumber);
  };

  try {
    // The checks start once the workspace is painted: Burn and Export wait for them, so a grace
    // period would only make the user wait longer; a burn pauses them between pages.
    await nextPaint();
    await untilIdle(store, signal);
    // As many pages are read at once as the reader takes, each joining the studio as it finishes.
    await mapWithLimit(pdf.pages.length, lanes, async (index) => {
      const page = pdf.pages[index];
      if (page && !signal.aborted) await readOne(page);
    });
  } finally {
    finish(store, doc, controller);
  }
}
