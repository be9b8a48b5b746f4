import { describe, expect, it } from 'vitest';
import { serializeCertificate } from '../model/certificate';
import { fallbackSha256 } from '../intake/fingerprint';
import { parseCertificateFile, verifySanitizedFile } from './verifyCertificate';

const output = new TextEncoder().encode('%PDF-1.7 sanitized output bytes');
const digest = fallbackSha256(output);
const certificate = serializeCertificate({
  issuedAt: new Date(Date.UTC(2026, 4, 1, 9, 30)),
  originalFilename: 'contract.pdf',
  fileType: 'pdf',
  originalSha256: 'a'.repeat(64),
  sanitizedSha256: digest,
  totalPages: 3,
  burnedBoxes: [],
  exifGpsErased: true,
});

describe('reading a certificate on its own worker', () => {
  it('gives the reading and the members in their written order', async () => {
    const parsed = await parseCertificateFile(new Blob([certificate]));
    expect(parsed.reading.ok).toBe(true);
    expect(Object.keys(parsed.members ?? {})).toEqual(Object.keys(JSON.parse(certificate) as object));
  });

  it.each([
    ['nested just under the size limit', '['.repeat(500_000) + ']'.repeat(500_000), 'nested deeper'],
    ['not JSON', '{"document": {', 'not valid JSON'],
  ])('says a certificate %s is malformed, read off the page thread', async (_name, text, problem) => {
    const started: string[] = [];
    const Platform = globalThis.Worker;
    globalThis.Worker = class extends Platform {
      constructor(url: string | URL, options?: WorkerOptions) {
        super(url, options);
        started.push(String(url));
      }
    };
    try {
      const verdict = await verifySanitizedFile(new Blob([output]), new Blob([text]));
      expect(verdict.kind).toBe('malformed');
      expect(verdict.kind === 'malformed' && verdict.problem).toContain(problem);
    } finally {
      globalThis.Worker = Platform;
    }
    expect(started).toEqual([expect.stringContaining('certificateWorker')]);
  });

  it('matches the file its certificate names', async () => {
    expect(await verifySanitizedFile(new Blob([output]), new Blob([certificate]))).toMatchObject({ kind: 'match', fileSha256: digest });
  });
});
