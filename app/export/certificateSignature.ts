/**
 * Ed25519 signatures on certificates. The signed bytes are the certificate as the studio writes
 * it (two-space JSON) with the signing key as its last member; the signature follows it. A reader
 * re-serialises what it parsed without the signature and checks that, so the check needs no
 * canonical form beyond the one the studio writes.
 */

export const SIGNING_KEY_MEMBER = 'signing_key';
export const SIGNATURE_MEMBER = 'signature';

export interface CertificateSigner {
  /** The raw 32-byte public key, as 64 lower-case hexadecimal digits. */
  readonly publicKeyHex: string;
  readonly sign: (bytes: Uint8Array<ArrayBuffer>) => Promise<Uint8Array>;
}

export type SignatureState =
  | { readonly kind: 'unsigned' }
  | { readonly kind: 'valid'; readonly publicKeyHex: string }
  | { readonly kind: 'invalid'; readonly publicKeyHex: string };

const HEX_KEY = /^[0-9a-f]{64}$/;
const HEX_SIGNATURE = /^[0-9a-f]{128}$/;

export function toHex(bytes: Uint8Array): string {
  return [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
}

function fromHex(hex: string): Uint8Array<ArrayBuffer> {
  const out = new Uint8Array(hex.length / 2);
  for (let i = 0; i < out.length; i++) out[i] = parseInt(hex.slice(i * 2, i * 2 + 2), 16);
  return out;
}

const serialise = (value: unknown) => JSON.stringify(value, null, 2);

/** The certificate text with the signing key and the signature as its last two members. */
export async function signCertificate(text: string, signer: CertificateSigner): Promise<string> {
  const certificate = { ...(JSON.parse(text) as Record<string, unknown>), [SIGNING_KEY_MEMBER]: signer.publicKeyHex };
  const signature = await signer.sign(new TextEncoder().encode(serialise(certificate)));
  return serialise({ ...certificate, [SIGNATURE_MEMBER]: toHex(signature) });
}

/** Whether the parsed certificate carries a signature, and whether it holds for the key it names. */
export async function checkSignature(certificate: Record<string, unknown>, subtle: SubtleCrypto | undefined = globalThis.crypto?.subtle): Promise<SignatureState> {
  const key = certificate[SIGNING_KEY_MEMBER];
  const signature = certificate[SIGNATURE_MEMBER];
  if (key === undefined && signature === undefined) return { kind: 'unsigned' };
  const publicKeyHex = typeof key === 'string' ? key : '';
  if (!HEX_KEY.test(publicKeyHex) || typeof signature !== 'string' || !HEX_SIGNATURE.test(signature) || !subtle) {
    return { kind: 'invalid', publicKeyHex };
  }
  // The signed text ends with the key: the signature must be the last member for the check to hold.
  const keys = Object.keys(certificate);
  if (keys.at(-1) !== SIGNATURE_MEMBER || keys.at(-2) !== SIGNING_KEY_MEMBER) return { kind: 'invalid', publicKeyHex };
  const signed = Object.fromEntries(Object.entries(certificate).filter(([name]) => name !== SIGNATURE_MEMBER));
  try {
    const imported = await subtle.importKey('raw', fromHex(publicKeyHex), { name: 'Ed25519' }, false, ['verify']);
    const holds = await subtle.verify({ name: 'Ed25519' }, imported, fromHex(signature), new TextEncoder().encode(serialise(signed)));
    return holds ? { kind: 'valid', publicKeyHex } : { kind: 'invalid', publicKeyHex };
  } catch {
    return { kind: 'invalid', publicKeyHex };
  }
}

/** Who signed the certificate, in words; keys are shown by their first 16 digits. */
export function signatureText(signature: SignatureState | undefined, ownKeyHex?: string): string {
  if (!signature || signature.kind === 'unsigned') return 'Unsigned';
  const key = `${signature.publicKeyHex.slice(0, 16)}…`;
  if (signature.kind === 'invalid') return `The signature does not hold: the certificate was changed after signing, or forged (key ${key})`;
  return signature.publicKeyHex === ownKeyHex ? `Signed by this studio (key ${key})` : `Signed by another key (${key})`;
}

/** A signer of a key pair held by the platform's WebCrypto. */
export async function signerOf(pair: CryptoKeyPair, subtle: SubtleCrypto = crypto.subtle): Promise<CertificateSigner> {
  const publicKeyHex = toHex(new Uint8Array(await subtle.exportKey('raw', pair.publicKey)));
  return {
    publicKeyHex,
    sign: async (bytes) => new Uint8Array(await subtle.sign({ name: 'Ed25519' }, pair.privateKey, bytes)),
  };
}
