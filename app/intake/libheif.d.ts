/** The parts of libheif's WebAssembly bundle that the HEIC conversion uses. */
declare module 'libheif-js/libheif-wasm/libheif-bundle.mjs' {
  export interface HeifImage {
    get_width(): number;
    get_height(): number;
    is_primary(): boolean;
    display(target: ImageData, done: (result: ImageData | null) => void): void;
    free(): void;
  }
  export interface HeifDecoder {
    decode(bytes: Uint8Array): HeifImage[];
    /** The native context, freed by the module's heif_context_free. */
    decoder: unknown;
  }
  export interface LibHeif {
    HeifDecoder: new () => HeifDecoder;
    heif_context_free(context: unknown): void;
    onRuntimeInitialized?: () => void;
  }
  const createLibheif: (options?: Record<string, unknown>) => LibHeif;
  export default createLibheif;
}
