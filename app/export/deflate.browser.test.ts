import { describe, expect, it } from 'vitest';
import { deflateOffThread } from './deflate';

async function inflate(bytes: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([bytes as Uint8Array<ArrayBuffer>]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

describe('deflateOffThread', () => {
  it('compresses on a worker, several requests at once, each to its own zlib stream', async () => {
    const inputs = [1, 2, 3].map((k) => new Uint8Array(200_000).map((_, i) => (i * k) % 253));
    const copies = inputs.map((input) => input.slice());
    const outputs = await Promise.all(inputs.map(deflateOffThread));
    for (const [i, out] of outputs.entries()) expect(await inflate(out)).toEqual(copies[i]);
    // The bytes were handed over to the worker, not copied.
    expect(inputs[0].length).toBe(0);
  });
});
