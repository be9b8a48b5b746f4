/** Compression of page images, on a worker of its own where one can be had. */
import { deflateBytes } from './nativeDeflate';

export { deflateBytes };

interface Reply {
  readonly id: number;
  readonly bytes?: Uint8Array;
  readonly error?: string;
}

interface Request {
  readonly resolve: (bytes: Uint8Array) => void;
  readonly reject: (error: Error) => void;
}

const pending = new Map<number, Request>();
let nextId = 1;
let ready: Promise<Worker | null> | undefined;

function failAll(error: Error): void {
  const requests = [...pending.values()];
  pending.clear();
  for (const request of requests) request.reject(error);
}

/**
 * A compression worker that has answered once, or null where none can be had: a worker that
 * cannot start is found out here, before any page is handed to it.
 */
function compressionWorker(): Promise<Worker | null> {
  ready ??= new Promise((resolve) => {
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
      if (event.data.bytes) request.resolve(event.data.bytes);
      else request.reject(new Error(event.data.error ?? 'Compression failed'));
    };
    worker.onerror = () => {
      worker.terminate();
      ready = Promise.resolve(null);
      resolve(null);
      failAll(new Error('The compression worker stopped'));
    };
    const probe = nextId++;
    pending.set(probe, { resolve: () => resolve(worker), reject: () => resolve(null) });
    worker.postMessage({ id: probe, bytes: new Uint8Array(1) });
  });
  return ready;
}

/**
 * Compresses on a worker of its own where one can be had, so the page thread can render the
 * next page meanwhile; on this thread otherwise. The bytes are handed over to the worker
 * (not copied), so the caller must not use them afterwards.
 */
export async function deflateOffThread(bytes: Uint8Array): Promise<Uint8Array> {
  const worker = typeof Worker === 'function' ? await compressionWorker() : null;
  if (!worker) return deflateBytes(bytes);
  return new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, bytes }, [bytes.buffer]);
  });
}
