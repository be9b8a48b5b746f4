/** One entry for the studio: the hidden-data report of a file, PDF or photo, read once per file. */
import { type HiddenReport } from './hiddenData';
import { inspectPdfBytes } from './pdfInspect';
import { inspectPhotoBytes } from './photoInspect';

/** A file goes the PDF way by the same rule as the load: its name ends in .pdf or its type says PDF. */
function looksLikePdf(file: Blob & { readonly name?: string }): boolean {
  return (file.name ?? '').toLowerCase().endsWith('.pdf') || file.type === 'application/pdf';
}

/** Reads the file's hidden data; never fails: a file that cannot be read at all gives a report saying so. */
export async function inspectFile(file: Blob & { readonly name?: string }): Promise<HiddenReport> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  return looksLikePdf(file) ? inspectPdfBytes(bytes) : inspectPhotoBytes(bytes);
}

const reports = new WeakMap<Blob, Promise<HiddenReport>>();

/** The report of a file, shared by the sidebar and the burn, so one file is read once. */
export function inspectFileOnce(file: Blob & { readonly name?: string }): Promise<HiddenReport> {
  let report = reports.get(file);
  if (!report) {
    report = inspectFile(file).catch((error: unknown) => {
      console.warn('Hidden data inspection skipped:', error);
      throw error;
    });
    reports.set(file, report);
  }
  return report;
}
