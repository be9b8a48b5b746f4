/** Opens a PDF once: with the native engine when the bridge offers it, else with pdf.js. */
import { errorText, nativeAvailability } from '../bridge';
import type { BoxStyle } from '../model/redactionBox';
import { openFallbackPdf } from './fallbackPdf';
import { openNativePdf } from './nativePdf';
import type { LoadedPdf, PageModel } from '../model/studioState';

export { fitRenderScale } from './renderScale';

export interface OpenPdfOptions {
  /** The user's password for a locked file; only the in-process engine takes one. */
  readonly password?: string;
  /** Told of each page as soon as it is read, before the whole document is; only the in-process engine tells. */
  readonly onPageRead?: (page: PageModel) => void;
}

/** A PDF to open: a file, or bytes already in memory (named as the file they would be). */
export type PdfInput = File | { readonly name: string; readonly bytes: Uint8Array };

/** Opens the file and detects every page's text with the given box style. */
export async function openPdf(input: PdfInput, style: BoxStyle, options: OpenPdfOptions = {}): Promise<LoadedPdf> {
  const source = input instanceof Blob ? input : input.bytes;
  if (options.password !== undefined) return openFallbackPdf(source, style, options.password, options.onPageRead);
  if (await nativeAvailability()) {
    try {
      const file = input instanceof Blob ? input : new File([input.bytes as Uint8Array<ArrayBuffer>], input.name, { type: 'application/pdf' });
      return await openNativePdf(file, style);
    } catch (error) {
      const text = errorText(error);
      // A locked file stays locked for the other engine too: no fallback, just the alert.
      if (text.includes('PDF_LOCKED')) throw new Error('PDF_LOCKED');
      console.warn('Native PDF engine failed, falling back to pdf.js:', text);
    }
  }
  return openFallbackPdf(source, style, undefined, options.onPageRead);
}
