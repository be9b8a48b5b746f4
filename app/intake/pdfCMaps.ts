/**
 * pdf.js's predefined CMaps (CJK encodings and their Unicode maps), shipped as assets of our own build
 * so that Chinese, Japanese and Korean PDFs yield text and render right without fetching anything
 * from elsewhere.
 */
const bundledCMaps = import.meta.glob<string>('../../node_modules/pdfjs-dist/cmaps/*.bcmap', {
  query: '?url',
  import: 'default',
  eager: true,
});

const urlByName = new Map(
  Object.entries(bundledCMaps).map(([path, url]) => [path.slice(path.lastIndexOf('/') + 1, -'.bcmap'.length), url]),
);

export interface CMapData {
  readonly cMapData: Uint8Array;
  readonly isCompressed: boolean;
}

/** The bundled CMap's address, or undefined for a name pdf.js does not ship. */
export function bundledCMapUrl(name: string): string | undefined {
  return urlByName.get(name);
}

/** Stands in for pdf.js's own CMap reader, answering from the bundled files only. */
export class BundledCMapReaderFactory {
  // pdf.js constructs the factory with its base address options; the bundled table needs none.
  constructor(_options?: unknown) {}

  async fetch({ name }: { name: string }): Promise<CMapData> {
    const url = bundledCMapUrl(name);
    if (!url) throw new Error(`Unknown CMap: ${name}`);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`Unable to load CMap ${name}: ${response.status}`);
    return { cMapData: new Uint8Array(await response.arrayBuffer()), isCompressed: true };
  }
}
