import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LoadedPdf, StudioState } from '../model/studioState';

const mocks = vi.hoisted(() => ({ openPdf: vi.fn(), loadPhoto: vi.fn() }));
vi.mock('./openPdf', () => ({ openPdf: mocks.openPdf }));
vi.mock('./photoBranch', () => ({ loadPhoto: mocks.loadPhoto }));
vi.mock('../detect/facesDetector', () => ({ createFaceDetector: async () => null }));

import { LOCKED_PDF_ALERT, PROGRESS_HASHING, handleLoadFile, isPdfFile, type LoadEnvironment } from './loadFile';
import { createStore } from './store';
import { createInitialState } from '../model/studioState';

const box = (id: string, page: number) => ({
  id, refCode: 'R', category: 'contact', type: 'email', label: 'L', valuePreview: 'V',
  bbox: { x: 1, y: 1, w: 1, h: 1 }, active: true, page, style: 'blackout',
}) as const;

function fakePdf(pages: number, close = vi.fn()): LoadedPdf {
  return {
    numPages: pages,
    engine: 'fake',
    close,
    pages: Array.from({ length: pages }, (_, i) => ({
      pageNumber: i + 1, width: 612, height: 792, textItems: [],
      detectedBoxes: [box(`p${i + 1}a`, i + 1), box(`p${i + 1}b`, i + 1)],
      renderPage: async () => { throw new Error('not here'); },
    })),
  };
}

let env: LoadEnvironment;
beforeEach(() => {
  vi.clearAllMocks();
  env = { alert: vi.fn<(message: string) => void>(), sha256: async () => 'ab'.repeat(32), faceDetector: async () => null, now: () => 5 };
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

const pdfFile = (name = 'doc.pdf', type = '') => new File(['%PDF-1.7'], name, { type });

describe('isPdfFile', () => {
  it.each([
    ['REPORT.PDF', '', true],
    ['anything', 'application/pdf', true],
    ['scan.pdf.jpg', 'image/jpeg', false],
    ['photo.jpg', 'image/jpeg', false],
  ])('%s (%s) -> %s', (name, type, expected) => expect(isPdfFile({ name, type })).toBe(expected));
});

describe('handleLoadFile', () => {
  it('opens a PDF: boxes of all pages in page order, fresh history, document record', async () => {
    const previous = fakePdf(1);
    const store = createStore({
      ...createInitialState('light'),
      openDocuments: [previous],
      undoStack: [[]],
      redoStack: [[]],
      isBurned: true,
      selectedBoxId: 'x',
      currentPage: 4,
      activeStyle: 'mosaic',
    });
    const progress: string[] = [];
    store.subscribe(() => progress.push(store.getState().progressText));
    const pdf = fakePdf(2);
    mocks.openPdf.mockResolvedValue(pdf);
    await handleLoadFile(store, pdfFile('Q.PDF'), env);
    const s = store.getState();
    expect(previous.close).toHaveBeenCalledTimes(1);
    // The toolbar's style is not the findings' unless the user chose so: they take the default.
    expect(mocks.openPdf).toHaveBeenCalledWith(expect.any(File), 'blackout');
    expect(s.boxes.map((b) => b.id)).toEqual(['p1a', 'p1b', 'p2a', 'p2b']);
    expect(s.openDocuments).toEqual([pdf]);
    expect(s.sourcePdf).toBe(pdf);
    expect(s.pdfPages).toBe(pdf.pages);
    expect(s.doc).toEqual({ type: 'pdf', file: expect.any(File), name: 'Q.PDF', sizeBytes: 8, totalPages: 2, originalSha256: 'ab'.repeat(32) });
    expect([s.undoStack, s.redoStack, s.isBurned, s.selectedBoxId, s.currentPage]).toEqual([[], [], false, null, 1]);
    expect([s.isProcessing, s.progressText]).toEqual([false, '']);
    expect(progress[0]).toBe(PROGRESS_HASHING);
  });

  it('ignores a file handed in while a load runs', async () => {
    const store = createStore(createInitialState('light'));
    let finish!: (pdf: LoadedPdf) => void;
    mocks.openPdf.mockReturnValue(new Promise((resolve) => (finish = resolve)));
    const first = handleLoadFile(store, pdfFile('a.pdf'), env);
    await handleLoadFile(store, pdfFile('b.pdf'), env);
    finish(fakePdf(1));
    await first;
    expect(mocks.openPdf).toHaveBeenCalledTimes(1);
    expect(store.getState().doc?.name).toBe('a.pdf');
  });

  it('a locked PDF shows the alert and leaves the landing state', async () => {
    const store = createStore(createInitialState('light'));
    mocks.openPdf.mockRejectedValue(new Error('PDF_LOCKED'));
    await handleLoadFile(store, pdfFile(), env);
    expect(env.alert).toHaveBeenCalledWith(LOCKED_PDF_ALERT);
    expect(console.error).toHaveBeenCalledWith('Failed to load document or photo:', expect.any(Error));
    expect(store.getState()).toMatchObject({ doc: null, boxes: [], isProcessing: false, progressText: '' });
  });

  it('a failure while a document is open returns to the landing state with nothing left open', async () => {
    const open = fakePdf(1);
    const before: StudioState = {
      ...createInitialState('light'),
      doc: { type: 'pdf', file: pdfFile(), name: 'doc.pdf', sizeBytes: 8, totalPages: 1, originalSha256: 'x' },
      sourcePdf: open,
      openDocuments: [open],
      pdfPages: open.pages,
      boxes: open.pages[0].detectedBoxes,
    };
    const store = createStore(before);
    mocks.loadPhoto.mockRejectedValue(new Error('Failed to decode image: text'));
    await handleLoadFile(store, new File(['hello'], 'notes.jpg', { type: 'image/jpeg' }), env);
    expect(env.alert).not.toHaveBeenCalled();
    expect(open.close).toHaveBeenCalledTimes(1);
    expect(store.getState()).toMatchObject({ doc: null, sourcePdf: null, openDocuments: [], pdfPages: [], boxes: [] });
  });

  it.each([
    ['a text file named .png', new File(['just some notes'], 'notes.png', { type: 'image/png' }), 'notes.png is not a PDF or photo the studio can read.'],
    ['a JPEG that does not decode', new File([Uint8Array.of(0xff, 0xd8, 0xff, 0xe0, 0, 4)], 'cut.jpg'), 'cut.jpg is damaged and cannot be opened.'],
    ['a PDF that does not open', pdfFile('cut.pdf'), 'cut.pdf is damaged and cannot be opened.'],
  ])('%s returns to the landing screen saying so', async (_name, file, text) => {
    const store = createStore(createInitialState('light'));
    mocks.loadPhoto.mockRejectedValue(new Error('Failed to decode image'));
    mocks.openPdf.mockRejectedValue(new Error('Invalid PDF structure'));
    await handleLoadFile(store, file, env);
    expect(store.getState()).toMatchObject({ doc: null, loadFailure: text, isProcessing: false });
    expect(console.error).toHaveBeenCalledWith('Failed to load document or photo:', expect.any(Error));
  });

  it.each([
    ['empty', new File([], 'zero.pdf'), 'zero.pdf is empty: there is nothing in it to open.'],
    ['larger than 150 MB', Object.defineProperty(pdfFile('huge.pdf'), 'size', { value: 150 * 1024 * 1024 + 1 }), 'huge.pdf is too large: the studio opens files up to 150 MB.'],
  ])('refuses a file that is %s before hashing or opening it', async (_name, file, text) => {
    const store = createStore(createInitialState('light'));
    const sha256 = vi.fn(env.sha256);
    await handleLoadFile(store, file, { ...env, sha256 });
    expect(sha256).not.toHaveBeenCalled();
    expect(mocks.openPdf).not.toHaveBeenCalled();
    expect(store.getState().loadFailure).toBe(text);
  });

  it('routes by content: PDF bytes named .jpg open as a PDF, and a new load clears the last failure', async () => {
    const store = createStore({ ...createInitialState('light'), loadFailure: 'old.png is damaged and cannot be opened.' });
    mocks.openPdf.mockResolvedValue(fakePdf(1));
    await handleLoadFile(store, new File(['%PDF-1.4 rest'], 'scan.jpg', { type: 'image/jpeg' }), env);
    expect(mocks.loadPhoto).not.toHaveBeenCalled();
    expect(store.getState()).toMatchObject({ loadFailure: null, doc: { type: 'pdf', name: 'scan.jpg' } });
  });

  describe('a locked PDF with a password prompt', () => {
    const locked = () => new Error('PDF_LOCKED');
    it('asks again after a wrong password and opens with the right one', async () => {
      const store = createStore(createInitialState('light'));
      mocks.openPdf.mockImplementation(async (_file: File, _style: string, options?: { password?: string }) => {
        if (options?.password === 'secret') return fakePdf(1);
        throw locked();
      });
      const askPassword = vi.fn<NonNullable<LoadEnvironment['askPassword']>>().mockResolvedValueOnce('guess').mockResolvedValueOnce('secret');
      await handleLoadFile(store, pdfFile('locked.pdf'), { ...env, askPassword });
      expect(askPassword.mock.calls).toEqual([['locked.pdf', 'first'], ['locked.pdf', 'retry']]);
      expect(store.getState().doc?.name).toBe('locked.pdf');
      expect(env.alert).not.toHaveBeenCalled();
    });

    it('Cancel returns to the landing screen quietly', async () => {
      const store = createStore(createInitialState('light'));
      mocks.openPdf.mockRejectedValue(locked());
      await handleLoadFile(store, pdfFile('locked.pdf'), { ...env, askPassword: async () => null });
      expect(store.getState()).toMatchObject({ doc: null, loadFailure: null, isProcessing: false });
      expect(env.alert).not.toHaveBeenCalled();
      expect(console.error).not.toHaveBeenCalled();
    });
  });

  it('hands other files to the photo branch with the digest', async () => {
    const store = createStore(createInitialState('light'));
    mocks.loadPhoto.mockResolvedValue(undefined);
    await handleLoadFile(store, new File(['x'], 'scan.pdf.jpg', { type: 'image/jpeg' }), env);
    expect(mocks.loadPhoto).toHaveBeenCalledWith(store, expect.any(File), 'ab'.repeat(32), env);
    expect(mocks.openPdf).not.toHaveBeenCalled();
  });
});
