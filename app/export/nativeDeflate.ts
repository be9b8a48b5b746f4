/** zlib-wrapped deflate (what a PDF's /FlateDecode reads) through the platform's native compressor. */

/**
 * Feeds the compressor through its writer: piping a Blob's stream through it costs WebKit about
 * twice as much per page image, for the same bytes out.
 */
export async function deflateBytes(bytes: Uint8Array): Promise<Uint8Array> {
  const compressor = new CompressionStream('deflate');
  const writer = compressor.writable.getWriter();
  // A failed write also errors the readable side, which is where the caller hears of it.
  writer.write(bytes as Uint8Array<ArrayBuffer>).catch(() => undefined);
  writer.close().catch(() => undefined);
  return new Uint8Array(await new Response(compressor.readable).arrayBuffer());
}
