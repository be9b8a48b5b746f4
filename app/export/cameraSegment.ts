/**
 * Makes a kept camera-metadata segment safe to write back into a burnt photo. The segment is not
 * cleaned but rebuilt: the allowed fields are read out of it (EXIF, or XMP under either prefix)
 * and written into a new EXIF segment whose orientation says upright (the pixels already are).
 * Thumbnails, previews, maker notes, location, XMP and IPTC never reach the output.
 */
import { writeExifSegment } from './exifWriter';
import { keptFieldsFromTiff, keptFieldsFromXmp } from './keptCameraFields';

const EXIF_HEADER = [0x45, 0x78, 0x69, 0x66, 0, 0]; // "Exif\0\0"
const XMP_HEADERS = ['http://ns.adobe.com/xap/1.0/\0', 'http://ns.adobe.com/xmp/1.0/\0'];
const TIFF_START = 10; // FF E1, two length bytes, "Exif\0\0"

function latin1(bytes: Uint8Array): string {
  let out = '';
  for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return out;
}

/**
 * The segment to write back, or null when the source segment cannot be read (not EXIF or XMP,
 * or malformed): then nothing is written back rather than something unchecked.
 */
export function cleanCameraSegment(segment: Uint8Array): Uint8Array | null {
  if (segment.length < 4 || segment[0] !== 0xff || segment[1] !== 0xe1) return null;
  try {
    if (EXIF_HEADER.every((b, i) => segment[4 + i] === b)) return writeExifSegment(keptFieldsFromTiff(segment.subarray(TIFF_START)));
    const header = XMP_HEADERS.find((h) => latin1(segment.subarray(4, 4 + h.length)) === h);
    if (header) return writeExifSegment(keptFieldsFromXmp(new TextDecoder().decode(segment.subarray(4 + header.length))));
  } catch {
    return null;
  }
  return null;
}
