/** Small documents and boxes for the review's tests. */
import { createInitialState, type DocumentInfo, type PageModel, type StudioState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import type { TextLayerStatus } from '../model/textTypes';

export function box(id: string, page: number, extra: Partial<RedactionBox> = {}): RedactionBox {
  return {
    id,
    refCode: 'X',
    category: 'financial',
    type: 'credit_card',
    label: 'Credit Card Number',
    valuePreview: 'V',
    bbox: { x: 10, y: 10, w: 10, h: 5 },
    active: true,
    page,
    style: 'blackout',
    ...extra,
  };
}

export function page(pageNumber: number, textLayer?: TextLayerStatus): PageModel {
  return { pageNumber, width: 612, height: 792, detectedBoxes: [], textItems: [], ...(textLayer ? { textLayer } : {}), renderPage: () => Promise.reject(new Error('not drawn')) };
}

export function docState(totalPages: number, extra: Partial<StudioState> = {}): StudioState {
  const doc = { type: 'pdf', name: 'a.pdf', totalPages } as DocumentInfo;
  const pages = Array.from({ length: totalPages }, (_, i) => page(i + 1));
  return { ...createInitialState(), doc, pdfPages: pages, ...extra };
}
