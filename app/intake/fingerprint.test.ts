import { createHash } from 'node:crypto';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { type DigestService, fallbackSha256, sha256Hex } from './fingerprint';

const nodeSha = (bytes: Uint8Array): string => createHash('sha256').update(bytes).digest('hex');

function sample(length: number): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(length);
  for (let i = 0; i < length; i += 1) bytes[i] = (i * 131 + (i >> 8) * 7) & 0xff;
  return bytes;
}

const platform: DigestService = globalThis.crypto.subtle;

afterEach(() => {
  vi.restoreAllMocks();
});

describe('SHA-256 fingerprints', () => {
  it('gives the digest of the empty message', async () => {
    const empty = 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855';
    expect(fallbackSha256(new Uint8Array(0))).toBe(empty);
    expect(await sha256Hex(new Uint8Array(0), undefined)).toBe(empty);
  });

  it.each([1, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 3 * 1024 * 1024 + 17])(
    'agrees with the reference at %i bytes, with and without the platform digest',
    async (length) => {
      const bytes = sample(length);
      const expected = nodeSha(bytes);
      expect(fallbackSha256(bytes)).toBe(expected);
      expect(await sha256Hex(bytes, undefined)).toBe(expected);
      expect(await sha256Hex(bytes, platform)).toBe(expected);
      expect(expected).toMatch(/^[0-9a-f]{64}$/);
    },
  );

  it('hashes only the bytes inside a view, and whole buffers and files', async () => {
    const buffer = sample(100);
    const view = new Uint8Array(buffer.buffer, 10, 10);
    const expected = nodeSha(buffer.slice(10, 20));
    expect(await sha256Hex(view)).toBe(expected);
    expect(await sha256Hex(view, undefined)).toBe(expected);
    expect(await sha256Hex(new DataView(buffer.buffer, 10, 10), undefined)).toBe(expected);
    expect(await sha256Hex(buffer.buffer)).toBe(nodeSha(buffer));
    expect(await sha256Hex(new Blob([buffer]))).toBe(nodeSha(buffer));
    expect(await sha256Hex(new File([buffer], 'a.pdf'), undefined)).toBe(nodeSha(buffer));
  });

  it('uses the platform digest by default and falls back with a warning when it throws', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const failure = new Error('digest refused');
    const digest = vi.spyOn(globalThis.crypto.subtle, 'digest').mockRejectedValue(failure);
    const bytes = sample(70);
    expect(await sha256Hex(bytes)).toBe(nodeSha(bytes));
    expect(digest).toHaveBeenCalledWith('SHA-256', expect.any(Uint8Array));
    expect(warn).toHaveBeenCalledExactlyOnceWith('Native crypto.subtle not available, using fallback SHA-256:', failure);
  });

  it('falls back silently when there is no platform digest', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.stubGlobal('crypto', undefined);
    try {
      const bytes = sample(70);
      expect(await sha256Hex(bytes)).toBe(nodeSha(bytes));
      expect(warn).not.toHaveBeenCalled();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('fails with the read error when the file cannot be read', async () => {
    const unreadable = new Blob(['x']);
    const error = new Error('NotReadableError');
    vi.spyOn(unreadable, 'arrayBuffer').mockRejectedValue(error);
    await expect(sha256Hex(unreadable)).rejects.toBe(error);
  });
});
