/**
 * SHA-256 fingerprints of loaded and burnt files, as 64 lower-case hexadecimal digits. Kept in
 * intake, which fingerprints every file it opens; the burn and the certificate check use it from here.
 */

/** The part of the platform's subtle-crypto service used here. */
export interface DigestService {
  digest(algorithm: string, data: Uint8Array<ArrayBuffer>): Promise<ArrayBuffer>;
}

export type Sha256Input = Blob | ArrayBufferView | ArrayBuffer;

const K = new Uint32Array([
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
  0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
  0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
  0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
  0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
]);

const INITIAL_STATE = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];

const rotr = (x: number, n: number): number => (x >>> n) | (x << (32 - n));

function toHex(words: ArrayLike<number>): string {
  let out = '';
  for (let i = 0; i < words.length; i += 1) out += (words[i] >>> 0).toString(16).padStart(8, '0');
  return out;
}

/** The built-in SHA-256 (FIPS 180-4) over the whole input, held in memory. */
export function fallbackSha256(bytes: Uint8Array | ArrayBuffer): string {
  const input = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  const n = input.length;
  const padded = new Uint8Array(((n + 8) & ~63) + 64);
  padded.set(input);
  padded[n] = 0x80;
  const view = new DataView(padded.buffer);
  // The bit length as a 64-bit big-endian number, split so inputs past 512 MiB stay exact.
  view.setUint32(padded.length - 8, Math.floor(n / 0x20000000));
  view.setUint32(padded.length - 4, (n * 8) >>> 0);

  const state = Int32Array.from(INITIAL_STATE);
  const w = new Int32Array(64);
  for (let block = 0; block < padded.length; block += 64) {
    for (let i = 0; i < 16; i += 1) w[i] = view.getInt32(block + i * 4);
    for (let i = 16; i < 64; i += 1) {
      const x = w[i - 15];
      const y = w[i - 2];
      const s0 = rotr(x, 7) ^ rotr(x, 18) ^ (x >>> 3);
      const s1 = rotr(y, 17) ^ rotr(y, 19) ^ (y >>> 10);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
    }
    let [a, b, c, d, e, f, g, h] = state;
    for (let i = 0; i < 64; i += 1) {
      const S1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
      const ch = (e & f) ^ (~e & g);
      const t1 = (h + S1 + ch + K[i] + w[i]) | 0;
      const S0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
      const maj = (a & b) ^ (a & c) ^ (b & c);
      const t2 = (S0 + maj) | 0;
      h = g;
      g = f;
      f = e;
      e = (d + t1) | 0;
      d = c;
      c = b;
      b = a;
      a = (t1 + t2) | 0;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
  return toHex(state);
}

/** A copy of exactly the input's bytes: the whole file or buffer, or only a view's range. */
async function bytesOf(input: Sha256Input): Promise<Uint8Array<ArrayBuffer>> {
  if (ArrayBuffer.isView(input)) {
    return new Uint8Array(input.buffer, input.byteOffset, input.byteLength).slice();
  }
  if (typeof (input as Blob).arrayBuffer === 'function') return new Uint8Array(await (input as Blob).arrayBuffer());
  return new Uint8Array(input as ArrayBuffer).slice();
}

function platformDigest(): DigestService | undefined {
  const subtle = (globalThis as { crypto?: { subtle?: DigestService } }).crypto?.subtle;
  return subtle && typeof subtle.digest === 'function' ? subtle : undefined;
}

/**
 * SHA-256 of a file, a byte view (its range only) or a buffer. Uses the platform's digest service
 * when there is one and the built-in implementation otherwise; fails only when the input cannot be read.
 */
export async function sha256Hex(input: Sha256Input, service: DigestService | undefined = platformDigest()): Promise<string> {
  const bytes = await bytesOf(input);
  if (service) {
    try {
      const digest = new Uint8Array(await service.digest('SHA-256', bytes));
      let out = '';
      for (const byte of digest) out += byte.toString(16).padStart(2, '0');
      return out;
    } catch (error) {
      console.warn('Native crypto.subtle not available, using fallback SHA-256:', error);
    }
  }
  return fallbackSha256(bytes);
}
