import { describe, expect, it, vi } from 'vitest';
import type { SearchMatch } from '../detect';
import { addCustomBox } from '../workspace/boxOperations';
import { addSearchBoxes, redactAllMatches, searchText } from '../workspace/searchOperations';
import { createStore } from './store';
import {
  resetStudio,
  setActiveTool,
  setCurrentPage,
  setStripExifGps,
  setTheme,
  setZoom,
  toggleStripExifGps,
} from './studioOperations';
import { createInitialState, type LoadedPdf, type StudioState } from '../model/studioState';

const base = () => createInitialState('light');

describe('plain setters', () => {
  it('return the same state for the same value and never touch isBurned', () => {
    const s = { ...base(), isBurned: true };
    expect(setCurrentPage(s, 1)).toBe(s);
    expect(setZoom(s, 1)).toBe(s);
    expect(setTheme(s, 'light')).toBe(s);
    expect(setActiveTool(s, 'select')).toBe(s);
    expect(setStripExifGps(s, true)).toBe(s);
    const changed = setActiveTool(setTheme(setZoom(setCurrentPage(s, 3), 0.72), 'dark'), 'pan');
    expect(changed).toMatchObject({ currentPage: 3, zoom: 0.72, theme: 'dark', activeTool: 'pan', isBurned: true });
  });

  it('toggleStripExifGps flips the choice and clears isBurned', () => {
    const s = toggleStripExifGps({ ...base(), isBurned: true });
    expect([s.stripExifGps, s.isBurned]).toEqual([false, false]);
    expect(toggleStripExifGps(s).stripExifGps).toBe(true);
  });
});

describe('resetStudio', () => {
  it('closes documents, releases the burned photo and keeps theme, zoom, style, colour and progress', () => {
    const close = vi.fn();
    const pdf: LoadedPdf = { numPages: 1, pages: [], engine: 'x', close };
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
    const busy: StudioState = {
      ...base(),
      theme: 'dark',
      zoom: 2,
      activeStyle: 'mosaic',
      customColor: '#abcdef',
      isProcessing: true,
      progressText: 'working',
      openDocuments: [pdf],
      sourcePdf: pdf,
      sanitizedPdf: pdf,
      burnedPhotoUrl: 'blob:burned',
      isBurned: true,
      stripExifGps: false,
      activeTool: 'draw',
      currentPage: 3,
      cameraMetadataSegment: new Uint8Array([1]),
      undoStack: [[]],
    };
    const s = resetStudio(busy);
    expect(close).toHaveBeenCalledTimes(1);
    expect(revoke).toHaveBeenCalledWith('blob:burned');
    expect(s).toEqual({ ...base(), theme: 'dark', zoom: 2, activeStyle: 'mosaic', customColor: '#abcdef', isProcessing: true, progressText: 'working' });
    revoke.mockRestore();
  });
});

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
