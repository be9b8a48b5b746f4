/** The compression work the burn hands off: the same code runs on the worker or, without one, here. */
import { releaseBuffer } from './bufferRelease';
import { deflateBytes } from './nativeDeflate';
import { packPixels } from './pixelPacking';
import { encodePngRun, pngFromRuns, type PngRun, type PngRunJob } from './pngRuns';

/** Page pixels packed into PDF image channels, each channel zlib-compressed. */
export interface CompressedPixels {
  readonly components: 1 | 3;
  readonly colour: Uint8Array;
  readonly alpha: Uint8Array | null;
}

export type CompressionJob =
  | { readonly kind: 'deflate'; readonly bytes: Uint8Array }
  | { readonly kind: 'pack'; readonly rgba: Uint8ClampedArray }
  /** One run of a photo's rows, filtered and compressed; each worker takes one. */
  | ({ readonly kind: 'pngRun' } & PngRunJob)
  /** The PNG file around the runs, whose checksum pass over the whole stream stays off the page thread. */
  | {
      readonly kind: 'pngFile';
      readonly width: number;
      readonly height: number;
      readonly channels: 3 | 4;
      readonly runs: readonly PngRun[];
    };

export type JobResult = Uint8Array | CompressedPixels | PngRun;

export interface JobOutput {
  readonly result: JobResult;
  readonly transfer: ArrayBuffer[];
}

/**
 * Runs one job; the result's buffers are listed for handing back without a copy. The job's own
 * buffers are freed once used: they were handed over, and nothing else reads them.
 */
export async function runCompressionJob(job: CompressionJob): Promise<JobOutput> {
  switch (job.kind) {
    case 'deflate': {
      const out = await deflateBytes(job.bytes);
      releaseBuffer(job.bytes);
      return { result: out, transfer: [out.buffer as ArrayBuffer] };
    }
    case 'pack': {
      const packed = packPixels(job.rgba);
      releaseBuffer(job.rgba);
      const [colour, alpha] = await Promise.all([deflateBytes(packed.colour), packed.alpha && deflateBytes(packed.alpha)]);
      releaseBuffer(packed.colour);
      releaseBuffer(packed.alpha);
      const transfer = [colour.buffer as ArrayBuffer, ...(alpha ? [alpha.buffer as ArrayBuffer] : [])];
      return { result: { components: packed.components, colour, alpha }, transfer };
    }
    case 'pngRun': {
      const run = encodePngRun(job);
      releaseBuffer(job.rgba);
      return { result: run, transfer: [run.deflated.buffer as ArrayBuffer] };
    }
    case 'pngFile': {
      const out = pngFromRuns(job.width, job.height, job.channels, job.runs);
      for (const run of job.runs) releaseBuffer(run.deflated);
      return { result: out, transfer: [out.buffer as ArrayBuffer] };
    }
  }
}

/** The buffers of a job that can be handed to the worker instead of copied. */
export function jobTransfer(job: CompressionJob): Transferable[] {
  switch (job.kind) {
    case 'deflate':
      return [job.bytes.buffer as ArrayBuffer];
    case 'pack':
      return [job.rgba.buffer as ArrayBuffer];
    case 'pngRun':
      return [job.rgba.buffer as ArrayBuffer];
    case 'pngFile':
      return job.runs.map((run) => run.deflated.buffer as ArrayBuffer);
  }
}
