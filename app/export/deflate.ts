/** Compression of page images and photos, on a worker of its own where one can be had. */
import { jobTransfer, runCompressionJob, type CompressedPixels, type CompressionJob } from './compressionJobs';
import { deflateBytes } from './nativeDeflate';

export { deflateBytes };
export type { CompressedPixels };

interface Reply {
  readonly id: number;
  readonly result?: Uint8Array | CompressedPixels;
  readonly error?: string;
}

interface Request {
  readonly resolve: (result: Uint8Array | CompressedPixels) => void;
  readonly reject: (error: Error) => void;
}

const pending = new Map<number, Request>();
let nextId = 1;
/** The main compression worker, and a second one that compresses a photo's rows while the first filters them. */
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
async function offThread(job: CompressionJob): Promise<Uint8Array | CompressedPixels> {
  const worker = typeof Worker === 'function' ? await compressionWorker() : null;
  if (!worker) return (await runCompressionJob(job)).result;
  return postJob(worker, job);
}

function postJob(worker: Worker, job: CompressionJob): Promise<Uint8Array | CompressedPixels> {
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
 * Encodes RGBA pixels as a lossless PNG file off the page thread: one worker filters the rows and a
 * second compresses them meanwhile, where two can be had.
 */
export async function encodePngOffThread(rgba: Uint8ClampedArray, width: number, height: number): Promise<Uint8Array> {
  const [filtering, compressing] =
    typeof Worker === 'function' && typeof MessageChannel === 'function' ? await Promise.all([compressionWorker(0), compressionWorker(1)]) : [null, null];
  if (!filtering || !compressing) return (await offThread({ kind: 'png', rgba, width, height })) as Uint8Array;
  const { port1, port2 } = new MessageChannel();
  const served = postJob(compressing, { kind: 'compressFor', port: port1 });
  const encoded = postJob(filtering, { kind: 'png', rgba, width, height, compressor: port2 });
  // A compressor that fails says so over the port, which fails the encoding too; one that stops
  // dead takes the filtering worker with it, so that no job waits on it for ever.
  served.catch(() => {
    filtering.terminate();
    ready[0] = undefined;
    failAll(new Error('The compression worker stopped'));
  });
  return (await encoded) as Uint8Array;
}
