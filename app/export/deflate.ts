/** Compression of page images and photos, on a worker of its own where one can be had. */
import { jobTransfer, runCompressionJob, type CompressedPixels, type CompressionJob, type JobResult } from './compressionJobs';
import { pngRunJobs, type PngRun } from './pngRuns';
import { deflateBytes } from './nativeDeflate';
import { timeStep } from '../intake/stepTimes';

export { deflateBytes };
export type { CompressedPixels };

interface Reply {
  readonly id: number;
  readonly result?: JobResult;
  readonly error?: string;
}

interface Request {
  readonly resolve: (result: JobResult) => void;
  readonly reject: (error: Error) => void;
}

const pending = new Map<number, Request>();
let nextId = 1;
/** The main compression worker, and a second one so that a photo's PNG uses both cores. */
const ready: (Promise<Worker | null> | undefined)[] = [undefined, undefined];

function failAll(error: Error): void {
  const requests = [...pending.values()];
  pending.clear();
  for (const request of requests) request.reject(error);
}

/**
 * A compression worker that has answered once, or null where none can be had: a worker that
 * cannot start is found out here, before any page is handed to it.
 */
function compressionWorker(index = 0): Promise<Worker | null> {
  ready[index] ??= new Promise((resolve) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./deflateWorker.ts', import.meta.url), { type: 'module' });
    } catch {
      resolve(null);
      return;
    }
    worker.onmessage = (event: MessageEvent<Reply>) => {
      const request = pending.get(event.data.id);
      if (!request) return;
      pending.delete(event.data.id);
      if (event.data.result) request.resolve(event.data.result);
      else request.reject(new Error(event.data.error ?? 'Compression failed'));
    };
    worker.onerror = () => {
      worker.terminate();
      ready[index] = Promise.resolve(null);
      resolve(null);
      failAll(new Error('The compression worker stopped'));
    };
    const probe = nextId++;
    pending.set(probe, { resolve: () => resolve(worker), reject: () => resolve(null) });
    const job: CompressionJob = { kind: 'deflate', bytes: new Uint8Array(1) };
    worker.postMessage({ id: probe, job });
  });
  return ready[index] as Promise<Worker | null>;
}

/**
 * Runs the job on the worker where one can be had, so the page thread can render the next page
 * meanwhile; on this thread otherwise. The job's bytes are handed over (not copied), so the
 * caller must not use them afterwards.
 */
async function offThread(job: CompressionJob): Promise<JobResult> {
  const worker = typeof Worker === 'function' ? await compressionWorker() : null;
  if (!worker) return (await runCompressionJob(job)).result;
  return postJob(worker, job);
}

function postJob(worker: Worker, job: CompressionJob): Promise<JobResult> {
  return new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, job }, jobTransfer(job));
  });
}

/** zlib-compresses the bytes off the page thread. */
export async function deflateOffThread(bytes: Uint8Array): Promise<Uint8Array> {
  return (await offThread({ kind: 'deflate', bytes })) as Uint8Array;
}

/** Packs RGBA page pixels into the fewest lossless PDF image channels and compresses each, off the page thread. */
export async function packAndDeflateOffThread(rgba: Uint8ClampedArray): Promise<CompressedPixels> {
  return (await offThread({ kind: 'pack', rgba })) as CompressedPixels;
}

/**
 * Encodes a photo as a lossless PNG off the page thread: its rows are split into one run per
 * worker, each filtered and compressed on its own core. `readRows(y, count)` gives the RGBA pixels
 * of those rows, each call a buffer of its own, handed over to a worker.
 */
export async function encodePngOffThread(
  readRows: (y: number, count: number) => Uint8ClampedArray,
  width: number,
  height: number,
): Promise<Uint8Array> {
  const workers = typeof Worker === 'function' ? (await Promise.all([compressionWorker(0), compressionWorker(1)])).filter((w) => w !== null) : [];
  const { channels, jobs } = pngRunJobs(readRows, width, height, Math.max(1, workers.length));
  const run = (job: CompressionJob, i: number) => (workers[i] ? postJob(workers[i], job) : runCompressionJob(job).then((out) => out.result));
  const runs = (await timeStep('burn: png runs', () => Promise.all(jobs.map((job, i) => run({ kind: 'pngRun', ...job }, i))))) as PngRun[];
  return (await timeStep('burn: png file', () => run({ kind: 'pngFile', width, height, channels, runs }, 0))) as Uint8Array;
}
