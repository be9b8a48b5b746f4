/**
 * What a file is, read from its leading bytes rather than from its name or type, which users and
 * other programs get wrong (a JPEG saved as .pdf, a text file renamed .png). Pure, so the routing
 * and its messages are tested without a browser. Kept with the format readers, which sniff a file
 * the same way before inspecting it; intake/loadFile.ts routes every load through it.
 */

export type FileKind = 'pdf' | 'jpeg' | 'png' | 'webp' | 'gif' | 'bmp' | 'heic' | 'avif' | 'unknown';

/** The largest file the studio opens, as the landing screen promises. */
export const MAX_FILE_BYTES = 150 * 1024 * 1024;
/** A photo whose header claims more pixels than this is refused before decoding, which could exhaust memory. */
export const MAX_PHOTO_PIXELS = 120_000_000;
/** How many leading bytes are read to tell the kind and the pixel size. */
export const HEAD_BYTES = 64 * 1024;
/** A PDF header may follow some leading garbage; readers look this far for it. */
const PDF_HEADER_WINDOW = 1024;

const HEIF_BRANDS = new Set(['heic', 'heix', 'hevc', 'hevx', 'heim', 'heis', 'hevm', 'hevs', 'mif1', 'msf1']);

function ascii(bytes: Uint8Array, start: number, length: number): string {
  let out = '';
  for (let i = start; i < start + length && i < bytes.length; i++) out += String.fromCharCode(bytes[i]);
  return out;
}

function startsWith(bytes: Uint8Array, prefix: readonly number[]): boolean {
  return prefix.every((b, i) => bytes[i] === b);
}

function isPdfHead(bytes: Uint8Array): boolean {
  return ascii(bytes, 0, PDF_HEADER_WINDOW).includes('%PDF-');
}

/** The brands of an ISO base media file's "ftyp" box, or none. */
function ftypBrands(bytes: Uint8Array): string[] {
  if (ascii(bytes, 4, 4) !== 'ftyp') return [];
  const size = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).getUint32(0);
  const end = Math.min(size, bytes.length);
  const brands = [ascii(bytes, 8, 4)];
  for (let at = 16; at + 4 <= end; at += 4) brands.push(ascii(bytes, at, 4));
  return brands;
}

/** The kind of file these leading bytes begin. */
export function sniffFileKind(head: Uint8Array): FileKind {
  if (head.length < 4) return 'unknown';
  if (startsWith(head, [0xff, 0xd8, 0xff])) return 'jpeg';
  if (startsWith(head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return 'png';
  if (ascii(head, 0, 4) === 'RIFF' && ascii(head, 8, 4) === 'WEBP') return 'webp';
  if (ascii(head, 0, 4) === 'GIF8') return 'gif';
  if (ascii(head, 0, 2) === 'BM' && head.length >= 26) return 'bmp';
  const brands = head.length >= 12 ? ftypBrands(head) : [];
  if (brands.some((b) => b === 'avif' || b === 'avis')) return 'avif';
  if (brands.some((b) => HEIF_BRANDS.has(b))) return 'heic';
  if (isPdfHead(head)) return 'pdf';
  return 'unknown';
}

export interface PixelSize {
  readonly width: number;
  readonly height: number;
}

function jpegPixelSize(bytes: Uint8Array): PixelSize | null {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 2;
  while (at + 9 < bytes.length && bytes[at] === 0xff) {
    const marker = bytes[at + 1];
    // Start-of-frame markers, except the DHT, JPG and DAC codes that share the range.
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      return { height: view.getUint16(at + 5), width: view.getUint16(at + 7) };
    }
    if (marker === 0xda) return null;
    at += 2 + view.getUint16(at + 2);
  }
  return null;
}

/** The pixel size a photo's header declares, where it can be read from the leading bytes. */
export function declaredPixelSize(kind: FileKind, head: Uint8Array): PixelSize | null {
  const view = new DataView(head.buffer, head.byteOffset, head.byteLength);
  if (kind === 'png' && head.length >= 24 && ascii(head, 12, 4) === 'IHDR') {
    return { width: view.getUint32(16), height: view.getUint32(20) };
  }
  if (kind === 'gif' && head.length >= 10) return { width: view.getUint16(6, true), height: view.getUint16(8, true) };
  if (kind === 'bmp') return { width: Math.abs(view.getInt32(18, true)), height: Math.abs(view.getInt32(22, true)) };
  if (kind === 'jpeg') return jpegPixelSize(head);
  return null;
}

/** How the load goes on with a file, or why it stops before opening it. */
export type FileRoute =
  | { readonly branch: 'pdf' | 'photo'; readonly kind: FileKind }
  | { readonly refused: 'empty' | 'too-large' | 'too-many-pixels'; readonly kind: FileKind };

/**
 * Routes by content: PDF bytes go the PDF way whatever the name, photo bytes the photo way. Bytes of
 * no known kind still go to the photo decoder, which may read kinds this list does not name; if it
 * cannot, the file is reported as unreadable.
 */
export function routeFile(size: number, head: Uint8Array): FileRoute {
  const kind = sniffFileKind(head);
  if (size === 0) return { refused: 'empty', kind };
  if (size > MAX_FILE_BYTES) return { refused: 'too-large', kind };
  if (kind === 'pdf') return { branch: 'pdf', kind };
  const pixels = declaredPixelSize(kind, head);
  if (pixels && pixels.width * pixels.height > MAX_PHOTO_PIXELS) return { refused: 'too-many-pixels', kind };
  return { branch: 'photo', kind };
}

/** What the landing screen says about a file the studio could not open. */
export function loadFailureText(name: string, problem: 'empty' | 'too-large' | 'too-many-pixels' | 'unreadable' | 'damaged'): string {
  switch (problem) {
    case 'empty':
      return `${name} is empty: there is nothing in it to open.`;
    case 'too-large':
      return `${name} is too large: the studio opens files up to 150 MB.`;
    case 'too-many-pixels':
      return `${name} is too large: its picture holds more than ${MAX_PHOTO_PIXELS / 1_000_000} million pixels.`;
    case 'unreadable':
      return `${name} is not a PDF or photo the studio can read.`;
    case 'damaged':
      return `${name} is damaged and cannot be opened.`;
  }
}
