/** The burn: the open document and its active boxes turned into the sanitized output and its certificate. */
import { nextPaint } from '../intake/nextPaint';
import { injectExifChunk } from '../inspect/exifSegments';
import { type PdfInput, openPdf } from '../intake/openPdf';
import type { StudioStore } from '../intake/store';
import type { DecodedImage, DocumentInfo, LoadedPdf } from '../model/studioState';
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import type { BurnOptions, BurnResult, HiddenDataProof } from '../model/burnTypes';
import { cleanCameraSegment } from './cameraSegment';
import { type CertificateInput, findAndRedactTerms, serializeCertificate } from '../model/certificate';
import { concealValues, randomSalt } from './concealedValues';
import { type CertificateSigner, signCertificate } from './certificateSignature';
import { studioSigner } from './studioKey';
import { sha256Hex } from '../intake/fingerprint';
import { writeSanitizedImageFile } from './imageWriter';
import { type OutputExpectation, certificateCounts, proveHiddenDataGone } from './hiddenDataProof';
import { checkSanitizedImage, checkSanitizedPdf } from './outputCheck';
import { outputFileName } from './outputName';
import { writeSanitizedPdfBytes } from './pdfWriter';
import { pagesNotChecked } from '../intake/readingOperations';
import { clearStepTimes, noteStep, stepStart, timeStep } from '../intake/stepTimes';

export const PDF_BURN_TEXT = 'Destructively burning PDF vector streams & scrub metadata...';
export const PHOTO_STRIP_TEXT = 'Overwriting image pixels & scrubbing EXIF GPS...';
export const PHOTO_KEEP_TEXT = 'Overwriting image pixels & preserving camera metadata...';
export const pageProgressText = (page: number, count: number) => `Purging glyph vectors on page ${page} of ${count}...`;

/** Time and the PDF re-open come from here, so tests can fix them. */
export interface BurnEnvironment {
  /** Milliseconds, for the burn's duration. */
  readonly now: () => number;
  /** The wall clock, for the certificate's issue time and the result's time of day. */
  readonly currentDate: () => Date;
  readonly openPdf: (input: PdfInput, style: BoxStyle) => Promise<LoadedPdf>;
  /** The salt of the certificate's digests of searched words; a fresh random one when absent. */
  readonly salt?: () => string;
  /** The key certificates are signed with; none leaves them unsigned. The studio's own when absent. */
  readonly signer?: () => Promise<CertificateSigner | null>;
}

export const defaultBurnEnvironment: BurnEnvironment = {
  now: () => performance.now(),
  currentDate: () => new Date(),
  openPdf,
  salt: () => randomSalt(),
  signer: studioSigner,
};

/** What the burn reads when it begins; later changes do not reach it. */
interface BurnInput {
  readonly doc: DocumentInfo;
  readonly boxes: readonly RedactionBox[];
  readonly burned: readonly RedactionBox[];
  readonly stripExifGps: boolean;
  readonly cameraMetadataSegment: Uint8Array | null;
  readonly activeStyle: BoxStyle;
  readonly sourcePdf: LoadedPdf | null;
  readonly sourcePhoto: DecodedImage | null;
  readonly photoImageElement: DecodedImage | null;
  readonly pagesNotChecked: readonly number[];
}

/** Burns the active boxes into a new output; gives the result, or null when there is nothing to burn or it fails. */
export async function burnRedactions(
  store: StudioStore,
  options: BurnOptions = {},
  env: BurnEnvironment = defaultBurnEnvironment,
): Promise<BurnResult | null> {
  const state = store.getState();
  if (!state.doc || state.isProcessing) return null;
  store.setState((s) => ({ ...s, isProcessing: true, burnFailure: null }));
  clearStepTimes();
  const whole = stepStart();
  const start = env.now();
  const input: BurnInput = {
    doc: state.doc,
    boxes: state.boxes,
    burned: state.boxes.filter((box) => box.active),
    stripExifGps: state.stripExifGps,
    cameraMetadataSegment: state.cameraMetadataSegment,
    activeStyle: state.activeStyle,
    sourcePdf: state.sourcePdf,
    sourcePhoto: state.sourcePhoto,
    photoImageElement: state.photoImageElement,
    pagesNotChecked: pagesNotChecked(state),
  };
  let downloadUrl: string | null = null;
  const signal = options.signal;
  try {
    // The strip that says the burn runs is painted before the first page's work holds the thread.
    await nextPaint();
    signal?.throwIfAborted();
    const output = await writeOutput(store, input, signal);
    signal?.throwIfAborted();
    const expectation = outputExpectation(input, output.type);
    // The output is re-opened, inspected for hidden data and fingerprinted side by side: the
    // engine's worker, this thread and the platform's hashing each take a share of the cores.
    const [checked, proof, hashed] = await Promise.allSettled([
      timeStep('burn: check output', () => checkOutput(store, input, output, env, signal)),
      timeStep('burn: hidden data', () => proveHiddenDataGone(input.doc.file, output.bytes, expectation)),
      timeStep('burn: digest', () => sha256Hex(output.bytes)),
    ]);
    let hiddenData: HiddenDataProof;
    let digest: string;
    try {
      // The first failure in this order is the one reported, as when the checks ran one by one.
      valueOf(checked);
      hiddenData = valueOf(proof);
      digest = valueOf(hashed);
      signal?.throwIfAborted();
      assertSameDocument(store, input);
    } catch (error) {
      if (checked.status === 'fulfilled') checked.value.discard();
      throw error;
    }
    valueOf(checked).show();
    const blob = output.blob ?? new Blob([output.bytes as Uint8Array<ArrayBuffer>], { type: output.type });
    const durationMs = Math.round(env.now() - start);
    downloadUrl = URL.createObjectURL(blob);
    const issuedAt = env.currentDate();
    const terms = findAndRedactTerms(input.burned);
    const name = outputFileName(input.doc.name, blob.type, terms);
    const certificate: CertificateInput = {
      issuedAt,
      originalFilename: input.doc.name,
      fileType: input.doc.type,
      originalSha256: input.doc.originalSha256,
      sanitizedSha256: digest,
      totalPages: input.doc.totalPages,
      burnedBoxes: input.burned,
      // A kept photo carries only the allowed camera fields, never a location: GPS is erased from
      // every photo, and saying otherwise would claim it survives in a file that carries none.
      exifGpsErased: input.doc.type === 'image' ? true : input.stripExifGps,
      ...(options.firmName ? { firmName: options.firmName } : {}),
      hiddenData: certificateCounts(hiddenData, expectation),
      pagesNotChecked: input.pagesNotChecked,
    };
    const concealed = await concealValues((env.salt ?? randomSalt)(), input.doc.name, terms);
    const signer = await (env.signer ?? studioSigner)();
    const signed = (text: string) => (signer ? signCertificate(text, signer) : Promise.resolve(text));
    const [certificateJson, certificateJsonInClear] = await Promise.all([
      signed(serializeCertificate({ ...certificate, concealed })),
      signed(serializeCertificate(certificate)),
    ]);
    const result: BurnResult = {
      blob,
      downloadUrl,
      filename: name.filename,
      redactedSha256: digest,
      originalSha256: input.doc.originalSha256,
      totalBoxesApplied: input.burned.length,
      durationMs,
      certificateJson,
      timestamp: issuedAt.toLocaleTimeString(),
      hiddenData,
      certificateJsonInClear,
      pagesNotChecked: input.pagesNotChecked,
      ...(name.neutral ? { neutralName: true } : {}),
    };
    assertSameDocument(store, input);
    // The whole burn as measured here; the rest of what the user waits for is the screen updating.
    noteStep('burn: all steps', whole);
    store.setState((s) => ({
      ...s,
      // Edits made while the burn ran are not in this output: it must not pass as current.
      isBurned: s.boxes === input.boxes && s.stripExifGps === input.stripExifGps,
      burnedBlob: blob,
      sanitizedResult: result,
      selectedBoxId: null,
    }));
    return result;
  } catch (error) {
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    // A cancel is the user's choice, not a failure: nothing to log and nothing to report.
    if (isAbort(error)) return null;
    console.error('Burn execution error:', error);
    store.setState((s) => (s.doc === input.doc ? { ...s, burnFailure: burnFailureText(error) } : s));
    return null;
  } finally {
    store.setState((s) => ({ ...s, isProcessing: false, progressText: '', burnProgress: null }));
  }
}

function valueOf<T>(outcome: PromiseSettledResult<T>): T {
  if (outcome.status === 'rejected') throw outcome.reason;
  return outcome.value;
}

/** A kept camera segment is the only hidden data a photo's output may carry. */
function outputExpectation(input: BurnInput, type: string): OutputExpectation {
  if (input.doc.type === 'pdf') return 'pdf';
  return type === 'image/jpeg' && !input.stripExifGps ? 'photoWithCamera' : 'photo';
}

function setProgress(store: StudioStore, text: string): void {
  store.setState((s) => (s.progressText === text ? s : { ...s, progressText: text }));
}

function isAbort(error: unknown): boolean {
  return (error as { name?: unknown } | null)?.name === 'AbortError';
}

/** What the workspace says about a failed burn: that it failed, why, and that nothing changed. */
export function burnFailureText(error: unknown): string {
  const reason = error instanceof Error ? error.message : String(error);
  return `The burn failed: ${reason || 'unknown error'}. Nothing was written; the document is as it was.`;
}

/** A reset during the burn closed the document: its output must not land in the studio that follows. */
function assertSameDocument(store: StudioStore, input: BurnInput): void {
  if (store.getState().doc !== input.doc) throw new Error('The document was closed while it was being burnt');
}

/**
 * A written output: its bytes, which every check reads, and its type. A photo comes from the
 * platform as a Blob, kept so it is not made twice; a PDF's Blob is made once, after the checks.
 */
interface WrittenOutput {
  readonly bytes: Uint8Array;
  readonly type: string;
  readonly blob?: Blob;
}

/** Writes the output of the document's branch. */
async function writeOutput(store: StudioStore, input: BurnInput, signal?: AbortSignal): Promise<WrittenOutput> {
  if (input.doc.type === 'pdf' && input.sourcePdf) return writePdf(store, input, input.sourcePdf, signal);
  if (input.doc.type === 'image' && input.photoImageElement) return writePhoto(store, input, input.photoImageElement);
  throw new Error('Unsupported document state');
}

/** An output that passed its check, kept aside until the burn as a whole has passed. */
interface CheckedOutput {
  /** Swaps the display over to the output. */
  readonly show: () => void;
  /** Gives back what the check opened, when the burn fails after all. */
  readonly discard: () => void;
}

/** Opens the written output as the user will, and checks it against the source. */
async function checkOutput(store: StudioStore, input: BurnInput, output: WrittenOutput, env: BurnEnvironment, signal?: AbortSignal): Promise<CheckedOutput> {
  if (input.doc.type === 'pdf' && input.sourcePdf) return checkPdf(store, input, input.sourcePdf, output.bytes, env, signal);
  if (input.doc.type === 'image' && input.photoImageElement && output.blob) {
    return checkPhoto(store, input.sourcePhoto ?? input.photoImageElement, output.blob, signal);
  }
  throw new Error('Unsupported document state');
}

async function writePdf(store: StudioStore, input: BurnInput, sourcePdf: LoadedPdf, signal?: AbortSignal): Promise<WrittenOutput> {
  setProgress(store, PDF_BURN_TEXT);
  const bytes = await timeStep('burn: write', () =>
    writeSanitizedPdfBytes(sourcePdf, input.burned, (page, count) => {
      // Checked before each page, so a cancel takes effect within one page's work.
      signal?.throwIfAborted();
      setProgress(store, pageProgressText(page, count));
      store.setState((s) => ({ ...s, burnProgress: { page, count } }));
    }),
  );
  return { bytes, type: 'application/pdf' };
}

async function checkPdf(
  store: StudioStore,
  input: BurnInput,
  sourcePdf: LoadedPdf,
  bytes: Uint8Array,
  env: BurnEnvironment,
  signal?: AbortSignal,
): Promise<CheckedOutput> {
  const reopened = await timeStep('burn: reopen', () => env.openPdf({ name: `sanitized_${input.doc.name}`, bytes }, input.activeStyle));
  try {
    signal?.throwIfAborted();
    checkSanitizedPdf(reopened, sourcePdf);
  } catch (error) {
    reopened.close();
    throw error;
  }
  return {
    discard: () => reopened.close(),
    show: () => {
      const previous = store.getState().sanitizedPdf;
      previous?.close();
      store.setState((s) => ({
        ...s,
        openDocuments: [...s.openDocuments.filter((doc) => doc !== previous), reopened],
        sanitizedPdf: reopened,
        pdfPages: reopened.pages,
      }));
    },
  };
}

function pixelSize(image: DecodedImage): { width: number; height: number } {
  return { width: image.naturalWidth || image.width, height: image.naturalHeight || image.height };
}

async function writePhoto(store: StudioStore, input: BurnInput, shown: DecodedImage): Promise<WrittenOutput> {
  setProgress(store, input.stripExifGps ? PHOTO_STRIP_TEXT : PHOTO_KEEP_TEXT);
  let segment: Uint8Array | null = null;
  if (!input.stripExifGps && input.cameraMetadataSegment) {
    segment = cleanCameraSegment(input.cameraMetadataSegment);
    if (!segment) console.warn('Camera metadata could not be checked and is left out:', input.doc.name);
  }
  const source = input.sourcePhoto ?? shown;
  const written = await timeStep('burn: write', () => writeSanitizedImageFile(source, input.burned, segment ? 'image/jpeg' : 'image/png'));
  if (!segment && written.bytes) return { blob: written.blob, type: written.blob.type, bytes: written.bytes };
  const blob = segment ? await injectExifChunk(written.blob, segment) : written.blob;
  return { blob, type: blob.type, bytes: new Uint8Array(await timeStep('burn: read output', () => blob.arrayBuffer())) };
}

async function checkPhoto(store: StudioStore, source: DecodedImage, blob: Blob, signal?: AbortSignal): Promise<CheckedOutput> {
  const url = URL.createObjectURL(blob);
  const image = new Image();
  try {
    image.src = url;
    await timeStep('burn: decode check', () => image.decode());
    signal?.throwIfAborted();
    checkSanitizedImage(pixelSize(image), pixelSize(source));
  } catch (error) {
    URL.revokeObjectURL(url);
    throw error;
  }
  return {
    discard: () => URL.revokeObjectURL(url),
    show: () => {
      const previousUrl = store.getState().burnedPhotoUrl;
      if (previousUrl) URL.revokeObjectURL(previousUrl);
      store.setState((s) => ({ ...s, burnedPhotoUrl: url, photoImageElement: image }));
    },
  };
}
