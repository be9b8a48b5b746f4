/**
 * A pool of text readers: each read goes to the first free worker, in the order the reads were
 * asked for, so that as many images are read at once as there are workers. Workers start on first
 * need; one whose read failed or was cancelled is ended and a fresh one takes its place on the
 * next read. Readers of another kind (another model) take their turns in the same slots, so all
 * kinds together read no more images at once than the pool's size.
 */
import type { GreyImage, ReadOptions, ReadPage, TextReader } from './ocr';

/** One worker of the pool: reads one image at a time and can be ended. */
export interface PoolWorker extends TextReader {
  end(): void;
}

export interface ReaderPool extends TextReader {
  /** How many images may be read at once. */
  readonly size: number;
  /** Ends every worker; reads waiting for one are rejected. */
  end(): void;
  /**
   * Readers whose workers `startWorker` makes, at most one in each slot, reading in the pool's
   * turns. Ending them ends only their workers and reads.
   */
  otherKind(startWorker: () => PoolWorker): PoolKind;
}

/** Readers of one kind of worker in a pool's slots. */
export interface PoolKind extends TextReader {
  readonly size: number;
  /** Ends this kind's workers; its reads waiting or under way are rejected. */
  end(): void;
}

/** A hard cap: each worker holds its own engine and model, about a quarter of a gigabyte with its buffers. */
export const MAX_POOL_READERS = 4;

/**
 * How many readers a machine of so many cores (and, where known, gigabytes of memory) runs at once:
 * one per core, at most one per gigabyte, and never more than the cap.
 */
export function readerPoolSize(cores: number | undefined, memoryGiB?: number): number {
  const byCores = cores !== undefined && Number.isFinite(cores) && cores > 0 ? Math.floor(cores) : 1;
  const byMemory = memoryGiB !== undefined && Number.isFinite(memoryGiB) && memoryGiB > 0 ? Math.floor(memoryGiB) : MAX_POOL_READERS;
  return Math.max(1, Math.min(byCores, byMemory, MAX_POOL_READERS));
}

/** How many reads a reader takes at once: a pool's size, else one. */
export function readsAtOnce(reader: TextReader): number {
  const size = (reader as Partial<ReaderPool>).size;
  return typeof size === 'number' && size >= 1 ? Math.floor(size) : 1;
}

function abortError(): DOMException {
  return new DOMException('Reading was cancelled', 'AbortError');
}

/** Makes the workers of one kind. */
interface Kind {
  readonly startWorker: () => PoolWorker;
}

interface Job {
  readonly kind: Kind;
  readonly image: GreyImage;
  readonly options: ReadOptions;
  readonly resolve: (page: ReadPage) => void;
  readonly reject: (error: unknown) => void;
  readonly forget: () => void;
}

interface Slot {
  /** At most one worker of each kind. */
  readonly workers: Map<Kind, PoolWorker>;
  /** The kind of the read under way; null when the slot is free. */
  busy: Kind | null;
  /** Cancels the read under way. */
  stop: (() => void) | null;
}

/** A pool of `size` workers made by `startWorker` when first needed. */
export function createReaderPool(size: number, startWorker: () => PoolWorker): ReaderPool {
  const slots: Slot[] = Array.from({ length: Math.max(1, Math.floor(size)) }, () => ({ workers: new Map(), busy: null, stop: null }));
  let waiting: Job[] = [];

  const retire = (slot: Slot, kind: Kind, worker: PoolWorker) => {
    if (slot.workers.get(kind) !== worker) return;
    slot.workers.delete(kind);
    try {
      worker.end();
    } catch (error) {
      console.warn('Ending a text reader failed:', error);
    }
  };

  const workerOf = (slot: Slot, kind: Kind): PoolWorker => {
    let worker = slot.workers.get(kind);
    if (!worker) {
      worker = kind.startWorker();
      slot.workers.set(kind, worker);
    }
    return worker;
  };

  const run = (slot: Slot, job: Job) => {
    const { signal } = job.options;
    const { kind } = job;
    slot.busy = kind;
    let worker: PoolWorker;
    try {
      worker = workerOf(slot, kind);
    } catch (error) {
      slot.busy = null;
      job.reject(error);
      return;
    }
    let settled = false;
    const settle = (failed: boolean, outcome: () => void) => {
      if (settled) return;
      settled = true;
      signal?.removeEventListener('abort', onAbort);
      // A worker that failed or was cancelled mid-read may be left in any state: it is not used again.
      if (failed) retire(slot, kind, worker);
      slot.busy = null;
      slot.stop = null;
      outcome();
      pump();
    };
    // Cancelling ends the worker at once rather than waiting for its read to notice.
    const onAbort = () => settle(true, () => job.reject(abortError()));
    signal?.addEventListener('abort', onAbort, { once: true });
    slot.stop = onAbort;
    let reading: Promise<ReadPage>;
    try {
      reading = worker.read(job.image, job.options);
    } catch (error) {
      reading = Promise.reject(error);
    }
    reading.then(
      (page) => settle(false, () => job.resolve(page)),
      (error) => settle(true, () => job.reject(signal?.aborted ? abortError() : error)),
    );
  };

  const pump = () => {
    for (const slot of slots) {
      while (!slot.busy && waiting.length > 0) {
        const job = waiting.shift() as Job;
        job.forget();
        // A read cancelled in the same turn as the one that freed this worker has not heard of it yet.
        if (job.options.signal?.aborted) job.reject(abortError());
        else run(slot, job);
      }
    }
  };

  const readOf =
    (kind: Kind): TextReader['read'] =>
    (image, options = {}) => {
      const { signal } = options;
      if (signal?.aborted) return Promise.reject(abortError());
      return new Promise<ReadPage>((resolve, reject) => {
        const onAbort = () => {
          waiting = waiting.filter((j) => j !== job);
          reject(abortError());
        };
        const job: Job = { kind, image, options, resolve, reject, forget: () => signal?.removeEventListener('abort', onAbort) };
        signal?.addEventListener('abort', onAbort, { once: true });
        waiting.push(job);
        pump();
      });
    };

  /** Rejects the waiting reads of the kinds named and ends their workers, stopping their reads under way. */
  const endKinds = (ends: (kind: Kind) => boolean) => {
    const left = waiting.filter((job) => ends(job.kind));
    waiting = waiting.filter((job) => !ends(job.kind));
    for (const job of left) {
      job.forget();
      job.reject(abortError());
    }
    for (const slot of slots) {
      if (slot.busy && ends(slot.busy)) slot.stop?.();
      for (const [kind, worker] of [...slot.workers]) if (ends(kind)) retire(slot, kind, worker);
    }
  };

  const own: Kind = { startWorker };
  return {
    size: slots.length,
    read: readOf(own),
    end() {
      endKinds(() => true);
    },
    otherKind(start) {
      const kind: Kind = { startWorker: start };
      return {
        size: slots.length,
        read: readOf(kind),
        end() {
          endKinds((k) => k === kind);
        },
      };
    },
  };
}
