/**
 * Turns a finished PDF burn into its searchable version: the text layer written, the file opened
 * and checked as a reader sees it, inspected for hidden data, fingerprinted, and its certificate
 * rewritten and signed again. The image-only result is left as it was, so it can still be offered.
 */
import type { WorkReaders } from '../detect/tesseractReader';
import { type PdfInput, openPdf } from '../intake/openPdf';
import { sha256Hex } from '../intake/fingerprint';
import { inspectData } from '../inspect/inspectFile';
import type { BurnResult } from '../model/burnTypes';
import { type TextLayerRecord, certificateWithTextLayer } from '../model/certificate';
import type { HiddenReport } from '../model/hiddenData';
import type { BoxStyle } from '../model/redactionBox';
import type { LoadedPdf } from '../model/studioState';
import { type CertificateSigner, signCertificate } from './certificateSignature';
import { checkHiddenDataGone, removedItems } from './hiddenDataProof';
import { type SearchablePdf, TEXT_LAYER_METHOD, burntValueForms, checkSearchablePdf, writeSearchablePdf } from './searchableText';
import { studioSigner } from './studioKey';
import { titleFromFileName } from './taggedPages';
import { clearStepTimes, timeStep } from '../intake/stepTimes';

export interface SearchableEnvironment {
  /** The readers for a run on a document of so many pages. */
  readonly readers: (pages: number) => WorkReaders;
  readonly openPdf: (input: PdfInput, style: BoxStyle) => Promise<LoadedPdf>;
  readonly inspect: (bytes: Uint8Array) => Promise<HiddenReport>;
  readonly signer: () => Promise<CertificateSigner | null>;
}

export function defaultSearchableEnvironment(readers: (pages: number) => WorkReaders): SearchableEnvironment {
  return { readers, openPdf, inspect: inspectData, signer: studioSigner };
}

export interface SearchableRun {
  readonly signal?: AbortSignal;
  readonly progress?: (page: number, count: number) => void;
}

/** The searchable version of a PDF burn's result; fails, leaving the result as it was, when any step or check fails. */
export async function searchableVersion(result: BurnResult, run: SearchableRun, env: SearchableEnvironment): Promise<BurnResult> {
  const burnt = result.burnt;
  if (!burnt) throw new Error('this output has no record of what was burnt');
  const { signal } = run;
  const boxes = burnt.boxes.filter((box) => box.active);
  clearStepTimes();
  const imageOnly = new Uint8Array(await result.blob.arrayBuffer());
  const title = titleFromFileName(result.filename);
  let readersEnd: (() => void) | undefined;
  const readers = (pages: number) => {
    const taken = env.readers(pages);
    readersEnd = taken.end;
    return taken.readers;
  };
  let written: SearchablePdf;
  try {
    written = await writeSearchablePdf(imageOnly, boxes, { readers, signal, progress: run.progress, title });
  } finally {
    // Their models are memory the rest of the studio may want; the next run starts its own.
    readersEnd?.();
  }
  const values = burntValueForms(burnt.values);
  signal?.throwIfAborted();
  const opened = await timeStep('searchable: reopen', () => env.openPdf({ name: result.filename, bytes: written.bytes }, 'blackout'));
  try {
    checkSearchablePdf(opened, boxes, values, written.pageTexts);
  } finally {
    opened.close();
  }
  let hiddenData = result.hiddenData;
  if (hiddenData) {
    const after = await timeStep('searchable: inspect', () => env.inspect(written.bytes));
    checkHiddenDataGone(after, 'pdf', title);
    hiddenData = { before: hiddenData.before, after, removed: removedItems(hiddenData.before, after, title), ownTitle: title };
  }
  signal?.throwIfAborted();
  const digest = await timeStep('searchable: digest', () => sha256Hex(written.bytes));
  const record: TextLayerRecord = {
    method: TEXT_LAYER_METHOD,
    words: written.words,
    burntAreas: boxes.map((box) => ({ page: box.page, x: box.bbox.x, y: box.bbox.y, w: box.bbox.w, h: box.bbox.h, rotation: box.bbox.rotation ?? 0 })),
    valuesChecked: values.compact.length + values.digits.length,
  };
  const signer = await env.signer();
  const signed = (text: string) => (signer ? signCertificate(text, signer) : Promise.resolve(text));
  const [certificateJson, certificateJsonInClear] = await Promise.all([
    signed(certificateWithTextLayer(result.certificateJson, digest, record)),
    result.certificateJsonInClear ? signed(certificateWithTextLayer(result.certificateJsonInClear, digest, record)) : Promise.resolve(undefined),
  ]);
  signal?.throwIfAborted();
  const blob = new Blob([written.bytes as Uint8Array<ArrayBuffer>], { type: 'application/pdf' });
  return {
    ...result,
    blob,
    downloadUrl: URL.createObjectURL(blob),
    redactedSha256: digest,
    certificateJson,
    ...(certificateJsonInClear ? { certificateJsonInClear } : {}),
    ...(hiddenData ? { hiddenData } : {}),
    textLayer: { words: written.words, pageTexts: written.pageTexts },
  };
}
