/** HEIC and HEIF photos decoded by libheif's WebAssembly build; this module is loaded only for such files. */
import createLibheif, { type LibHeif } from 'libheif-js/libheif-wasm/libheif-bundle.mjs';
import { createRaster, encodeJpeg, releaseRaster } from './rasters';

export const HEIC_JPEG_QUALITY = 0.94;

let ready: Promise<LibHeif> | undefined;

function libheif(): Promise<LibHeif> {
  ready ??= new Promise<LibHeif>((resolve, reject) => {
    try {
      const module = createLibheif();
      // The bundle carries its WebAssembly inline; it may already be initialised on return.
      if (typeof (module as { HeifDecoder?: unknown }).HeifDecoder === 'function') resolve(module);
      else module.onRuntimeInitialized = () => resolve(module);
    } catch (error) {
      reject(error);
    }
  });
  return ready;
}

/** JPEG bytes of the file's primary image (the first one where none is marked primary). */
export async function decodeHeicToJpeg(file: Blob): Promise<Blob> {
  const heif = await libheif();
  const bytes = new Uint8Array(await file.arrayBuffer());
  const decoder = new heif.HeifDecoder();
  const images = decoder.decode(bytes);
  try {
    const image = images.find((candidate) => candidate.is_primary()) ?? images[0];
    if (!image) throw new Error('no image in HEIF file');
    const width = image.get_width();
    const height = image.get_height();
    const { raster, context } = createRaster(width, height);
    const pixels = context.createImageData(width, height);
    await new Promise<void>((resolve, reject) => {
      image.display(pixels, (result) => (result ? resolve() : reject(new Error('HEIF processing error'))));
    });
    context.putImageData(pixels, 0, 0);
    const jpeg = await encodeJpeg(raster, HEIC_JPEG_QUALITY);
    // The decoded pixels are large: give the raster back at once.
    releaseRaster(raster);
    return jpeg;
  } finally {
    for (const image of images) image.free();
    if (decoder.decoder) heif.heif_context_free(decoder.decoder);
  }
}
