import { describe, expect, it, vi } from 'vitest';
import { serializeCertificate } from '../model/certificate';
import { fallbackSha256 } from '../intake/fingerprint';
import { judge, nestingDepth, readCertificate, verifySanitizedFile } from './verifyCertificate';

const output = new TextEncoder().encode('%PDF-1.7 sanitized output bytes');
const digest = fallbackSha256(output);

const certificate = (sanitizedSha256: string, firmName?: string) =>
  serializeCertificate({
    issuedAt: new Date(Date.UTC(2026, 4, 1, 9, 30)),
    originalFilename: 'contract.pdf',
    fileType: 'pdf',
    originalSha256: 'a'.repeat(64),
    sanitizedSha256,
    totalPages: 3,
    burnedBoxes: [],
    exifGpsErased: true,
    firmName,
  });

const blob = (bytes: Uint8Array | string) => new Blob([bytes as BlobPart]);

describe('verifySanitizedFile', () => {
  it('says the right file matches and shows the certificate facts', async () => {
    expect(await verifySanitizedFile(blob(output), blob(certificate(digest, 'Acme LLP')))).toEqual({
      kind: 'match',
      fileSha256: digest,
      facts: { sanitizedSha256: digest, issuedAt: '2026-05-01T09:30:00.000Z', totalPages: 3, boxesBurnt: 0, originalFilename: 'contract.pdf', firm: 'Acme LLP' },
      signature: { kind: 'unsigned' },
    });
  });

  it('says a file with one changed byte does not match', async () => {
    const changed = output.slice();
    changed[changed.length - 1] ^= 1;
    const verdict = await verifySanitizedFile(blob(changed), blob(certificate(digest)));
    expect(verdict).toMatchObject({ kind: 'mismatch', fileSha256: fallbackSha256(changed) });
  });

  it('says the right file under another output’s certificate does not match', async () => {
    expect(await verifySanitizedFile(blob(output), blob(certificate('b'.repeat(64))))).toMatchObject({ kind: 'mismatch', fileSha256: digest });
  });
});

describe('the limits on what is parsed', () => {
  it.each([
    ['a certificate nested half a million levels deep', '['.repeat(500_000) + ']'.repeat(500_000), 'nested deeper than 16 levels'],
    ['one just past the depth limit', '{"a":'.repeat(17) + '1' + '}'.repeat(17), 'nested deeper than 16 levels'],
    ['one of more than a mebibyte', `{"pad":"${'x'.repeat(1 << 20)}"}`, 'too large'],
  ])('refuses %s before parsing it', (_name, text, problem) => {
    const reading = readCertificate(text);
    expect(reading.ok).toBe(false);
    expect(!reading.ok && reading.problem).toContain(problem);
  });

  it.each([
    ['brackets inside strings', '{"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[","b":"\\"}', 1],
    ['an escaped quote that does not end the string', '{"a":"\\"[[[[[[[[[[[[[[[[[[[[[["}', 1],
    ['a plain certificate shape', '{"a":{"b":{"c":[1]}}}', 4],
  ])('counts nesting outside strings only: %s', (_name, text, depth) => {
    expect(nestingDepth(text)).toBe(depth);
  });

  it('refuses an oversized certificate file without reading it', async () => {
    const certificate = new Blob(['x']);
    Object.defineProperty(certificate, 'size', { value: 20 << 20 });
    const text = vi.spyOn(certificate, 'text');
    expect(await verifySanitizedFile(new Blob(['pdf']), certificate)).toMatchObject({ kind: 'malformed' });
    expect(text).not.toHaveBeenCalled();
  });
});

describe('readCertificate', () => {
  const good = JSON.parse(certificate(digest)) as Record<string, unknown> & { document: Record<string, unknown>; redaction_metrics: Record<string, unknown> };
  const edited = (edit: (c: typeof good) => void) => {
    const copy = structuredClone(good);
    edit(copy);
    return JSON.stringify(copy);
  };

  it.each([
    ['text that is not JSON', '{"product": "Murkel', /not valid JSON/],
    ['a JSON list', '[]', /not a JSON object/],
    ['no document section', edited((c) => delete (c as Record<string, unknown>).document), /no "document" section/],
    ['a digest in capitals', edited((c) => (c.document.sanitized_sha256 = digest.toUpperCase())), /sanitized_sha256" is not a SHA-256 digest/],
    ['a short digest', edited((c) => (c.document.sanitized_sha256 = 'abc')), /sanitized_sha256" is not a SHA-256 digest/],
    ['no issue time', edited((c) => delete c.issued_at), /"issued_at" is not a time/],
    ['a page count of 0', edited((c) => (c.document.total_pages = 0)), /total_pages" is not a page count/],
    ['a box count as text', edited((c) => (c.redaction_metrics.total_redactions_applied = '5')), /total_redactions_applied" is not a count/],
  ])('says what is wrong with %s', (_, text, problem) => {
    const reading = readCertificate(text);
    expect(reading.ok).toBe(false);
    expect(!reading.ok && reading.problem).toMatch(problem);
    expect(judge(digest, reading)).toMatchObject({ kind: 'malformed' });
  });

  it('lists every problem of a certificate at once', () => {
    const reading = readCertificate(edited((c) => ((c.document.total_pages = -1), delete c.issued_at)));
    expect(!reading.ok && reading.problem).toBe('The certificate is malformed: "document.total_pages" is not a page count; "issued_at" is not a time in UTC.');
  });
});
