/** Loading a file into the studio: hash it, then open it as a PDF or as a photo. One load at a time. */
import { nextPaint } from './nextPaint';
import { errorText } from '../bridge';
import { createFaceDetector } from '../detect/facesDetector';
import { findPersonalData, findPersonalDataOffThread } from '../detect/personalFinder';
import { lookAhead } from './personalAhead';
import { sharedTextReader } from '../detect/tesseractReader';
import { sha256Hex } from './fingerprint';
import { closeAllDocuments } from './closeDocuments';
import { HEAD_BYTES, loadFailureText, routeFile, type FileKind } from '../inspect/fileKind';
import { openPdf } from './openPdf';
import { type PhotoBranchEnvironment, loadPhoto } from './photoBranch';
import { readPageWords } from './pageWords';
import { type PersonalFinder, findDocumentPersonalData } from './personalFindings';
import { readScannedPages } from './readPages';
import { cancelTextReading } from './readingRun';
import type { StudioStore } from './store';
import { clearStepTimes, timeStep } from './stepTimes';
import { findingStyle, releaseBurnedPhotoUrl } from './studioOperations';
import { markBoxesSaved } from './unsavedWork';
import type { StudioState } from '../model/studioState';

export const PROGRESS_HASHING = 'Computing cryptographic hash & scanning for sensitive data...';
export const LOCKED_PDF_ALERT = 'This PDF is password-protected. Please remove the password and try again.';

/** Why a password is asked for: the first time, or again after a wrong one. */
export type PasswordAttempt = 'first' | 'retry';

export interface LoadEnvironment extends PhotoBranchEnvironment {
  readonly alert: (message: string) => void;
  readonly sha256: (file: Blob) => Promise<string>;
  /**
   * Asks the user for the password of a locked PDF; null when they cancel. Without it a locked
   * PDF only gets the alert.
   */
  readonly askPassword?: (name: string, attempt: PasswordAttempt) => Promise<string | null>;
  /** Looks for names, postal addresses and dates of birth after the open; without it, none are looked for. */
  readonly personalFinder?: PersonalFinder;
  /**
   * The same finder where it runs off the page's thread, failing where it cannot: pages are handed
   * to it while the open still runs. Without it, the pass waits for the open.
   */
  readonly personalFinderOffThread?: PersonalFinder;
}

export const browserLoadEnvironment: LoadEnvironment = {
  alert: (message) => window.alert(message),
  sha256: (file) => sha256Hex(file),
  faceDetector: createFaceDetector,
  textReader: sharedTextReader,
  personalFinder: findPersonalData,
  personalFinderOffThread: findPersonalDataOffThread,
  now: () => Date.now(),
};

/** A file goes the PDF way when its name ends in .pdf (any case) or its type says PDF. */
export function isPdfFile(file: { readonly name: string; readonly type: string }): boolean {
  return file.name.toLowerCase().endsWith('.pdf') || file.type === 'application/pdf';
}

/** A load that stops on purpose: the file is refused before opening, or the user cancelled. */
class LoadStopped extends Error {
  constructor(readonly userText: string | null) {
    super(userText ?? 'cancelled');
  }
}

function beginLoad(state: StudioState): StudioState {
  releaseBurnedPhotoUrl(state.burnedPhotoUrl);
  return {
    ...state,
    loadFailure: null,
    burnFailure: null,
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
    pagesToCheck: [],
    pagesToFindPeople: [],
    readingNotes: [],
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
    savedBoxes: null,
    currentPage: 1,
  };
}

/** Opens the PDF, asking for its password while it is locked and the user keeps trying. */
async function openWithPassword(file: File, store: StudioStore, env: LoadEnvironment) {
  const style = findingStyle(store.getState());
  let password: string | null = null;
  for (;;) {
    try {
      if (password !== null) return await openPdf(file, style, { password });
      return await openPdf(file, style);
    } catch (error) {
      if (!env.askPassword || !errorText(error).includes('PDF_LOCKED')) throw error;
      password = await env.askPassword(file.name, password === null ? 'first' : 'retry');
      if (password === null) throw new LoadStopped(null);
    }
  }
}

async function loadPdf(store: StudioStore, file: File, digest: string, env: LoadEnvironment): Promise<void> {
  store.setState(closeAllDocuments);
  const ahead = env.personalFinder && env.personalFinderOffThread ? lookAhead(env.personalFinderOffThread, findingStyle(store.getState())) : undefined;
  const pdf = await openWithPassword(file, store, env);
  // Asked while the pages were still being read, names and addresses took a core from the open:
  // they are asked for once it has read them, while the workspace is first drawn.
  if (ahead) {
    for (const page of pdf.pages) ahead.add(page);
    ahead.flush();
  }
  const detected = pdf.pages.flatMap((page) => page.detectedBoxes);
  // Loaded only for a PDF with findings: it brings the writer library along.
  const unreached = detected.length === 0 ? [] : await timeStep('open: text reach', async () => (await import('./textReach')).unreachedFindings(file, pdf, detected));
  const hidden = new Set(unreached);
  store.setState((s) => ({
    ...s,
    openDocuments: [...s.openDocuments, pdf],
    sourcePdf: pdf,
    pdfPages: pdf.pages,
    photoImageElement: null,
    photoBlob: null,
    sourcePhoto: null,
    cameraMetadataSegment: null,
    boxes: detected.filter((box) => !hidden.has(box)),
    doc: {
      type: 'pdf',
      file,
      name: file.name,
      sizeBytes: file.size,
      totalPages: pdf.numPages,
      originalSha256: digest,
      ...(unreached.length > 0 ? { unreachedFindings: unreached } : {}),
    },
    currentPage: 1,
  }));
  // Pages without text (scans) are read after the document opens, while it is already usable, and
  // so are the word boxes of pages where nothing was found.
  const doc = store.getState().doc;
  if (doc) void readPageWords(store, doc, pdf);
  if (env.personalFinder && doc) void findDocumentPersonalData(store, doc, env.personalFinder, ahead);
  if (env.textReader && doc) void readScannedPages(store, doc, pdf, env.textReader(), env.personalFinder);
}

/** Opens the file into the studio; a file handed in while a load or burn runs is ignored. */
export async function handleLoadFile(
  store: StudioStore,
  file: File,
  env: LoadEnvironment = browserLoadEnvironment,
): Promise<void> {
  if (store.getState().isProcessing) return;
  cancelTextReading();
  clearStepTimes();
  store.setState(beginLoad);
  let kind: FileKind = 'unknown';
  try {
    // The landing screen's progress is on screen before the file's bytes are read and hashed.
    await nextPaint();
    // Routed by content: a name or type says what the file is meant to be, its bytes what it is.
    const route = routeFile(file.size, new Uint8Array(await file.slice(0, HEAD_BYTES).arrayBuffer()));
    kind = route.kind;
    if ('refused' in route) throw new LoadStopped(loadFailureText(file.name, route.refused));
    const digest = await timeStep('open: digest', () => env.sha256(file));
    if (route.branch === 'pdf') await loadPdf(store, file, digest, env);
    else await loadPhoto(store, file, digest, env);
    store.setState(markBoxesSaved);
  } catch (error) {
    const stopped = error instanceof LoadStopped;
    if (!stopped) console.error('Failed to load document or photo:', error);
    const locked = !stopped && errorText(error).includes('PDF_LOCKED');
    const userText = stopped ? error.userText : locked ? null : loadFailureText(file.name, kind === 'unknown' ? 'unreadable' : 'damaged');
    store.setState((s) => ({ ...failedLoad(s), loadFailure: userText }));
    if (locked) env.alert(LOCKED_PDF_ALERT);
  } finally {
    store.setState((s) => ({ ...s, isProcessing: false, progressText: '' }));
  }
}
