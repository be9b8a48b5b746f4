/** The native PDF engine, reached through the bridge with pdf_open, pdf_render_page and pdf_close. */
import { invokeNative, toBase64 } from '../bridge';
import { detectPage } from '../detect';
import { textLayerStatus } from '../detect/textLayer';
import type { TextItem } from '../model/textTypes';
import type { BoxStyle } from '../model/redactionBox';
import { checkNativeText, type PageShape } from './pdfTextCheck';
import { rasterFromPngBase64 } from './rasters';
import { RenderCache, renderCacheKey } from './renderCache';
import { fitRenderScale } from './renderScale';
import type { LoadedPdf, PageModel } from '../model/studioState';
import type { Raster } from '../model/raster';

export const NATIVE_ENGINE = 'native';

interface NativePageEntry extends PageShape {
  readonly items?: readonly TextItem[];
}

interface PdfOpenReply {
  readonly docId: unknown;
  readonly numPages: number;
  readonly pages: readonly NativePageEntry[];
  readonly textSupported?: boolean;
}

interface PdfRenderReply {
  readonly data?: unknown;
}

function validOpenReply(reply: unknown): PdfOpenReply {
  const r = reply as Partial<PdfOpenReply> | null | undefined;
  if (!r || !Array.isArray(r.pages) || typeof r.numPages !== 'number') {
    throw new Error('pdf_open gave no page list');
  }
  for (const page of r.pages) {
    if (!page || typeof page.width !== 'number' || typeof page.height !== 'number') {
      throw new Error('pdf_open gave a page without a size');
    }
  }
  return r as PdfOpenReply;
}

/** Opens the file with the native engine; every page's text is detected once, here. */
export async function openNativePdf(file: File, style: BoxStyle): Promise<LoadedPdf> {
  const raw = await invokeNative('pdf_open', { base64Data: await toBase64(file) });
  try {
    return await buildNativePdf(file, style, validOpenReply(raw));
  } catch (error) {
    // The native side holds the document open; a reply we cannot use must still release it.
    const docId = (raw as { docId?: unknown } | null)?.docId;
    if (docId !== undefined) invokeNative('pdf_close', { docId }).catch(() => undefined);
    throw error;
  }
}

async function buildNativePdf(file: File, style: BoxStyle, reply: PdfOpenReply): Promise<LoadedPdf> {
  const docId = reply.docId;
  const cache = new RenderCache();
  let closed = false;

  const texts: readonly (readonly TextItem[])[] =
    reply.textSupported === false
      ? await checkNativeText(file, reply.pages)
      : reply.pages.map((page) => page.items ?? []);

  const render = async (pageIndex: number, entry: PageShape, requested?: number): Promise<Raster> => {
    if (closed) throw new Error('PDF document is closed');
    const scale = fitRenderScale(entry.width, entry.height, requested);
    const key = renderCacheKey(pageIndex, scale);
    let data = cache.get(key);
    if (data === undefined) {
      const rendered = await invokeNative<PdfRenderReply>('pdf_render_page', { docId, pageIndex, scale });
      // Nothing usable is not cached, so a later render asks again.
      if (typeof rendered?.data !== 'string' || rendered.data === '') throw new Error('Could not decode rendered PDF page');
      data = rendered.data;
      cache.set(key, data);
    }
    return rasterFromPngBase64(data);
  };

  const pages: PageModel[] = reply.pages.map((entry, i) => {
    const textItems = texts[i] ?? [];
    const textLayer = textLayerStatus(textItems);
    return {
      pageNumber: i + 1,
      width: entry.width,
      height: entry.height,
      textItems,
      ...(textLayer ? { textLayer } : {}),
      detectedBoxes: detectPage(textItems, { pageNumber: i + 1, width: entry.width, height: entry.height }, style),
      renderPage: (scale?: number) => render(i, entry, scale),
    };
  });

  return {
    numPages: reply.numPages,
    pages,
    engine: NATIVE_ENGINE,
    close: () => {
      if (closed) return;
      closed = true;
      cache.clear();
      // Nobody waits for the close, and a failed close leaves nothing for the page to do.
      invokeNative('pdf_close', { docId }).catch(() => undefined);
    },
  };
}
