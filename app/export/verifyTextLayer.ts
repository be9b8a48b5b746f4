/**
 * Verify's repeat of the burn's check on a searchable output: the certificate names where boxes
 * were burnt and holds salted digests of the burnt values' forms, so the file's text can be tested
 * for them without the certificate ever holding a value.
 */
import { PDFDict, PDFDocument, PDFHexString, PDFName, PDFString } from 'pdf-lib';
import { fallbackSha256 } from '../intake/fingerprint';
import type { ConcealedValueForm } from '../model/certificate';
import { type CheckedPage, type BurntBox, compactText, joinedDigits, textLayerProblems } from './textLayerCheck';

export interface TextLayerClaim {
  readonly boxes: readonly BurntBox[];
  readonly salt: string;
  readonly forms: readonly ConcealedValueForm[];
}

export type TextLayerVerdict =
  | { readonly kind: 'clean' }
  | { readonly kind: 'leaks'; readonly problems: readonly string[] }
  | { readonly kind: 'unreadable'; readonly problem: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const HEX = /^[0-9a-f]+$/;
/** Far above any page of text a value could be; keeps a forged certificate from asking for unbounded work. */
const MAX_FORMS = 10_000;

/** The certificate's claim about its text layer; null when it records none; a text when the record is malformed. */
export function readTextLayerClaim(certificate: Record<string, unknown>): TextLayerClaim | null | string {
  const metrics = certificate.redaction_metrics;
  if (!isRecord(metrics) || metrics.text_layer_added === undefined) return null;
  const check = metrics.text_layer_check;
  if (metrics.text_layer_added !== true || !isRecord(check)) return 'the certificate\'s "text_layer_check" is missing';
  const { burnt_areas: areas, value_salt: salt, burnt_value_forms: forms } = check;
  if (!Array.isArray(areas) || !Array.isArray(forms) || typeof salt !== 'string' || !HEX.test(salt) || forms.length > MAX_FORMS) {
    return 'the certificate\'s "text_layer_check" is malformed';
  }
  const boxes: BurntBox[] = [];
  for (const area of areas) {
    if (!isRecord(area) || !finite(area.page) || !finite(area.x) || !finite(area.y) || !finite(area.w) || !finite(area.h) || !finite(area.rotation)) {
      return 'a burnt area of the certificate is malformed';
    }
    boxes.push({ page: area.page, bbox: { x: area.x, y: area.y, w: area.w, h: area.h, rotation: area.rotation } });
  }
  const read: ConcealedValueForm[] = [];
  for (const form of forms) {
    if (!isRecord(form) || (form.form !== 'compact' && form.form !== 'digits') || !finite(form.length) || form.length < 1 || typeof form.digest !== 'string') {
      return 'a burnt value form of the certificate is malformed';
    }
    read.push({ form: form.form, length: form.length, digest: form.digest });
  }
  return { boxes, salt, forms: read };
}

/** Every substring of the given length in the text, hashed with the salt, tested against the digests. */
function holdsDigest(text: string, length: number, salt: string, digests: ReadonlySet<string>): boolean {
  const encoder = new TextEncoder();
  for (let i = 0; i + length <= text.length; i++) {
    if (digests.has(fallbackSha256(encoder.encode(salt + text.slice(i, i + length))))) return true;
  }
  return false;
}

/** The digit runs of the text, with the separators inside each run dropped. */
function digitRuns(text: string): string[] {
  return joinedDigits(text).match(/\d+/g) ?? [];
}

/** Digests of the claim's forms of one kind, by length. */
function formsByLength(claim: TextLayerClaim, kind: ConcealedValueForm['form']): Map<number, Set<string>> {
  const lengths = new Map<number, Set<string>>();
  for (const form of claim.forms.filter((f) => f.form === kind)) {
    const set = lengths.get(form.length) ?? new Set<string>();
    set.add(form.digest);
    lengths.set(form.length, set);
  }
  return lengths;
}

/** Whether the text holds a burnt value in either of its forms, tested by their salted digests. */
function holdsBurntValue(text: string, claim: TextLayerClaim): boolean {
  const compact = compactText(text);
  const runs = digitRuns(text);
  return (
    [...formsByLength(claim, 'compact')].some(([length, digests]) => holdsDigest(compact, length, claim.salt, digests)) ||
    [...formsByLength(claim, 'digits')].some(([length, digests]) => runs.some((run) => holdsDigest(run, length, claim.salt, digests)))
  );
}

/** What a file gives a reader: each page's text and places, and the alternative texts of its tagged figures. */
export interface ExtractedFile {
  readonly pages: readonly CheckedPage[];
  readonly altTexts: readonly string[];
}

/** Every way in which the extracted file breaks the certificate's claim; empty when it keeps it. */
export function textLayerLeaks(file: ExtractedFile, claim: TextLayerClaim): string[] {
  const problems = textLayerProblems(file.pages, claim.boxes, { compact: [], digits: [] });
  file.pages.forEach((page, i) => {
    if (holdsBurntValue(page.text, claim)) problems.push(`page ${i + 1} holds a burnt value in its text`);
  });
  file.altTexts.forEach((text, i) => {
    if (holdsBurntValue(text, claim)) problems.push(`the alternative text of figure ${i + 1} holds a burnt value`);
  });
  return problems;
}

/** The alternative texts of every structure element of the file, in object order. */
async function altTexts(bytes: Uint8Array): Promise<string[]> {
  const doc = await PDFDocument.load(bytes, { updateMetadata: false });
  const texts: string[] = [];
  for (const [, object] of doc.context.enumerateIndirectObjects()) {
    if (!(object instanceof PDFDict)) continue;
    const alt = object.lookup(PDFName.of('Alt'));
    if (alt instanceof PDFString || alt instanceof PDFHexString) texts.push(alt.decodeText());
  }
  return texts;
}

/** A PDF file as a reader extracts it. */
export type PageExtractor = (file: Blob) => Promise<ExtractedFile>;

export const extractFilePages: PageExtractor = async (file) => {
  // Loaded only for a certificate that claims a text layer: the PDF engine is not needed otherwise.
  const [{ openPdf }, { extractedPages }] = await Promise.all([import('../intake/openPdf'), import('./searchableText')]);
  const bytes = new Uint8Array(await file.arrayBuffer());
  const pdf = await openPdf({ name: 'verified.pdf', bytes: bytes.slice() }, 'blackout');
  try {
    return { pages: extractedPages(pdf), altTexts: await altTexts(bytes) };
  } finally {
    pdf.close();
  }
};

/** Repeats the burn's check of the text layer on the file. */
export async function verifyTextLayer(file: Blob, claim: TextLayerClaim, extract: PageExtractor = extractFilePages): Promise<TextLayerVerdict> {
  let extracted: ExtractedFile;
  try {
    extracted = await extract(file);
  } catch (error) {
    return { kind: 'unreadable', problem: `The file's text could not be read (${error instanceof Error ? error.message : String(error)}).` };
  }
  const problems = textLayerLeaks(extracted, claim);
  return problems.length === 0 ? { kind: 'clean' } : { kind: 'leaks', problems };
}
