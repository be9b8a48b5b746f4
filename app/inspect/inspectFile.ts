/** One entry for the studio: the hidden-data report of a file, PDF or photo, read once per file and off the page thread where it can be. */
import { HEAD_BYTES, sniffFileKind } from './fileKind';
import { type HiddenReport } from '../model/hiddenData';
import { inspectBytes } from './inspectBytes';
import { type WorkerReply, workerRequests } from '../model/workerRequests';

interface Reply extends WorkerReply {
  readonly report?: HiddenReport;
}

// Off the page thread where a worker can run; else the page thread reads.
const inspection = workerRequests<Reply, HiddenReport>({
  start: () => new Worker(new URL('./inspectWorker.ts', import.meta.url), { type: 'module' }),
  valueOf: (reply) => reply.report,
  failed: 'Inspection failed',
  stopped: 'The inspection worker stopped',
});

/** Reads the file's hidden data; a file that cannot be read at all gives a report saying so. */
export async function inspectFile(file: Blob & { readonly name?: string }): Promise<HiddenReport> {
  return inspectData(new Uint8Array(await file.arrayBuffer()));
}

/** Reads the hidden data of a file's bytes already in memory; the bytes are copied, not taken. */
export async function inspectData(bytes: Uint8Array): Promise<HiddenReport> {
  // Read by content, as the load routes it: a PDF saved under a photo's name is still read as a PDF.
  const isPdf = sniffFileKind(bytes.subarray(0, HEAD_BYTES)) === 'pdf';
  if (inspection.available()) {
    try {
      return await inspection.ask({ bytes, isPdf });
    } catch (error) {
      // A worker that cannot run the reader leaves the work to this thread.
      console.warn('Hidden data inspection worker failed, reading on the page:', error);
    }
  }
  return inspectBytes(bytes, isPdf);
}

const reports = new WeakMap<Blob, Promise<HiddenReport>>();

/** The report of a file, shared by the sidebar and the burn, so one file is read once. */
export function inspectFileOnce(file: Blob & { readonly name?: string }): Promise<HiddenReport> {
  let report = reports.get(file);
  if (!report) {
    report = inspectFile(file);
    reports.set(file, report);
  }
  return report;
}
