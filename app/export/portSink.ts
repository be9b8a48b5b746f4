/**
 * A zlib stream compressed on another worker: one worker filters a photo's rows while a second
 * compresses the rows filtered before, so a PNG's single zlib stream still keeps both cores busy.
 * The two talk over a MessagePort; bands are handed over, not copied.
 */
import { compressionSink, type ZlibSink } from './pngEncoder';

type ToCompressor = { readonly band: Uint8Array } | { readonly finish: true };
type FromCompressor = { readonly ack: true } | { readonly pieces: Uint8Array[] } | { readonly error: string };

/** Bands on their way or waiting at the compressor: enough to keep it fed, few enough to bound memory. */
const BANDS_AHEAD = 2;

/** The filtering side: a sink whose bands go over the port and whose pieces come back over it. */
export function portSink(port: MessagePort): ZlibSink {
  let outstanding = 0;
  let wake: (() => void) | null = null;
  let failure: Error | null = null;
  let finished: ((pieces: Uint8Array[]) => void) | null = null;
  let failed: ((error: Error) => void) | null = null;
  port.onmessage = (event: MessageEvent<FromCompressor>) => {
    const message = event.data;
    if ('ack' in message) outstanding -= 1;
    else if ('pieces' in message) finished?.(message.pieces);
    else {
      failure = new Error(message.error);
      failed?.(failure);
    }
    wake?.();
    wake = null;
  };
  return {
    async write(bytes) {
      while (outstanding >= BANDS_AHEAD && !failure) await new Promise<void>((resolve) => (wake = resolve));
      if (failure) throw failure;
      outstanding += 1;
      port.postMessage({ band: bytes } satisfies ToCompressor, [bytes.buffer as ArrayBuffer]);
    },
    finish() {
      return new Promise<Uint8Array[]>((resolve, reject) => {
        if (failure) {
          reject(failure);
          return;
        }
        finished = (pieces) => {
          port.close();
          resolve(pieces);
        };
        failed = (error) => {
          port.close();
          reject(error);
        };
        port.postMessage({ finish: true } satisfies ToCompressor);
      });
    },
  };
}

/** The compressing side: feeds each band into the sink in order and answers with the pieces at the end. */
export function serveCompression(port: MessagePort, sink: ZlibSink = compressionSink()): Promise<void> {
  return new Promise((resolve) => {
    let chain = Promise.resolve();
    let broken = false;
    const fail = (error: unknown) => {
      if (broken) return;
      broken = true;
      port.postMessage({ error: String(error) } satisfies FromCompressor);
      port.close();
      resolve();
    };
    port.onmessage = (event: MessageEvent<ToCompressor>) => {
      const message = event.data;
      chain = chain.then(async () => {
        if (broken) return;
        try {
          if ('band' in message) {
            await sink.write(message.band);
            port.postMessage({ ack: true } satisfies FromCompressor);
            return;
          }
          const pieces = await sink.finish();
          port.postMessage({ pieces } satisfies FromCompressor, pieces.map((p) => p.buffer as ArrayBuffer));
          port.close();
          resolve();
        } catch (error) {
          fail(error);
        }
      });
    };
  });
}
