/** Reading a JPEG's first APP1 (camera metadata) segment, to compare what a kept photo carries. */

export function firstApp1Segment(bytes: Uint8Array): Uint8Array | null {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  let offset = 2;
  while (offset + 4 < bytes.length && bytes[offset] === 0xff) {
    const marker = bytes[offset + 1];
    if (marker === 0xda) return null;
    const length = (bytes[offset + 2] << 8) | bytes[offset + 3];
    if (marker === 0xe1) return bytes.slice(offset, offset + 2 + length);
    offset += 2 + length;
  }
  return null;
}
