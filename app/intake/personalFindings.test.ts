import { describe, expect, it } from 'vitest';
import { detectPersonalPages } from '../detect/personalPages';
import { pageOf, testLexicon } from '../detect/personalTestKit';
import type { TextItem } from '../model/textTypes';
import { createStore } from './store';
import { type PersonalFinder, findDocumentPersonalData } from './personalFindings';
import { isStillReading, stillReadingText } from './readingOperations';
import { type DocumentInfo, type LoadedPdf, type PageModel, createInitialState } from '../model/studioState';

const doc: DocumentInfo = { type: 'pdf', file: new File([], 'letter.pdf'), name: 'letter.pdf', sizeBytes: 0, totalPages: 2, originalSha256: 'a' };

/** Items as a page opens without word boxes: each run's box is all that is known. */
const withoutWords = (items: readonly TextItem[]) => items.map(({ words: _w, ...rest }) => rest);

function page(pageNumber: number, rows: string[], readWords?: () => Promise<readonly TextItem[]>): PageModel {
  return {
    pageNumber,
    width: 600,
    height: 800,
    detectedBoxes: [],
    textItems: readWords ? withoutWords(pageOf(rows)) : pageOf(rows),
    renderPage: () => Promise.reject(new Error('not drawn in this test')),
    ...(readWords ? { readWords } : {}),
  };
}

function opened(pages: PageModel[]) {
  const pdf: LoadedPdf = { numPages: pages.length, pages, engine: 'test', close: () => {} };
  return createStore({ ...createInitialState('light'), doc, sourcePdf: pdf, pdfPages: pdf.pages, openDocuments: [pdf] });
}

const finder: PersonalFinder = async (request) => detectPersonalPages(request, testLexicon);

describe('personal findings of an open document', () => {
  it('adds every page\'s findings, boxed over the words once the page\'s words are read', async () => {
    const letter = ['Thank you for your letter, Mr Oliver Brennan, of last week.'];
    const store = opened([page(1, ['Date of birth: 14/03/1986']), page(2, letter, async () => pageOf(letter))]);
    await findDocumentPersonalData(store, doc, finder);
    const boxes = store.getState().boxes;
    expect(boxes.map((b) => [b.page, b.type, b.valuePreview])).toEqual([
      [1, 'date_of_birth', 'DOB: 14/03/1986'],
      [2, 'person_name', 'Oliver Brennan'],
    ]);
    // "Oliver Brennan" is 14 of the run's 59 characters: its box is not the whole run's.
    expect(boxes[1].bbox.w).toBeLessThan(15 * 0.9 + 0.5);
  });

  it('holds Burn and Export while pages are still to be looked over, and lets go when the pass ends', async () => {
    const store = opened([page(1, ['Patient: Oliver Brennan']), page(2, ['Dear Siobhan,'])]);
    const seen: string[] = [];
    const watching: PersonalFinder = async (request) => {
      seen.push(stillReadingText(store.getState()));
      return finder(request);
    };
    await findDocumentPersonalData(store, doc, watching);
    expect(seen).toEqual(['Looking for names and addresses on page 1 of 2 \u2014 the result would miss what is still being read']);
    expect(isStillReading(store.getState())).toBe(false);
    expect(store.getState().pagesToFindPeople).toEqual([]);
  });

  it('adds nothing once the document was replaced', async () => {
    const store = opened([page(1, ['Patient: Oliver Brennan'])]);
    const slow: PersonalFinder = async (request) => {
      store.setState((s) => ({ ...s, doc: { ...doc, name: 'other.pdf' } }));
      return finder(request);
    };
    await findDocumentPersonalData(store, doc, slow);
    expect(store.getState().boxes).toEqual([]);
  });
});
