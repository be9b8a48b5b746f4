/**
 * What the certificate says in place of the searched words and the original file name. The
 * certificate travels with the output, so writing those in clear would hand the reader the very
 * words the burn destroyed. Each is replaced by SHA-256 of the salt followed by the text (both as
 * UTF-8, the salt as its hexadecimal text): whoever already knows a word can show it was redacted,
 * and nobody can read it back or test guesses against another certificate.
 */
import type { ConcealedValues } from '../model/certificate';
import { sha256Hex } from '../intake/fingerprint';

/** A fresh salt of 16 random bytes, as hexadecimal text. */
export function randomSalt(random: (bytes: Uint8Array<ArrayBuffer>) => Uint8Array = (b) => crypto.getRandomValues(b)): string {
  return [...random(new Uint8Array(16))].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

/** The salted digest of one text. */
export function concealedDigest(salt: string, text: string): Promise<string> {
  return sha256Hex(new TextEncoder().encode(salt + text));
}

/** The salted digests of the file name and of each searched word. */
export async function concealValues(salt: string, originalFilename: string, terms: readonly string[]): Promise<ConcealedValues> {
  const [name, ...digests] = await Promise.all([originalFilename, ...terms].map((text) => concealedDigest(salt, text)));
  return { salt, originalFilename: name, terms: digests };
}
