/** Decoding PNGs in Node tests with ImageMagick, a decoder that is not ours. */
import { execFileSync } from 'node:child_process';

/** The PNG's size and its pixels as 8-bit RGBA. */
export function decodeWithImageMagick(png: Uint8Array): { width: number; height: number; rgba: Uint8Array } {
  const size = execFileSync('identify', ['-format', '%w %h', 'png:-'], { input: png }).toString().split(' ').map(Number);
  const rgba = execFileSync('convert', ['png:-', '-depth', '8', 'rgba:-'], { input: png, maxBuffer: 1 << 26 });
  return { width: size[0], height: size[1], rgba: new Uint8Array(rgba) };
}
