/** The compression work the burn hands off: the same code runs on the worker or, without one, here. */
import { deflateBytes } from './nativeDeflate';
import { packPixels } from './pixelPacking';
import { compressionSink, encodePng } from './pngEncoder';

/** Page pixels packed into PDF image channels, each channel zlib-compressed. */
export interface CompressedPixels {
  readonly components: 1 | 3;
  readonly colour: Uint8Array;
  readonly alpha: Uint8Array | null;
}

export type CompressionJob =
  | { readonly kind: 'deflate'; readonly bytes: Uint8Array }
  | { readonly kind: 'pack'; readonly rgba: Uint8ClampedArray }
  | { readonly kind: 'png'; readonly rgba: Uint8ClampedArray; readonly width: number; readonly height: number };

export interface JobOutput {
  readonly result: Uint8Array | CompressedPixels;
  readonly transfer: ArrayBuffer[];
}

/** Runs one job; the result's buffers are listed for handing back without a copy. */
export async function runCompressionJob(job: CompressionJob): Promise<JobOutput> {
  switch (job.kind) {
    case 'deflate': {
      const out = await deflateBytes(job.bytes);
      return { result: out, transfer: [out.buffer as ArrayBuffer] };
    }
    case 'pack': {
      const packed = packPixels(job.rgba);
      const [colour, alpha] = await Promise.all([deflateBytes(packed.colour), packed.alpha && deflateBytes(packed.alpha)]);
      const transfer = [colour.buffer as ArrayBuffer, ...(alpha ? [alpha.buffer as ArrayBuffer] : [])];
      return { result: { components: packed.components, colour, alpha }, transfer };
    }
    case 'png': {
      const out = await encodePng(job.rgba, job.width, job.height, compressionSink());
      return { result: out, transfer: [out.buffer as ArrayBuffer] };
    }
  }
}

/** The buffers of a job that can be handed to the worker instead of copied. */
export function jobTransfer(job: CompressionJob): ArrayBuffer[] {
  return [(job.kind === 'deflate' ? job.bytes : job.rgba).buffer as ArrayBuffer];
}
