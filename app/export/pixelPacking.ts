/** Packs RGBA pixels into the fewest lossless image channels a PDF image needs. */

export interface PackedPixels {
  /** 1 (DeviceGray) when every pixel has R = G = B, else 3 (DeviceRGB). */
  readonly components: 1 | 3;
  readonly colour: Uint8Array;
  /** One alpha byte per pixel, only when some pixel is not opaque. */
  readonly alpha: Uint8Array | null;
}

/** Splits RGBA into colour channels and, where needed, an alpha channel; nothing is lost. */
export function packPixels(rgba: Uint8ClampedArray | Uint8Array): PackedPixels {
  const pixelCount = rgba.length >>> 2;
  let grey = true;
  let opaque = true;
  for (let i = 0; i < rgba.length; i += 4) {
    if (grey && (rgba[i] !== rgba[i + 1] || rgba[i] !== rgba[i + 2])) grey = false;
    if (opaque && rgba[i + 3] !== 255) opaque = false;
    if (!grey && !opaque) break;
  }
  const alpha = opaque ? null : new Uint8Array(pixelCount);
  if (alpha) for (let p = 0, i = 3; p < pixelCount; p++, i += 4) alpha[p] = rgba[i];
  if (grey) {
    const colour = new Uint8Array(pixelCount);
    for (let p = 0, i = 0; p < pixelCount; p++, i += 4) colour[p] = rgba[i];
    return { components: 1, colour, alpha };
  }
  const colour = new Uint8Array(pixelCount * 3);
  for (let p = 0, i = 0, o = 0; p < pixelCount; p++, i += 4, o += 3) {
    colour[o] = rgba[i];
    colour[o + 1] = rgba[i + 1];
    colour[o + 2] = rgba[i + 2];
  }
  return { components: 3, colour, alpha };
}
