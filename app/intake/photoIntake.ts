/** Photos in: HEIC conversion, the metadata scan, upright re-encoding without metadata, decoding. */
import { CLEAN_FINDING, readExifOrientation, scanSegmentsForMetadata } from '../inspect/exifSegments';
import { bitmapsApplyOrientation, imageElementsApplyOrientation } from './orientationProbe';
import { type DrawableRaster, EMPTY_JPEG, NO_CONTEXT, createRaster, encodeJpeg, releaseRaster } from './rasters';
import type { DecodedImage } from '../model/studioState';

export const CLEAN_JPEG_QUALITY = 0.94;
/** How long a decoded photo's temporary locator outlives the decode. */
const LOCATOR_RELEASE_MS = 30_000;

export interface MetadataScanResult {
  readonly cleanBlob: Blob;
  readonly hasGpsData: boolean;
  readonly metadataFound: readonly string[];
}

export function isHeic(file: Blob & { readonly name?: string }): boolean {
  const type = file.type.toLowerCase();
  const name = (file.name ?? '').toLowerCase();
  return type.includes('heic') || type.includes('heif') || name.endsWith('.heic') || name.endsWith('.heif');
}

/** JPEG bytes for a HEIC or HEIF file; any other file, or a failed conversion, gives the file itself. */
export async function convertHeicToJpeg(file: Blob & { readonly name?: string }): Promise<Blob> {
  if (!isHeic(file)) return file;
  try {
    const { decodeHeicToJpeg } = await import('./heicDecode');
    return await decodeHeicToJpeg(file);
  } catch (error) {
    console.warn('heic2any conversion fallback', error);
    return file;
  }
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.decoding = 'async';
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(`Failed to decode image: ${src.slice(0, 32)}`));
    image.src = src;
  });
}

function readAsDataUrl(bytes: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result ?? ''));
    reader.onerror = () => reject(new Error(`FileReader failed: ${reader.error?.message ?? 'unknown error'}`));
    reader.readAsDataURL(bytes);
  });
}

/** Decodes image bytes into an image element, trying an inline data locator when the object locator fails. */
export async function decodeImage(bytes: Blob): Promise<DecodedImage> {
  const url = URL.createObjectURL(bytes);
  try {
    const image = await loadImage(url);
    // Some web views still read the locator after load; give them time before releasing it.
    setTimeout(() => URL.revokeObjectURL(url), LOCATOR_RELEASE_MS);
    return image;
  } catch {
    URL.revokeObjectURL(url);
  }
  const dataUrl = await readAsDataUrl(bytes);
  try {
    return await loadImage(dataUrl);
  } catch {
    throw new Error(`Failed to decode image: ${bytes.type || 'unknown type'}, ${bytes.size} bytes`);
  }
}

async function reencodeWithPlatformOrientation(bytes: Blob): Promise<Blob | null> {
  // A platform that ignores the orientation here would hand back the photo unturned as if upright.
  if (!(await bitmapsApplyOrientation())) return null;
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(bytes, { imageOrientation: 'from-image' });
  } catch (error) {
    console.warn('createImageBitmap from-image fallback:', error);
    return null;
  }
  try {
    const { raster, context } = createRaster(bitmap.width, bitmap.height);
    context.drawImage(bitmap, 0, 0);
    const out = await encodeJpeg(raster, CLEAN_JPEG_QUALITY);
    releaseRaster(raster);
    return out;
  } catch {
    // No drawing context or an empty encoding: the manual route below may still work.
    return null;
  } finally {
    bitmap.close();
  }
}

/**
 * Draws stored pixels (W × H) turned by the orientation value: 6 a quarter clockwise, 8 a quarter
 * counter-clockwise, 3 a half turn; mirrored and other values unturned.
 */
export function drawUpright(source: CanvasImageSource, W: number, H: number, orientation: number): DrawableRaster {
  const turned = orientation === 6 || orientation === 8;
  const drawable = createRaster(turned ? H : W, turned ? W : H);
  const { context } = drawable;
  if (orientation === 6) {
    context.translate(H, 0);
    context.rotate(Math.PI / 2);
  } else if (orientation === 8) {
    context.translate(0, W);
    context.rotate(-Math.PI / 2);
  } else if (orientation === 3) {
    context.translate(W, H);
    context.rotate(Math.PI);
  }
  context.drawImage(source, 0, 0);
  return drawable;
}

async function reencodeByHand(bytes: Blob, orientation: number): Promise<Blob> {
  const image = await decodeImage(bytes);
  // Where the decoder already turned the photo, turning it again would leave it wrong.
  const stored = (await imageElementsApplyOrientation()) ? 1 : orientation;
  let drawable: DrawableRaster;
  try {
    drawable = drawUpright(image, image.naturalWidth, image.naturalHeight, stored);
  } catch (error) {
    if (error instanceof Error && error.message === NO_CONTEXT) return bytes;
    throw error;
  }
  const { raster } = drawable;
  try {
    return await encodeJpeg(raster, CLEAN_JPEG_QUALITY);
  } catch (error) {
    // An empty encoding is an expected outcome; any other failure is a failed step and is logged.
    if (error instanceof Error && error.message === EMPTY_JPEG) return bytes;
    throw error;
  } finally {
    releaseRaster(raster);
  }
}

/** Upright JPEG bytes at quality 0.94 without metadata; the input itself where that cannot be made. */
export async function reencodeUpright(bytes: Blob, orientation: number): Promise<Blob> {
  const viaPlatform = await reencodeWithPlatformOrientation(bytes);
  if (viaPlatform) return viaPlatform;
  try {
    return await reencodeByHand(bytes, orientation);
  } catch (error) {
    console.warn('Manual canvas rotation fallback:', error);
    return bytes;
  }
}

/** Finds camera and location metadata by walking segment headers, and makes the clean upright photo. */
export async function scanPhotoMetadata(file: Blob & { readonly name?: string }): Promise<MetadataScanResult> {
  const converted = await convertHeicToJpeg(file);
  let orientation = 1;
  let hasGpsData = false;
  let metadataFound: readonly string[] = [];
  try {
    const bytes = new Uint8Array(await converted.arrayBuffer());
    orientation = readExifOrientation(bytes);
    ({ hasGpsData, metadataFound } = scanSegmentsForMetadata(bytes));
  } catch (error) {
    console.warn('Metadata parsing pass skipped:', error);
  }
  const cleanBlob = await reencodeUpright(converted, orientation);
  return { cleanBlob, hasGpsData, metadataFound: metadataFound.length > 0 ? metadataFound : [CLEAN_FINDING] };
}
