/** One entry for the studio: the hidden-data report of a file, PDF or photo, read once per file and off the page thread where it can be. */
import { HEAD_BYTES, sniffFileKind } from './fileKind';
import { type HiddenReport } from '../model/hiddenData';
import { inspectBytes } from './inspectBytes';

interface Reply {
  readonly id: number;
  readonly report?: HiddenReport;
  readonly error?: string;
}

const pending = new Map<number, { resolve: (report: HiddenReport) => void; reject: (error: Error) => void }>();
let nextId = 1;
let worker: Worker | null | undefined;

/** The inspection worker, started on first use; null where none can be had (then the page thread reads). */
function inspectionWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    worker = typeof Worker === 'function' ? new Worker(new URL('./inspectWorker.ts', import.meta.url), { type: 'module' }) : null;
  } catch {
    worker = null;
  }
  if (worker) {
    worker.onmessage = (event: MessageEvent<Reply>) => {
      const request = pending.get(event.data.id);
      pending.delete(event.data.id);
      if (event.data.report) request?.resolve(event.data.report);
      else request?.reject(new Error(event.data.error ?? 'Inspection failed'));
    };
    worker.onerror = () => {
      worker?.terminate();
      worker = null;
      const requests = [...pending.values()];
      pending.clear();
      for (const request of requests) request.reject(new Error('The inspection worker stopped'));
    };
  }
  return worker;
}

/** Reads the file's hidden data; a file that cannot be read at all gives a report saying so. */
export async function inspectFile(file: Blob & { readonly name?: string }): Promise<HiddenReport> {
  return inspectData(new Uint8Array(await file.arrayBuffer()));
}

/** Reads the hidden data of a file's bytes already in memory; the bytes are copied, not taken. */
export async function inspectData(bytes: Uint8Array): Promise<HiddenReport> {
  // Read by content, as the load routes it: a PDF saved under a photo's name is still read as a PDF.
  const isPdf = sniffFileKind(bytes.subarray(0, HEAD_BYTES)) === 'pdf';
  const off = inspectionWorker();
  if (off) {
    try {
      return await new Promise<HiddenReport>((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        off.postMessage({ id, bytes, isPdf });
      });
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
