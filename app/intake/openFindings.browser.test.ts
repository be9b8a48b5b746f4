/**
 * The open asks a page's runs only whether they hold a finding before it places glyphs; what it
 * keeps must be what detecting every page's runs first, then its words where they were placed, gives.
 */
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { detectPage, extractPageText } from '../detect';
import { annotationEntries, type AnnotationLike } from '../detect/annotationText';
import { openFallbackPdf, openPdfjsDocument, readPdfjsPageText } from './fallbackPdf';
import type { RedactionBox } from '../model/redactionBox';
import type { TextItem } from '../model/textTypes';
import { type PageModel, createInitialState } from '../model/studioState';
import { findPersonalData, findPersonalDataOffThread } from '../detect/personalFinder';
import { type LoadEnvironment, handleLoadFile } from './loadFile';
import { createStore } from './store';

/** Documents from many producers, forms and annotations among them. */
const FIXTURES = [
  'browser.pdf',
  'cairo.pdf',
  'form.pdf',
  'form-rotated.pdf',
  'groff.pdf',
  'luatex.pdf',
  'mupdf.pdf',
  'office-docx.pdf',
  'office-odt.pdf',
  'pdftex.pdf',
  'raw.pdf',
  'personal-cairo.pdf',
  'personal-enscript.pdf',
  'personal-mutool.pdf',
  'personal-permit-form.pdf',
  'personal-wage-form.pdf',
  'personal-wkhtml.pdf',
  'reportlab.pdf',
  'weasyprint.pdf',
  'labelled-above.pdf',
];

/** Pages the producers' documents lack: a value only its label on the line above makes one, and a page with nothing. */
async function labelledAbove(): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (const lines of [['Sort code', '40-47-84'], ['Opening balance 1,204.50'], ['Account number', '31926819', 'Card 4111 1111 1111 1111']]) {
    const page = pdf.addPage([612, 792]);
    lines.forEach((line, i) => page.drawText(line, { x: 72, y: 700 - i * 14, size: 11, font }));
  }
  return pdf.save();
}

async function fixtureBytes(name: string): Promise<Uint8Array> {
  if (name === 'labelled-above.pdf') return labelledAbove();
  const res = await fetch(new URL(`../detect/fixtures/${name}`, import.meta.url));
  return new Uint8Array(await res.arrayBuffer());
}

interface ExpectedPage {
  readonly boxes: RedactionBox[];
  readonly items: readonly TextItem[];
  readonly wordsLater: boolean;
}

/** Every page as an open that detects the runs of each page, then its words where something was found. */
async function detectedRunsFirst(bytes: Uint8Array): Promise<ExpectedPage[]> {
  const doc = await openPdfjsDocument(bytes);
  try {
    const pages: ExpectedPage[] = [];
    for (let n = 1; n <= doc.numPages; n += 1) {
      const page = await doc.getPage(n);
      const viewport = page.getViewport({ scale: 1 });
      const runs = extractPageText(viewport, await page.getTextContent());
      const geometry = { pageNumber: n, width: runs.width, height: runs.height };
      const annotations = annotationEntries(
        (await page.getAnnotations({ intent: 'display' })) as AnnotationLike[],
        viewport.transform,
        runs.width,
        runs.height,
      );
      const plain = detectPage(runs.items, geometry, 'blackout');
      if (plain.length > 0 || annotations.length > 0) {
        const { items } = await readPdfjsPageText(page);
        pages.push({ boxes: detectPage(items, geometry, 'blackout'), items, wordsLater: false });
      } else {
        pages.push({ boxes: plain, items: runs.items, wordsLater: runs.items.length > 0 });
      }
    }
    return pages;
  } finally {
    await doc.destroy();
  }
}

/**
 * Boxes with their ids' time and random suffix left out: the two opens detect at other moments, and
 * the open in the page worker, whose clock and random source no test here reaches.
 */
const named = (boxes: readonly RedactionBox[]) => boxes.map((b) => ({ ...b, id: b.id.replace(/-\d+-[0-9a-z]{4}$/, '') }));
/** Items with their fonts' names as within one document: the engine numbers each document it opens. */
const sameFonts = (items: readonly TextItem[]) => items.map((i) => (i.font ? { ...i, font: i.font.replace(/^g_d\d+_/, '') } : i));

afterEach(() => vi.restoreAllMocks());

describe('the open over documents of many producers', () => {
  it('keeps the boxes and items of detecting every page\'s runs first', async () => {
    const warn = vi.spyOn(console, 'warn');
    const seen: ExpectedPage[] = [];
    for (const name of FIXTURES) {
      const bytes = await fixtureBytes(name);
      const expected = await detectedRunsFirst(bytes);
      const told: PageModel[] = [];
      const pdf = await openFallbackPdf(bytes, 'blackout', undefined, (page) => told.push(page));
      try {
        // Each page is told of as it is done, as the very page the open gives.
        expect([...told].sort((a, b) => a.pageNumber - b.pageNumber), name).toEqual(pdf.pages);
        expect(told.every((page) => pdf.pages.includes(page)), name).toBe(true);
        expect(pdf.pages.map((p) => named(p.detectedBoxes)), name).toEqual(expected.map((p) => named(p.boxes)));
        expect(pdf.pages.map((p) => sameFonts(p.textItems)), name).toEqual(expected.map((p) => sameFonts(p.items)));
        expect(pdf.pages.map((p) => p.readWords !== undefined), name).toEqual(expected.map((p) => p.wordsLater));
      } finally {
        pdf.close();
      }
      seen.push(...expected);
    }
    // The pages were detected in the page worker, not on this thread after it failed.
    expect(warn.mock.calls.map(([text]) => String(text))).not.toContain('Page detection worker failed, detecting on the page:');
    // The set proves something only with pages of both kinds: boxed at the open, and left to read later.
    expect(seen.filter((p) => p.boxes.length > 0).length).toBeGreaterThan(10);
    expect(seen.filter((p) => p.wordsLater).length).toBeGreaterThan(0);
  }, 120_000);
});

describe('names and addresses of a document opened in the studio', () => {
  it('are looked for in the detection worker while the open runs, and the pass after it takes those answers', async () => {
    const calls: string[] = [];
    const env: LoadEnvironment = {
      alert: () => {},
      sha256: async () => '0'.repeat(64),
      faceDetector: async () => null,
      now: () => 1,
      personalFinder: async (request) => {
        // After the open, only pages whose words were read since are asked again.
        calls.push(request.pages.every((p) => p.items.some((i) => i.words)) ? 'after, with words' : 'after');
        return findPersonalData(request);
      },
      personalFinderOffThread: async (request) => {
        calls.push('ahead');
        return findPersonalDataOffThread(request);
      },
    };
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, new File([(await fixtureBytes('personal-cairo.pdf')) as Uint8Array<ArrayBuffer>], 'letter.pdf'), env);
    await vi.waitUntil(() => store.getState().pagesToFindPeople.length === 0 && store.getState().boxes.some((b) => b.category === 'personal'), {
      timeout: 60_000,
      interval: 50,
    });
    const people = store.getState().boxes.filter((b) => b.type === 'person_name').map((b) => b.valuePreview);
    expect(people).toEqual(expect.arrayContaining(['Ewa Kowalczyk', 'Priya Natarajan']));
    expect(calls[0]).toBe('ahead');
    expect(calls.filter((c) => c === 'after')).toEqual([]);
    store.getState().sourcePdf?.close();
  }, 90_000);
});
