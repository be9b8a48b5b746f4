/**
 * Requests to a long-lived worker, each answered by the reply that carries its id. The worker starts
 * on first use; where none can be had the caller does the work on its own thread, and a worker that
 * stops fails every request still waiting, and the work stays on the caller's thread from then on.
 */

/** What every reply carries: the request's id, and a message where the work failed. */
export interface WorkerReply {
  readonly id: number;
  readonly error?: string;
}

export interface WorkerRequestsOptions<Reply extends WorkerReply, Value> {
  /** Starts the worker; the URL must be written out at the call, so that the bundler finds the worker. */
  readonly start: () => Worker;
  /** The answer in a reply, or undefined where the reply says the work failed. */
  readonly valueOf: (reply: Reply) => Value | undefined;
  /** The error of a failed reply that says nothing itself. */
  readonly failed: string;
  /** The error of requests left waiting when the worker stops. */
  readonly stopped: string;
  /** Called when the worker stops, so that what it held is known to be gone. */
  readonly onStop?: () => void;
}

export interface WorkerRequests<Value> {
  /** Whether a worker runs, or could be started now. */
  readonly available: () => boolean;
  /** The worker's answer to a message (the id is added); rejects where there is no worker. */
  readonly ask: (message: Readonly<Record<string, unknown>>) => Promise<Value>;
}

export function workerRequests<Reply extends WorkerReply, Value>(options: WorkerRequestsOptions<Reply, Value>): WorkerRequests<Value> {
  const pending = new Map<number, { resolve: (value: Value) => void; reject: (error: Error) => void }>();
  let nextId = 1;
  let worker: Worker | null | undefined;

  const stop = () => {
    worker?.terminate();
    worker = null;
    const requests = [...pending.values()];
    pending.clear();
    options.onStop?.();
    for (const request of requests) request.reject(new Error(options.stopped));
  };

  const current = (): Worker | null => {
    if (worker !== undefined) return worker;
    try {
      worker = typeof Worker === 'function' ? options.start() : null;
    } catch {
      worker = null;
    }
    if (worker) {
      worker.onmessage = (event: MessageEvent<Reply>) => {
        const request = pending.get(event.data.id);
        pending.delete(event.data.id);
        const value = options.valueOf(event.data);
        if (value !== undefined) request?.resolve(value);
        else request?.reject(new Error(event.data.error ?? options.failed));
      };
      worker.onerror = stop;
    }
    return worker;
  };

  return {
    available: () => current() !== null,
    ask: (message) =>
      new Promise<Value>((resolve, reject) => {
        const off = current();
        if (!off) {
          reject(new Error('No worker can run here'));
          return;
        }
        const id = nextId++;
        pending.set(id, { resolve, reject });
        off.postMessage({ ...message, id });
      }),
  };
}
