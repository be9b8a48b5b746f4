import { describe, expect, it, vi } from 'vitest';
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
