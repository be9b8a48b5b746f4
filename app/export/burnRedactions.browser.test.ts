import { PDFDocument, StandardFonts } from 'pdf-lib';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { handleLoadFile, type LoadEnvironment } from '../intake/loadFile';
import { resetStudio } from '../intake/studioOperations';
import { openPdf } from '../intake/openPdf';
import { createStore, type StudioStore } from '../intake/store';
import { createInitialState, type LoadedPdf } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { burnRedactions, type BurnEnvironment, PDF_BURN_TEXT, PHOTO_KEEP_TEXT, PHOTO_STRIP_TEXT } from './burnRedactions';
import { fallbackSha256 } from '../intake/fingerprint';
import { base64ToBytes, runTool } from './testing/browserCommands';
import { busyPattern, paintedCanvas, pixelAt, readPixels } from './testing/rasterFixtures';

/** Set by a test to make the hidden-data proof fail with this text. */
const hiddenDataFailure = vi.hoisted(() => ({ text: null as string | null }));
vi.mock('./hiddenDataProof', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./hiddenDataProof')>();
  return {
    ...actual,
    proveHiddenDataGone: async (...args: Parameters<typeof actual.proveHiddenDataGone>) => {
      if (hiddenDataFailure.text) throw new Error(hiddenDataFailure.text);
      return actual.proveHiddenDataGone(...args);
    },
  };
});

const ISSUED = new Date(Date.UTC(2026, 4, 1, 9, 30, 0, 0));
const SALT = '0123456789abcdef'.repeat(2);
const salted = (text: string) => fallbackSha256(new TextEncoder().encode(SALT + text));
const loadEnv: LoadEnvironment = { alert: () => undefined, sha256: async () => 'f'.repeat(64), faceDetector: async () => null, now: () => 1 } as unknown as LoadEnvironment;

/** A clock that reads 1000 at the start and 1234 for every later reading; the re-open can be wrapped. */
function burnEnv(wrapOpen: (pdf: LoadedPdf) => LoadedPdf = (pdf) => pdf): BurnEnvironment {
  let reads = 0;
  return {
    now: () => (reads++ === 0 ? 1000 : 2234),
    currentDate: () => ISSUED,
    openPdf: async (file, style) => wrapOpen(await openPdf(file, style)),
    salt: () => SALT,
    signer: async () => null,
  };
}

function searchBox(id: string, term: string, page = 1): RedactionBox {
  return { id, refCode: id, category: 'custom', type: 'search', label: 'Search', valuePreview: term, bbox: { x: 10, y: 30, w: 20, h: 3 }, active: true, page, style: 'blackout' };
}

async function loadedPdfStore(name = 'statement.pdf'): Promise<StudioStore> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  pdf.addPage([612, 792]).drawText('Card: 4111 1111 1111 1111', { x: 72, y: 700, size: 14, font });
  pdf.addPage([612, 792]).drawText('Write to jane.doe@example.com for help', { x: 72, y: 700, size: 14, font });
  const file = new File([(await pdf.save()) as Uint8Array<ArrayBuffer>], name, { type: 'application/pdf' });
  const store = createStore(createInitialState('light'));
  await handleLoadFile(store, file, loadEnv);
  store.setState((s) => ({
    ...s,
    selectedBoxId: s.boxes[0].id,
    boxes: [
      ...s.boxes,
      searchBox('s1', 'Jane'),
      searchBox('s2', 'March', 2),
      searchBox('s3', 'Jane', 2),
      { ...searchBox('s4', 'dismissed'), active: false },
    ],
  }));
  return store;
}

function recordProgress(store: StudioStore): string[] {
  const texts: string[] = [];
  let last = store.getState().progressText;
  store.subscribe(() => {
    const text = store.getState().progressText;
    if (text !== last) texts.push(text);
    last = text;
  });
  return texts;
}

async function bytesOf(blob: Blob): Promise<Uint8Array> {
  return new Uint8Array(await blob.arrayBuffer());
}

afterEach(() => {
  vi.restoreAllMocks();
  hiddenDataFailure.text = null;
});

describe('burnRedactions on a PDF', () => {
  it('writes the flattened output, its certificate and the result, and shows the re-opened pages', async () => {
    const store = await loadedPdfStore();
    const source = store.getState().sourcePdf!;
    expect(store.getState().boxes.map((b) => b.type)).toEqual(['credit_card', 'email', 'search', 'search', 'search', 'search']);
    const progress = recordProgress(store);

    const result = (await burnRedactions(store, { firmName: 'Acme Legal LLP' }, burnEnv()))!;

    const bytes = await bytesOf(result.blob);
    const digest = fallbackSha256(bytes);
    expect(result).toEqual({
      blob: expect.any(Blob),
      downloadUrl: expect.stringMatching(/^blob:/),
      filename: 'sanitized_statement.pdf',
      redactedSha256: digest,
      originalSha256: 'f'.repeat(64),
      totalBoxesApplied: 5,
      durationMs: 1234,
      certificateJson: expect.any(String),
      certificateJsonInClear: expect.any(String),
      timestamp: ISSUED.toLocaleTimeString(),
      hiddenData: expect.objectContaining({ before: expect.objectContaining({ kind: 'pdf' }), after: expect.objectContaining({ kind: 'pdf', unreadable: [] }) }),
      pagesNotChecked: [],
      burnt: { boxes: store.getState().boxes.filter((box) => box.active), values: expect.arrayContaining(['Jane', 'March']) },
    });
    // What a searchable version is checked against: the source's text under each box too.
    expect(result.burnt!.values.some((value) => value.replace(/\D/g, '').includes('4111111111111111'))).toBe(true);
    // The source's library-written information entries are replaced by the writer's fixed ones.
    expect([...result.hiddenData!.removed].sort()).toEqual(['created', 'creator tool', 'modified', 'producer']);
    expect(result.blob.type).toBe('application/pdf');
    expect(result.certificateJsonInClear).toBe(`{
  "product": "Murkel Studio",
  "certificate_type": "Cryptographic Certificate of Destruction (100% On-Device)",
  "version": "1.0",
  "issued_at": "2026-05-01T09:30:00.000Z",
  "document": {
    "original_filename": "statement.pdf",
    "file_type": "pdf",
    "original_sha256": "${'f'.repeat(64)}",
    "sanitized_sha256": "${digest}",
    "total_pages": 2
  },
  "redaction_metrics": {
    "total_redactions_applied": 5,
    "breakdown": {
      "financial": 1,
      "identity": 0,
      "contact": 1,
      "faces": 0,
      "custom": 3,
      "personal": 0
    },
    "find_and_redact_terms": [
      "Jane",
      "March"
    ],
    "vector_glyph_entropy": "ZERO_RESIDUAL_VECTORS",
    "metadata_scrubbed": true,
    "exif_gps_erased": true,
    "hidden_data": {
      "found_in_original": {
        "info": 4,
        "xmp": 0,
        "revisions": 0,
        "attachments": 0,
        "javascript": 0,
        "links": 0,
        "formFields": 0,
        "annotations": 0,
        "bookmarks": 0,
        "layers": 0,
        "invisibleText": 0,
        "textUnderImages": 0
      },
      "remaining_in_output": {
        "info": 0,
        "xmp": 0,
        "revisions": 0,
        "attachments": 0,
        "javascript": 0,
        "links": 0,
        "formFields": 0,
        "annotations": 0,
        "bookmarks": 0,
        "layers": 0,
        "invisibleText": 0,
        "textUnderImages": 0
      },
      "unreadable_in_original": []
    },
    "box_styles": [
      {
        "ref_code": "CARD",
        "page": 1,
        "style": "blackout"
      },
      {
        "ref_code": "EMAIL",
        "page": 2,
        "style": "blackout"
      },
      {
        "ref_code": "s1",
        "page": 1,
        "style": "blackout"
      },
      {
        "ref_code": "s2",
        "page": 2,
        "style": "blackout"
      },
      {
        "ref_code": "s3",
        "page": 2,
        "style": "blackout"
      }
    ],
    "pages_not_checked": []
  },
  "privacy_guarantee": "Processed 100% on-device. The document was never uploaded to any server.",
  "certified_by": "Acme Legal LLP"
}`);
    // What travels with the output holds salted digests in their place, the salt beside them.
    const concealed = JSON.parse(result.certificateJson);
    const clear = JSON.parse(result.certificateJsonInClear!);
    expect(concealed.document).toEqual({ ...clear.document, original_filename: salted('statement.pdf'), original_filename_salt: SALT });
    expect(concealed.redaction_metrics).toEqual({
      ...clear.redaction_metrics,
      find_and_redact_terms: [salted('Jane'), salted('March')],
      find_and_redact_terms_salt: SALT,
    });
    expect(Object.keys(concealed)).toEqual(Object.keys(clear));
    expect(result.certificateJson).not.toMatch(/Jane|March|statement/);
    expect(progress).toEqual([PDF_BURN_TEXT, 'Purging glyph vectors on page 1 of 2...', 'Purging glyph vectors on page 2 of 2...', '']);

    const s = store.getState();
    expect(s).toMatchObject({ isBurned: true, burnedBlob: result.blob, sanitizedResult: result, selectedBoxId: null, isProcessing: false, progressText: '' });
    expect(s.sourcePdf).toBe(source);
    expect(s.openDocuments).toEqual([source, s.sanitizedPdf]);
    expect(s.pdfPages).toBe(s.sanitizedPdf!.pages);
    expect(s.pdfPages.map((p) => [p.width, p.height, p.textItems.length])).toEqual([[612, 792, 0], [612, 792, 0]]);
    expect((await runTool('pdftotext', ['{in}', '-'], result.blob, 'out.pdf')).stdout.trim()).toBe('');
  });

  it('names the output neutrally when the source name spells a searched word, and withholds it from the certificate', async () => {
    const store = await loadedPdfStore('JANE_divorce-settlement.pdf');
    const result = (await burnRedactions(store, {}, burnEnv()))!;
    expect(result).toMatchObject({ filename: 'sanitized_document.pdf', neutralName: true });
    expect(result.certificateJson).not.toMatch(/jane|divorce/i);
    expect(JSON.parse(result.certificateJsonInClear!).document.original_filename).toBe('JANE_divorce-settlement.pdf');
  });

  it('closes the previous sanitized PDF on a second burn, both made from the source', async () => {
    const store = await loadedPdfStore();
    const closes: number[] = [];
    let opened = 0;
    const env = burnEnv((pdf) => {
      const n = ++opened;
      return { ...pdf, close: () => { closes.push(n); pdf.close(); } };
    });
    const first = (await burnRedactions(store, {}, env))!;
    const firstPdf = store.getState().sanitizedPdf;
    store.setState((s) => ({ ...s, boxes: s.boxes.filter((b) => b.type !== 'search') }));
    const second = (await burnRedactions(store, {}, env))!;
    const s = store.getState();
    expect(closes).toEqual([1]);
    expect(s.sanitizedPdf).not.toBe(firstPdf);
    expect(s.openDocuments).toEqual([s.sourcePdf, s.sanitizedPdf]);
    expect(first.totalBoxesApplied).toBe(5);
    expect(second.totalBoxesApplied).toBe(2);
    expect(JSON.parse(second.certificateJson).redaction_metrics.find_and_redact_terms).toEqual([]);
    expect(first.certificateJson).not.toContain('certified_by');
  });

  it('burns a document with no active boxes into a flattened output with zero counts', async () => {
    const store = await loadedPdfStore();
    store.setState((s) => ({ ...s, boxes: s.boxes.map((b) => ({ ...b, active: false })) }));
    const result = (await burnRedactions(store, {}, burnEnv()))!;
    const metrics = JSON.parse(result.certificateJson).redaction_metrics;
    expect(result.totalBoxesApplied).toBe(0);
    expect(metrics.breakdown).toEqual({ financial: 0, identity: 0, contact: 0, faces: 0, custom: 0, personal: 0 });
    expect((await runTool('pdffonts', ['{in}'], result.blob, 'out.pdf')).stdout.trim().split('\n')).toHaveLength(2);
  });

  it('leaves the previous result when the writer fails, and logs the fixed text', async () => {
    const store = await loadedPdfStore();
    const previous = (await burnRedactions(store, {}, burnEnv()))!;
    const before = store.getState();
    const broken: LoadedPdf = {
      ...before.sourcePdf!,
      pages: before.sourcePdf!.pages.map((p) => ({ ...p, renderPage: () => Promise.reject(new Error('render broke')) })),
    };
    store.setState((s) => ({ ...s, sourcePdf: broken, selectedBoxId: 'kept' }));
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await burnRedactions(store, {}, burnEnv())).toBeNull();
    expect(error).toHaveBeenCalledWith('Burn execution error:', new Error('render broke'));
    expect(store.getState()).toMatchObject({
      sanitizedResult: previous,
      burnedBlob: previous.blob,
      isBurned: true,
      selectedBoxId: 'kept',
      sanitizedPdf: before.sanitizedPdf,
      isProcessing: false,
      progressText: '',
    });
  });

  it('says why a burn failed on a page too small to raster, and keeps the document as it was', async () => {
    const pdf = await PDFDocument.create();
    pdf.addPage([612, 792]);
    pdf.addPage([0.1, 0.1]);
    const file = new File([(await pdf.save()) as Uint8Array<ArrayBuffer>], 'tiny.pdf', { type: 'application/pdf' });
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, file, loadEnv);
    const before = store.getState();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await burnRedactions(store, {}, burnEnv())).toBeNull();
    const after = store.getState();
    expect(after.burnFailure).toMatch(/^The burn failed: .+\. Nothing was written; the document is as it was\.$/);
    expect(after).toMatchObject({ isBurned: false, sanitizedResult: null, pdfPages: before.pdfPages, boxes: before.boxes, burnProgress: null });
  });

  it('is cancelled between pages: no output, nothing logged, the document as it was', async () => {
    const store = await loadedPdfStore();
    const before = store.getState();
    const controller = new AbortController();
    const seen: (typeof before.burnProgress)[] = [];
    store.subscribe(() => {
      const { burnProgress } = store.getState();
      if (burnProgress && seen.at(-1) !== burnProgress) seen.push(burnProgress);
      if (burnProgress?.page === 2) controller.abort();
    });
    const error = vi.spyOn(console, 'error');
    expect(await burnRedactions(store, { signal: controller.signal }, burnEnv())).toBeNull();
    expect(seen).toEqual([{ page: 1, count: 2 }, { page: 2, count: 2 }]);
    expect(error).not.toHaveBeenCalled();
    expect(store.getState()).toMatchObject({
      isBurned: false,
      sanitizedResult: null,
      sanitizedPdf: null,
      pdfPages: before.pdfPages,
      burnFailure: null,
      burnProgress: null,
      isProcessing: false,
      progressText: '',
    });
  });

  it('fails instead of handing out an output that contradicts its certificate', async () => {
    const store = await loadedPdfStore();
    const close = vi.fn();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const withText = (pdf: LoadedPdf): LoadedPdf => ({
      ...pdf,
      close,
      pages: pdf.pages.map((p, i) => (i === 1 ? { ...p, textItems: [{ str: 'left over', leftPct: 1, topPct: 1, widthPct: 1, heightPct: 1 }] } : p)),
    });
    expect(await burnRedactions(store, {}, burnEnv(withText))).toBeNull();
    expect(close).toHaveBeenCalledOnce();
    expect(error).toHaveBeenCalledWith('Burn execution error:', new Error('Sanitized PDF check failed: page 2 still has text'));
    const s = store.getState();
    expect(s).toMatchObject({ isBurned: false, sanitizedResult: null, burnedBlob: null, sanitizedPdf: null });
    expect(s.pdfPages).toBe(s.sourcePdf!.pages);
    expect(s.openDocuments).toEqual([s.sourcePdf]);
  });

  it('keeps the source on screen when the output opens fine but still holds hidden data', async () => {
    const store = await loadedPdfStore();
    const close = vi.fn();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    hiddenDataFailure.text = 'Sanitized output check failed: the output still holds 1 attachment';
    expect(await burnRedactions(store, {}, burnEnv((pdf) => ({ ...pdf, close })))).toBeNull();
    // The re-opened output passed its own check, yet it is given back and never shown.
    expect(close).toHaveBeenCalledOnce();
    const s = store.getState();
    expect(s.burnFailure).toContain('the output still holds 1 attachment');
    expect(s).toMatchObject({ isBurned: false, sanitizedResult: null, sanitizedPdf: null });
    expect(s.pdfPages).toBe(s.sourcePdf!.pages);
    expect(s.openDocuments).toEqual([s.sourcePdf]);
  });

  it('does not mark the output current when the boxes changed during the burn', async () => {
    const store = await loadedPdfStore();
    const running = burnRedactions(store, {}, burnEnv());
    // An edit while the burn runs: a new list, and the burned flag cleared as every edit does.
    store.setState((s) => ({ ...s, boxes: s.boxes.slice(1), isBurned: false }));
    const result = await running;
    expect(result).not.toBeNull();
    expect(result!.totalBoxesApplied).toBe(5);
    expect(store.getState()).toMatchObject({ isBurned: false, sanitizedResult: result });
  });

  it('drops its output when the studio is reset while it runs', async () => {
    const store = await loadedPdfStore();
    const closes = vi.fn();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    // The reset lands while the output is being re-opened, after the source was written out.
    const env = burnEnv((pdf) => {
      store.setState(resetStudio);
      return { ...pdf, close: () => { closes(); pdf.close(); } };
    });
    expect(await burnRedactions(store, {}, env)).toBeNull();
    expect(closes).toHaveBeenCalledOnce();
    expect(error).toHaveBeenCalledWith('Burn execution error:', new Error('The document was closed while it was being burnt'));
    expect(store.getState()).toMatchObject({ doc: null, pdfPages: [], openDocuments: [], sanitizedPdf: null, sanitizedResult: null, isBurned: false, isProcessing: false });

    // A reset at once closes the source under the writer: the burn fails the same quiet way.
    const again = await loadedPdfStore();
    const running = burnRedactions(again, {}, burnEnv());
    again.setState(resetStudio);
    expect(await running).toBeNull();
    expect(again.getState()).toMatchObject({ doc: null, sanitizedResult: null, openDocuments: [], isProcessing: false });
  });

  it('runs one burn at a time', async () => {
    const store = await loadedPdfStore();
    const first = burnRedactions(store, {}, burnEnv());
    expect(await burnRedactions(store, {}, burnEnv())).toBeNull();
    expect(await first).not.toBeNull();
  });

  it('gives nothing without a document, and fails on a state that matches neither branch', async () => {
    const empty = createStore(createInitialState('light'));
    expect(await burnRedactions(empty)).toBeNull();
    expect(empty.getState().isProcessing).toBe(false);
    const store = await loadedPdfStore();
    store.setState((s) => ({ ...s, sourcePdf: null }));
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await burnRedactions(store, {}, burnEnv())).toBeNull();
    expect(error).toHaveBeenCalledWith('Burn execution error:', new Error('Unsupported document state'));
  });
});

/** A camera JPEG: orientation 6, maker, location, and the photo itself as its EXIF thumbnail. */
async function cameraPhoto(): Promise<File> {
  const canvas = paintedCanvas(48, 32, busyPattern);
  const jpeg = await new Promise<Blob>((resolve) => canvas.toBlob((b) => resolve(b!), 'image/jpeg', 0.9));
  const run = await runTool(
    'exiftool',
    ['-q', '-o', '{out}/cam.jpg', '-Orientation#=6', '-Make=TestCam', '-GPSLatitude=51.5', '-GPSLatitudeRef=N', '-ThumbnailImage<={in}', '{in}'],
    jpeg,
    'photo.jpg',
  );
  return new File([base64ToBytes(run.files['cam.jpg']) as Uint8Array<ArrayBuffer>], 'cam.jpg', { type: 'image/jpeg' });
}

async function pixelsOfImage(blob: Blob): Promise<Uint8ClampedArray> {
  const bitmap = await createImageBitmap(blob);
  const canvas = paintedCanvas(bitmap.width, bitmap.height, () => [0, 0, 0, 0]);
  canvas.getContext('2d')!.drawImage(bitmap, 0, 0);
  return readPixels(canvas);
}

async function tagsOf(blob: Blob): Promise<Record<string, unknown>> {
  return JSON.parse((await runTool('exiftool', ['-j', '-a', '-G1', '-n', '{in}'], blob, 'out.bin')).stdout)[0];
}

describe('burnRedactions on a photo', () => {
  const faceBox: RedactionBox = { ...searchBox('f1', ''), category: 'faces', type: 'face', bbox: { x: 10, y: 10, w: 30, h: 30 } };

  async function loadedPhotoStore(file: File, stripExifGps: boolean): Promise<StudioStore> {
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, file, loadEnv);
    store.setState((s) => ({ ...s, stripExifGps, boxes: [faceBox] }));
    return store;
  }

  it('keeps the camera metadata upright and without the thumbnail when asked to', async () => {
    const store = await loadedPhotoStore(await cameraPhoto(), false);
    const { sourcePhoto, cameraMetadataSegment } = store.getState();
    expect(cameraMetadataSegment).not.toBeNull();
    expect([sourcePhoto!.naturalWidth, sourcePhoto!.naturalHeight]).toEqual([32, 48]);
    const progress = recordProgress(store);

    const result = (await burnRedactions(store, {}, burnEnv()))!;
    expect(progress[0]).toBe(PHOTO_KEEP_TEXT);
    expect(result.blob.type).toBe('image/jpeg');
    expect(result.filename).toBe('sanitized_cam.jpg');
    const tags = await tagsOf(result.blob);
    expect(tags).toMatchObject({ 'IFD0:Orientation': 1, 'IFD0:Make': 'TestCam', 'File:ImageWidth': 32, 'File:ImageHeight': 48 });
    // Only the allowed fields are kept: no location, no thumbnail, no picture but the photo itself.
    expect(Object.keys(tags).filter((k) => k.startsWith('IFD1:') || k.startsWith('GPS:') || k.includes('Thumbnail'))).toEqual([]);
    const bytes = await bytesOf(result.blob);
    expect(bytes.findIndex((b, i) => i > 0 && b === 0xff && bytes[i + 1] === 0xd8 && bytes[i + 2] === 0xff)).toBe(-1);
    expect(JSON.parse(result.certificateJson).redaction_metrics.exif_gps_erased).toBe(true);
    // The face box, x 3..12 and y 5..18 of the upright 32 × 48 pixels, is burnt into the kept JPEG.
    const pixels = await pixelsOfImage(result.blob);
    for (let y = 6; y < 18; y++) {
      for (let x = 4; x < 12; x++) expect(Math.max(...pixelAt(pixels, 32, x, y).slice(0, 3)), `${x},${y}`).toBeLessThan(40);
    }

    const s = store.getState();
    expect(s.burnedPhotoUrl).toMatch(/^blob:/);
    expect(s.photoImageElement).not.toBe(sourcePhoto);
    expect([s.photoImageElement!.naturalWidth, s.photoImageElement!.naturalHeight]).toEqual([32, 48]);
    expect(s.sourcePhoto).toBe(sourcePhoto);
    expect(s.isBurned).toBe(true);
  });

  it('leaves out a kept segment it cannot check, and writes PNG', async () => {
    const store = await loadedPhotoStore(await cameraPhoto(), false);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    store.setState((s) => ({ ...s, cameraMetadataSegment: new Uint8Array([0xff, 0xe1, 0, 6, 1, 2, 3, 4]) }));
    const result = (await burnRedactions(store, {}, burnEnv()))!;
    expect(result.blob.type).toBe('image/png');
    expect(warn).toHaveBeenCalledWith('Camera metadata could not be checked and is left out:', 'cam.jpg');
  });

  it.each([
    ['strips camera metadata by default', true, PHOTO_STRIP_TEXT, true],
    ['writes PNG, named and certified as purged, when there is no segment to keep', false, PHOTO_KEEP_TEXT, true],
  ])('%s', async (_, strip, text, erased) => {
    const source = await cameraPhoto();
    const file = strip ? source : new File([await new Promise<Blob>((r) => paintedCanvas(48, 32, busyPattern).toBlob((b) => r(b!), 'image/png'))], 'plain.jpg', { type: 'image/png' });
    const store = await loadedPhotoStore(file, strip);
    const progress = recordProgress(store);
    const result = (await burnRedactions(store, {}, burnEnv()))!;
    expect(progress[0]).toBe(text);
    expect(result.blob.type).toBe('image/png');
    expect(result.filename).toMatch(/^sanitized_(cam|plain)\.png$/);
    const tags = await tagsOf(result.blob);
    expect(Object.keys(tags).filter((k) => /^(IFD0|IFD1|ExifIFD|GPS|XMP)/.test(k))).toEqual([]);
    expect(JSON.parse(result.certificateJson).redaction_metrics.exif_gps_erased).toBe(erased);
  });
});
