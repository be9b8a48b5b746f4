import { describe, expect, it } from 'vitest';
import type { SearchMatch } from '../detect';
import { createStore } from '../intake/store';
import { createInitialState, type LoadedPdf, type StudioState } from '../model/studioState';
import { addCustomBox } from './boxOperations';
import { addSearchBoxes, redactAllMatches, searchText } from './searchOperations';

const base = () => createInitialState('light');

describe('find and redact on the studio', () => {
  const item = { str: 'Invoice for ACME Ltd', leftPct: 10, topPct: 10, widthPct: 30, heightPct: 2 };
  const pdf: LoadedPdf = {
    numPages: 2,
    engine: 'x',
    close: () => undefined,
    pages: [1, 2].map((pageNumber) => ({
      pageNumber, width: 612, height: 792, detectedBoxes: [], textItems: [item],
      renderPage: async () => { throw new Error('unused'); },
    })),
  };

  it('searches the source PDF and nothing for a photo', () => {
    expect(searchText({ ...base(), sourcePdf: pdf }, 'acme').map((m) => m.page)).toEqual([1, 2]);
    expect(searchText(base(), 'acme')).toEqual([]);
  });

  it('adds boxes as one undo step, clears isBurned, and adds nothing twice', () => {
    const s0: StudioState = { ...base(), sourcePdf: pdf, isBurned: true };
    const matches = searchText(s0, 'ACME');
    const s1 = addSearchBoxes(s0, matches, ' ACME ', () => 77);
    expect(s1.boxes.map((b) => [b.id, b.refCode, b.label])).toEqual([
      ['search-77-0', 'FR-01', 'Find: "ACME"'],
      ['search-77-1', 'FR-02', 'Find: "ACME"'],
    ]);
    expect([s1.undoStack.length, s1.isBurned]).toEqual([1, false]);
    const again = { ...s1, isBurned: true };
    expect(addSearchBoxes(again, matches, 'ACME')).toBe(again);
  });

  it('after three search boxes the first drawn zone is CZ-04', () => {
    const store = createStore({ ...base(), sourcePdf: pdf });
    const matches: SearchMatch[] = [1, 2, 3].map((i) => ({ page: 1, bbox: { x: i * 10, y: 1, w: 5, h: 2 } }));
    expect(redactAllMatches(store, matches, 'abc')).toBe(3);
    expect(redactAllMatches(store, matches, 'abc')).toBe(0);
    const drawn = addCustomBox(store.getState(), 1, { x: 50, y: 50, w: 12.4, h: 3.5 }).boxes.at(-1)!;
    expect([drawn.refCode, drawn.label, drawn.valuePreview]).toEqual(['CZ-04', 'Custom Redaction #4', 'Zone [12% \u00d7 4%]']);
  });
});
