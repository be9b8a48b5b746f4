import { describe, expect, it } from 'vitest';
import { compressionSink, encodePng, type ZlibSink } from './pngEncoder';
import { portSink, serveCompression } from './portSink';

/** A photo-like picture big enough to span several bands: smooth shading with a little noise. */
function shaded(width: number, height: number): Uint8Array {
  const rgba = new Uint8Array(width * height * 4);
  let seed = 7;
  for (let i = 0; i < rgba.length; i += 4) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const x = (i / 4) % width;
    const y = Math.floor(i / 4 / width);
    rgba.set([(x + y) & 0xff, (x * 3 + (seed >>> 28)) & 0xff, (y * 5) & 0xff, 255], i);
  }
  return rgba;
}

describe('a PNG compressed on the other end of a port', () => {
  it('is the very same file as one compressed where it is filtered', async () => {
    // 1500 × 1000 RGB rows make several 4 MB bands, so bands queue and are acknowledged.
    const [width, height] = [1500, 1000];
    const pixels = shaded(width, height);
    const here = await encodePng(pixels, width, height, compressionSink());
    const { port1, port2 } = new MessageChannel();
    const served = serveCompression(port1);
    const there = await encodePng(pixels, width, height, portSink(port2));
    await served;
    expect(Buffer.from(there).equals(Buffer.from(here))).toBe(true);
  });

  it('fails the encoding when the compressor fails, instead of waiting for ever', async () => {
    const broken: ZlibSink = {
      write: () => Promise.reject(new Error('compressor out of memory')),
      finish: () => Promise.resolve([]),
    };
    const { port1, port2 } = new MessageChannel();
    void serveCompression(port1, broken);
    await expect(encodePng(shaded(1500, 1000), 1500, 1000, portSink(port2))).rejects.toThrow('compressor out of memory');
  });
});
