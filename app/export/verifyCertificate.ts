/** Checks a file against a certificate of destruction: is this the very output the certificate describes? */
import { type SignatureState, checkSignature } from './certificateSignature';
import { sha256Hex } from '../intake/fingerprint';
import { type CertificateFacts, type CertificateReading, type ParsedCertificate, MAX_CERTIFICATE_BYTES, TOO_LARGE, parseCertificate } from './certificateReading';

export {
  type CertificateFacts,
  type CertificateReading,
  type ParsedCertificate,
  MAX_CERTIFICATE_BYTES,
  MAX_CERTIFICATE_DEPTH,
  nestingDepth,
  parseCertificate,
  readCertificate,
} from './certificateReading';

export type Verdict =
  | {
      readonly kind: 'match' | 'mismatch';
      readonly fileSha256: string;
      readonly facts: CertificateFacts;
      /** Who signed the certificate, when that was checked. */
      readonly signature?: SignatureState;
      /** The studio's own public key, to tell its signatures from another key's. */
      readonly ownKeyHex?: string;
    }
  | { readonly kind: 'malformed'; readonly problem: string };

/** The verdict on a file's digest under a certificate reading. */
export function judge(fileSha256: string, reading: CertificateReading): Verdict {
  if (!reading.ok) return { kind: 'malformed', problem: reading.problem };
  return { kind: fileSha256 === reading.facts.sanitizedSha256 ? 'match' : 'mismatch', fileSha256, facts: reading.facts };
}

/**
 * Reads the certificate file on a worker of its own, ended once it answers, so that the window stays
 * live whatever the file holds; on this thread where no worker can be had.
 */
export async function parseCertificateFile(certificate: Blob): Promise<ParsedCertificate> {
  let worker: Worker | undefined;
  try {
    worker = typeof Worker === 'function' ? new Worker(new URL('./certificateWorker.ts', import.meta.url), { type: 'module' }) : undefined;
  } catch {
    worker = undefined;
  }
  if (!worker) return parseCertificate(await certificate.text());
  const off = worker;
  try {
    return await new Promise<ParsedCertificate>((resolve, reject) => {
      off.onmessage = (event: MessageEvent<{ parsed?: ParsedCertificate; error?: string }>) => {
        if (event.data.parsed) resolve(event.data.parsed);
        else reject(new Error(event.data.error ?? 'The certificate could not be read'));
      };
      off.onerror = (event) => {
        event.preventDefault();
        reject(new Error('The certificate reader stopped'));
      };
      off.postMessage({ certificate });
    });
  } catch (error) {
    // The limits checked before parsing bound the work, so this thread can still take it on.
    console.warn('Certificate reader worker failed, reading on the page:', error);
    return parseCertificate(await certificate.text());
  } finally {
    off.terminate();
  }
}

/** Hashes the file and judges it against the certificate file's text. */
export async function verifySanitizedFile(file: Blob, certificate: Blob, ownKey?: () => Promise<string | null>): Promise<Verdict> {
  // Judged by its size before it is read: a file of gigabytes is not loaded into memory to be refused.
  const { reading, members } = certificate.size > MAX_CERTIFICATE_BYTES ? { reading: TOO_LARGE, members: undefined } : await parseCertificateFile(certificate);
  if (!reading.ok || !members) return { kind: 'malformed', problem: reading.ok ? '' : reading.problem };
  const verdict = judge(await sha256Hex(file), reading);
  if (verdict.kind === 'malformed') return verdict;
  const signature = await checkSignature(members);
  const own = ownKey ? await ownKey() : null;
  return { ...verdict, signature, ...(own ? { ownKeyHex: own } : {}) };
}
