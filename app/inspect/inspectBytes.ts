/** The reader for a file's bytes: the PDF reader or the photo reader. */
import type { HiddenReport } from '../model/hiddenData';
import { inspectPdfBytes } from './pdfInspect';
import { inspectPhotoBytes } from './photoInspect';

export async function inspectBytes(bytes: Uint8Array, isPdf: boolean): Promise<HiddenReport> {
  return isPdf ? inspectPdfBytes(bytes) : inspectPhotoBytes(bytes);
}
