import { describe, expect, it } from 'vitest';
import { serializeCertificate } from '../model/certificate';
import { checkSignature, signCertificate, signatureText, signerOf } from './certificateSignature';
import { fallbackSha256 } from '../intake/fingerprint';
import { verifySanitizedFile } from './verifyCertificate';

const output = new TextEncoder().encode('%PDF-1.7 sanitized output');
const text = serializeCertificate({
  issuedAt: new Date(Date.UTC(2026, 4, 1)),
  originalFilename: 'a.pdf',
  fileType: 'pdf',
  originalSha256: 'a'.repeat(64),
  sanitizedSha256: fallbackSha256(output),
  totalPages: 1,
  burnedBoxes: [],
  exifGpsErased: true,
  firmName: 'Trusted Firm LLP',
});

const newSigner = async () => signerOf((await crypto.subtle.generateKey({ name: 'Ed25519' }, false, ['sign', 'verify'])) as CryptoKeyPair);
const reading = (signed: string) => checkSignature(JSON.parse(signed));

describe('certificate signatures', () => {
  it('appends the key and the signature, which hold for the text as written', async () => {
    const signer = await newSigner();
    const signed = await signCertificate(text, signer);
    const parsed = JSON.parse(signed);
    expect(Object.keys(parsed).slice(-3)).toEqual(['certified_by', 'signing_key', 'signature']);
    expect(signed.startsWith(text.slice(0, -2))).toBe(true);
    expect(await reading(signed)).toEqual({ kind: 'valid', publicKeyHex: signer.publicKeyHex });
  });

  it.each([
    ['a changed digest', (s: string) => s.replace(/"sanitized_sha256": "[0-9a-f]+"/, `"sanitized_sha256": "${'0'.repeat(64)}"`)],
    ['a changed firm', (s: string) => s.replace('Trusted Firm LLP', 'Other Firm')],
    ['a swapped key', (s: string) => s.replace(/"signing_key": "[0-9a-f]+"/, `"signing_key": "${'1'.repeat(64)}"`)],
    ['a truncated signature', (s: string) => s.replace(/("signature": "[0-9a-f]+)[0-9a-f]{2}"/, '$1"')],
    ['a member added after the signature', (s: string) => `${s.slice(0, -2)},\n  "note": "x"\n}`],
  ])('does not hold after %s', async (_name, tamper) => {
    const signed = await signCertificate(text, await newSigner());
    expect((await reading(tamper(signed))).kind).toBe('invalid');
  });

  it('tells this studio, another key, an unsigned and a forged certificate apart in Verify', async () => {
    const own = await newSigner();
    const other = await newSigner();
    const ownKey = async () => own.publicKeyHex;
    const verify = async (certificate: string) => {
      const verdict = await verifySanitizedFile(new Blob([output]), new Blob([certificate]), ownKey);
      return verdict.kind === 'malformed' ? verdict.problem : `${verdict.kind}: ${signatureText(verdict.signature, verdict.ownKeyHex)}`;
    };
    const short = (signer: { publicKeyHex: string }) => `${signer.publicKeyHex.slice(0, 16)}…`;
    // Re-signing a forged certificate with another key makes it hold, but not as this studio's.
    const forged = (await signCertificate(text, own)).replace('Trusted Firm LLP', 'Forged LLP');
    expect([
      await verify(await signCertificate(text, own)),
      await verify(await signCertificate(text, other)),
      await verify(text),
      await verify(forged),
    ]).toEqual([
      `match: Signed by this studio (key ${short(own)})`,
      `match: Signed by another key (${short(other)})`,
      'match: Unsigned',
      `match: The signature does not hold: the certificate was changed after signing, or forged (key ${short(own)})`,
    ]);
  });
});
