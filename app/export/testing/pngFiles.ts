/** PNG files in Node tests: encoded as the workers do, read back with zlib, decoded with ImageMagick. */
import { execFileSync } from 'node:child_process';
import { inflateSync } from 'node:zlib';
import { encodePngRun, pngFromRuns, pngRunJobs } from '../pngRuns';

/** Encodes as the workers do: one run per part, each from its own copy of the rows it reads. */
export function encodeInParts(rgba: Uint8Array, width: number, height: number, parts: number): Uint8Array {
  const rowBytes = width * 4;
  const { channels, jobs } = pngRunJobs((y, count) => rgba.slice(y * rowBytes, (y + count) * rowBytes), width, height, parts);
  return pngFromRuns(width, height, channels, jobs.map(encodePngRun));
}

/** The filtered rows of the file's single IDAT chunk, inflated by zlib, which also checks the stream's Adler-32. */
export function inflatedRows(png: Uint8Array): Uint8Array {
  const idatAt = 8 + 25;
  if (String.fromCharCode(...png.subarray(idatAt + 4, idatAt + 8)) !== 'IDAT') throw new Error('no IDAT chunk after the header');
  const length = new DataView(png.buffer, png.byteOffset).getUint32(idatAt);
  return inflateSync(png.subarray(idatAt + 8, idatAt + 8 + length));
}

/** The PNG's size and its pixels as 8-bit RGBA, decoded by ImageMagick, a decoder that is not ours. */
export function decodeWithImageMagick(png: Uint8Array): { width: number; height: number; rgba: Uint8Array } {
  const size = execFileSync('identify', ['-format', '%w %h', 'png:-'], { input: png }).toString().split(' ').map(Number);
  const rgba = execFileSync('convert', ['png:-', '-depth', '8', 'rgba:-'], { input: png, maxBuffer: 1 << 26 });
  return { width: size[0], height: size[1], rgba: new Uint8Array(rgba) };
}
