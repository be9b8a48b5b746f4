/** Packs RGBA pixels into the fewest lossless image channels a PDF image needs. */

export interface PackedPixels {
  /** 1 (DeviceGray) when every pixel has R = G = B, else 3 (DeviceRGB). */
  readonly components: 1 | 3;
  readonly colour: Uint8Array;
  /** One alpha byte per pixel, only when some pixel is not opaque. */
  readonly alpha: Uint8Array | null;
}

const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

/**
 * Splits RGBA into colour channels and, where needed, an alpha channel; nothing is lost.
 * One pass over the pixels as 32-bit words writes the grey channel while checking that it
 * suffices; only a page with colour pays for a second pass.
 */
export function packPixels(rgba: Uint8ClampedArray | Uint8Array): PackedPixels {
  const pixelCount = rgba.length >>> 2;
  if (!littleEndian || rgba.byteOffset % 4 !== 0) return packSlow(rgba, pixelCount);
  const words = new Uint32Array(rgba.buffer, rgba.byteOffset, pixelCount);
  const grey = new Uint8Array(pixelCount);
  let opaque = true;
  let p = 0;
  for (; p < pixelCount; p++) {
    const word = words[p];
    // Little-endian words hold R in the low byte, then G, B and A.
    if (((word ^ (word >>> 8)) & 0xffff) !== 0) break;
    if (word >>> 24 !== 255) opaque = false;
    grey[p] = word;
  }
  if (p === pixelCount) return { components: 1, colour: grey, alpha: opaque ? null : alphaOf(words) };
  const colour = new Uint8Array(pixelCount * 3);
  for (let q = 0, o = 0; q < pixelCount; q++, o += 3) {
    const word = words[q];
    colour[o] = word;
    colour[o + 1] = word >>> 8;
    colour[o + 2] = word >>> 16;
    if (word >>> 24 !== 255) opaque = false;
  }
  return { components: 3, colour, alpha: opaque ? null : alphaOf(words) };
}

function alphaOf(words: Uint32Array): Uint8Array {
  const alpha = new Uint8Array(words.length);
  for (let p = 0; p < words.length; p++) alpha[p] = words[p] >>> 24;
  return alpha;
}

/** The same packing byte by byte, for unaligned views and big-endian machines. */
function packSlow(rgba: Uint8ClampedArray | Uint8Array, pixelCount: number): PackedPixels {
  let grey = true;
  let opaque = true;
  for (let i = 0; i < rgba.length; i += 4) {
    if (rgba[i] !== rgba[i + 1] || rgba[i] !== rgba[i + 2]) grey = false;
    if (rgba[i + 3] !== 255) opaque = false;
  }
  const components = grey ? 1 : 3;
  const colour = new Uint8Array(pixelCount * components);
  const alpha = opaque ? null : new Uint8Array(pixelCount);
  for (let p = 0, i = 0; p < pixelCount; p++, i += 4) {
    if (grey) colour[p] = rgba[i];
    else colour.set(rgba.subarray(i, i + 3), p * 3);
    if (alpha) alpha[p] = rgba[i + 3];
  }
  return { components, colour, alpha };
}
