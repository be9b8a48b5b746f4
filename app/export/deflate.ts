/** zlib-wrapped deflate (what a PDF's /FlateDecode reads) through the platform's native compressor. */

export async function deflateBytes(bytes: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([bytes as Uint8Array<ArrayBuffer>]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

interface Request {
  readonly bytes: Uint8Array;
  readonly resolve: (bytes: Uint8Array) => void;
  readonly reject: (error: Error) => void;
}

let worker: Worker | null | undefined;
let nextId = 1;
const pending = new Map<number, Request>();

/** Stops using the worker; what it still held is compressed here instead. */
function abandonWorker(): void {
  worker?.terminate();
  worker = null;
  const requests = [...pending.values()];
  pending.clear();
  for (const request of requests) deflateBytes(request.bytes).then(request.resolve, request.reject);
}

function compressionWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    worker = new Worker(new URL('./deflateWorker.ts', import.meta.url), { type: 'module' });
  } catch {
    worker = null;
    return null;
  }
  worker.onmessage = (event: MessageEvent<{ id: number; bytes?: Uint8Array; error?: string }>) => {
    const request = pending.get(event.data.id);
    if (!request) return;
    pending.delete(event.data.id);
    if (event.data.bytes) request.resolve(event.data.bytes);
    else request.reject(new Error(event.data.error ?? 'Compression failed'));
  };
  // A worker that cannot start (or dies) must not take the burn with it.
  worker.onerror = abandonWorker;
  return worker;
}

/**
 * Compresses on a worker of its own where one can be had, so the page thread can render the
 * next page meanwhile; on this thread otherwise. The input is copied to the worker, not moved,
 * so it can still be compressed here if the worker fails.
 */
export function deflateOffThread(bytes: Uint8Array): Promise<Uint8Array> {
  const target = typeof Worker === 'function' ? compressionWorker() : null;
  if (!target) return deflateBytes(bytes);
  return new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { bytes, resolve, reject });
    target.postMessage({ id, bytes });
  });
}
