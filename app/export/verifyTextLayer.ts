/**
 * Verify's repeat of the burn's check on a searchable output: the certificate names where boxes
 * were burnt, so no word of the file's text may lie inside one. The values under the boxes were
 * checked when the file was made; the certificate holds only their count, since any digest of a
 * value would let its reader try every candidate.
 */
import { type BurntBox, type CheckedPage, textLayerProblems } from './textLayerCheck';

export interface TextLayerClaim {
  readonly boxes: readonly BurntBox[];
  /** Values the burn checked the text against; 0 when the record does not say. */
  readonly valuesChecked: number;
}

export type TextLayerVerdict =
  | { readonly kind: 'clean'; readonly valuesChecked: number }
  | { readonly kind: 'leaks'; readonly problems: readonly string[] }
  | { readonly kind: 'unreadable'; readonly problem: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
/** Far above any document's boxes; keeps a forged certificate from asking for unbounded work. */
const MAX_AREAS = 100_000;

/** The certificate's claim about its text layer; null when it records none; a text when the record is malformed. */
export function readTextLayerClaim(certificate: Record<string, unknown>): TextLayerClaim | null | string {
  const metrics = certificate.redaction_metrics;
  if (!isRecord(metrics) || metrics.text_layer_added === undefined) return null;
  const check = metrics.text_layer_check;
  if (metrics.text_layer_added !== true || !isRecord(check)) return 'the certificate\'s "text_layer_check" is missing';
  const areas = check.burnt_areas;
  if (!Array.isArray(areas) || areas.length > MAX_AREAS) return 'the certificate\'s "text_layer_check" is malformed';
  const boxes: BurntBox[] = [];
  for (const area of areas) {
    if (!isRecord(area) || !finite(area.page) || !finite(area.x) || !finite(area.y) || !finite(area.w) || !finite(area.h) || !finite(area.rotation)) {
      return 'a burnt area of the certificate is malformed';
    }
    boxes.push({ page: area.page, bbox: { x: area.x, y: area.y, w: area.w, h: area.h, rotation: area.rotation } });
  }
  const checked = check.burnt_values_checked;
  return { boxes, valuesChecked: finite(checked) && checked >= 0 ? Math.floor(checked) : 0 };
}

/** Every way in which the extracted pages break the certificate's claim; empty when they keep it. */
export function textLayerLeaks(pages: readonly CheckedPage[], claim: TextLayerClaim): string[] {
  return textLayerProblems(pages, claim.boxes, { compact: [], digits: [] });
}

/** A PDF file's pages as a reader extracts them. */
export type PageExtractor = (file: Blob) => Promise<CheckedPage[]>;

export const extractFilePages: PageExtractor = async (file) => {
  // Loaded only for a certificate that claims a text layer: the PDF engine is not needed otherwise.
  const [{ openPdf }, { extractedPages }] = await Promise.all([import('../intake/openPdf'), import('./searchableText')]);
  const pdf = await openPdf({ name: 'verified.pdf', bytes: new Uint8Array(await file.arrayBuffer()) }, 'blackout');
  try {
    return extractedPages(pdf);
  } finally {
    pdf.close();
  }
};

/** Repeats the burn's check of the text layer on the file. */
export async function verifyTextLayer(file: Blob, claim: TextLayerClaim, extract: PageExtractor = extractFilePages): Promise<TextLayerVerdict> {
  let pages: CheckedPage[];
  try {
    pages = await extract(file);
  } catch (error) {
    return { kind: 'unreadable', problem: `The file's text could not be read (${error instanceof Error ? error.message : String(error)}).` };
  }
  const problems = textLayerLeaks(pages, claim);
  return problems.length === 0 ? { kind: 'clean', valuesChecked: claim.valuesChecked } : { kind: 'leaks', problems };
}
