/** The compression work the burn hands off: the same code runs on the worker or, without one, here. */
import { deflateBytes } from './nativeDeflate';
import { packPixels } from './pixelPacking';
import { compressionSink, encodePng } from './pngEncoder';
import { portSink, serveCompression } from './portSink';

/** Page pixels packed into PDF image channels, each channel zlib-compressed. */
export interface CompressedPixels {
  readonly components: 1 | 3;
  readonly colour: Uint8Array;
  readonly alpha: Uint8Array | null;
}

export type CompressionJob =
  | { readonly kind: 'deflate'; readonly bytes: Uint8Array }
  | { readonly kind: 'pack'; readonly rgba: Uint8ClampedArray }
  | {
      readonly kind: 'png';
      readonly rgba: Uint8ClampedArray;
      readonly width: number;
      readonly height: number;
      /** Where a second worker compresses the filtered rows; without it this worker does both. */
      readonly compressor?: MessagePort;
    }
  /** Compresses the rows a 'png' job sends over the port, until it finishes. */
  | { readonly kind: 'compressFor'; readonly port: MessagePort };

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
      const out = await encodePng(job.rgba, job.width, job.height, job.compressor ? portSink(job.compressor) : compressionSink());
      return { result: out, transfer: [out.buffer as ArrayBuffer] };
    }
    case 'compressFor': {
      await serveCompression(job.port);
      return { result: new Uint8Array(0), transfer: [] };
    }
  }
}

/** The buffers of a job that can be handed to the worker instead of copied, and its ports. */
export function jobTransfer(job: CompressionJob): Transferable[] {
  switch (job.kind) {
    case 'deflate':
      return [job.bytes.buffer as ArrayBuffer];
    case 'pack':
      return [job.rgba.buffer as ArrayBuffer];
    case 'png':
      return [job.rgba.buffer as ArrayBuffer, ...(job.compressor ? [job.compressor] : [])];
    case 'compressFor':
      return [job.port];
  }
}
