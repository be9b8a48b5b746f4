/** Loading a file into the studio: hash it, then open it as a PDF or as a photo. One load at a time. */
import { errorText } from '../bridge';
import { createFaceDetector } from '../detect/facesDetector';
import { sharedTextReader } from '../detect/tesseractReader';
import { sha256Hex } from '../export/fingerprint';
import { closeAllDocuments } from './closeDocuments';
import { openPdf } from './openPdf';
import { type PhotoBranchEnvironment, loadPhoto } from './photoBranch';
import { cancelTextReading, readScannedPages } from './readPages';
import type { StudioStore } from './store';
import { releaseBurnedPhotoUrl } from './studioOperations';
import type { StudioState } from './studioState';

export const PROGRESS_HASHING = 'Computing cryptographic hash & scanning for sensitive data...';
export const LOCKED_PDF_ALERT = 'This PDF is password-protected. Please remove the password and try again.';

export interface LoadEnvironment extends PhotoBranchEnvironment {
  readonly alert: (message: string) => void;
  readonly sha256: (file: Blob) => Promise<string>;
}

export const browserLoadEnvironment: LoadEnvironment = {
  alert: (message) => window.alert(message),
  sha256: (file) => sha256Hex(file),
  faceDetector: createFaceDetector,
  textReader: sharedTextReader,
  now: () => Date.now(),
};

/** A file goes the PDF way when its name ends in .pdf (any case) or its type says PDF. */
export function isPdfFile(file: { readonly name: string; readonly type: string }): boolean {
  return file.name.toLowerCase().endsWith('.pdf') || file.type === 'application/pdf';
}

function beginLoad(state: StudioState): StudioState {
  releaseBurnedPhotoUrl(state.burnedPhotoUrl);
  return {
    ...state,
    isProcessing: true,
    progressText: PROGRESS_HASHING,
    sanitizedResult: null,
    selectedBoxId: null,
    hoveredBoxId: null,
    boxes: [],
    undoStack: [],
    redoStack: [],
    isBurned: false,
    burnedBlob: null,
    burnedPhotoUrl: null,
    readingText: '',
    pagesToRead: [],
  };
}

/**
 * A failed load leaves the landing screen: no document, and nothing half-open. This also covers a
 * load started while a document was open, whose PDFs the branch may already have closed.
 */
function failedLoad(state: StudioState): StudioState {
  return {
    ...closeAllDocuments(state),
    doc: null,
    pdfPages: [],
    sourcePdf: null,
    photoImageElement: null,
    photoBlob: null,
    sourcePhoto: null,
    cameraMetadataSegment: null,
    boxes: [],
    undoStack: [],
    redoStack: [],
    currentPage: 1,
  };
}

async function loadPdf(store: StudioStore, file: File, digest: string, env: LoadEnvironment): Promise<void> {
  store.setState(closeAllDocuments);
  const pdf = await openPdf(file, store.getState().activeStyle);
  store.setState((s) => ({
    ...s,
    openDocuments: [...s.openDocuments, pdf],
    sourcePdf: pdf,
    pdfPages: pdf.pages,
    photoImageElement: null,
    photoBlob: null,
    sourcePhoto: null,
    cameraMetadataSegment: null,
    boxes: pdf.pages.flatMap((page) => page.detectedBoxes),
    doc: {
      type: 'pdf',
      file,
      name: file.name,
      sizeBytes: file.size,
      totalPages: pdf.numPages,
      originalSha256: digest,
    },
    currentPage: 1,
  }));
  // Pages without text (scans) are read after the document opens, while it is already usable.
  const doc = store.getState().doc;
  if (env.textReader && doc) void readScannedPages(store, doc, pdf, env.textReader());
}

/** Opens the file into the studio; a file handed in while a load or burn runs is ignored. */
export async function handleLoadFile(
  store: StudioStore,
  file: File,
  env: LoadEnvironment = browserLoadEnvironment,
): Promise<void> {
  if (store.getState().isProcessing) return;
  cancelTextReading();
  store.setState(beginLoad);
  try {
    const digest = await env.sha256(file);
    if (isPdfFile(file)) await loadPdf(store, file, digest, env);
    else await loadPhoto(store, file, digest, env);
  } catch (error) {
    console.error('Failed to load document or photo:', error);
    store.setState(failedLoad);
    if (errorText(error).includes('PDF_LOCKED')) env.alert(LOCKED_PDF_ALERT);
  } finally {
    store.setState((s) => ({ ...s, isProcessing: false, progressText: '' }));
  }
}
