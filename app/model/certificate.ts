/**
 * The certificate of destruction: what was burnt, from which input into which output. The burn
 * writes it (export/burnRedactions.ts); export/verifyCertificate.ts checks a file against it.
 */
import { BOX_CATEGORIES, type BoxCategory, type RedactionBox } from './redactionBox';
import type { HiddenCategory } from './hiddenData';

/** Salted digests written in place of the file name and the searched words (made by export/concealedValues.ts). */
export interface ConcealedValues {
  /** 32 lower-case hexadecimal digits, written beside the digests. */
  readonly salt: string;
  readonly originalFilename: string;
  readonly terms: readonly string[];
}

export const CERTIFICATE_PRODUCT = 'Murkel Studio';
export const CERTIFICATE_TYPE = 'Cryptographic Certificate of Destruction (100% On-Device)';
export const PRIVACY_GUARANTEE = 'Processed 100% on-device. The document was never uploaded to any server.';

/** Hidden data by category, counted in the source and in the output: never the values themselves. */
export interface HiddenDataCounts {
  readonly found_in_original: Record<string, number>;
  readonly remaining_in_output: Record<string, number>;
  readonly unreadable_in_original: readonly HiddenCategory[];
}

export interface CertificateInput {
  readonly issuedAt: Date;
  readonly originalFilename: string;
  readonly fileType: 'pdf' | 'image';
  readonly originalSha256: string;
  readonly sanitizedSha256: string;
  readonly totalPages: number;
  /** The boxes burnt, in list order. */
  readonly burnedBoxes: readonly RedactionBox[];
  readonly exifGpsErased: boolean;
  readonly firmName?: string;
  /** Counts of hidden data in the source and in the output; written only when the output was inspected. */
  readonly hiddenData?: HiddenDataCounts;
  /** Pages on which nothing was checked automatically when the burn began, from 1. */
  readonly pagesNotChecked?: readonly number[];
  /** Salted digests written in place of the file name and the searched words; absent writes them in clear. */
  readonly concealed?: ConcealedValues;
}

/** The distinct search terms of the burnt boxes, in order of first occurrence. */
export function findAndRedactTerms(boxes: readonly RedactionBox[]): string[] {
  return [...new Set(boxes.filter((box) => box.type === 'search').map((box) => box.valuePreview))];
}

/** Each burnt box's style, in list order: a reader can tell boxes drawn from a stand-in from softened ones. */
function boxStyles(boxes: readonly RedactionBox[]): { ref_code: string; page: number; style: string }[] {
  return boxes.map((box) => ({ ref_code: box.refCode || box.label, page: box.page, style: box.style }));
}

function breakdown(boxes: readonly RedactionBox[]): Record<BoxCategory, number> {
  const counts = Object.fromEntries(BOX_CATEGORIES.map((category) => [category, 0])) as Record<BoxCategory, number>;
  for (const box of boxes) if (box.category in counts) counts[box.category] += 1;
  return counts;
}

/** The certificate as JSON text, two-space indented, members in their fixed order. */
export function serializeCertificate(input: CertificateInput): string {
  const { concealed } = input;
  const certificate: Record<string, unknown> = {
    product: CERTIFICATE_PRODUCT,
    certificate_type: CERTIFICATE_TYPE,
    version: '1.0',
    issued_at: input.issuedAt.toISOString(),
    document: {
      original_filename: concealed ? concealed.originalFilename : input.originalFilename,
      file_type: input.fileType,
      original_sha256: input.originalSha256,
      sanitized_sha256: input.sanitizedSha256,
      total_pages: input.totalPages,
      ...(concealed ? { original_filename_salt: concealed.salt } : {}),
    },
    redaction_metrics: {
      total_redactions_applied: input.burnedBoxes.length,
      breakdown: breakdown(input.burnedBoxes),
      find_and_redact_terms: concealed ? concealed.terms : findAndRedactTerms(input.burnedBoxes),
      vector_glyph_entropy: 'ZERO_RESIDUAL_VECTORS',
      metadata_scrubbed: true,
      exif_gps_erased: input.exifGpsErased,
      ...(input.hiddenData ? { hidden_data: input.hiddenData } : {}),
      box_styles: boxStyles(input.burnedBoxes),
      // Always written, so an empty list states that every page was checked.
      pages_not_checked: [...(input.pagesNotChecked ?? [])],
      ...(concealed ? { find_and_redact_terms_salt: concealed.salt } : {}),
    },
    privacy_guarantee: PRIVACY_GUARANTEE,
  };
  if (input.firmName) certificate.certified_by = input.firmName;
  return JSON.stringify(certificate, null, 2);
}

/** What the certificate of a searchable output says of its text layer and of the check on it. */
export interface TextLayerRecord {
  readonly method: string;
  readonly words: number;
  /** Where boxes were burnt, so Verify can repeat the check that no word lies inside one. */
  readonly burntAreas: readonly { readonly page: number; readonly x: number; readonly y: number; readonly w: number; readonly h: number; readonly rotation: number }[];
  /**
   * How many values under the boxes the text was checked against. Only the count: a digest of a
   * value, however salted, lets anyone with the certificate try every sort code or account number.
   */
  readonly valuesChecked: number;
}

/**
 * The certificate of the image-only output turned into that of the searchable one: its digest
 * replaced, the text layer's keys appended at the end of the metrics, any signature dropped (the
 * caller signs again). Every other key keeps its value and its place.
 */
export function certificateWithTextLayer(json: string, sanitizedSha256: string, layer: TextLayerRecord): string {
  const { signing_key: _key, signature: _signature, ...certificate } = JSON.parse(json) as Record<string, unknown>;
  const document = certificate.document as Record<string, unknown>;
  const metrics = certificate.redaction_metrics as Record<string, unknown>;
  document.sanitized_sha256 = sanitizedSha256;
  metrics.text_layer_added = true;
  metrics.text_layer_method = layer.method;
  metrics.text_layer_check = {
    result: 'passed',
    words_written: layer.words,
    burnt_areas: layer.burntAreas,
    burnt_values_checked: layer.valuesChecked,
  };
  return JSON.stringify(certificate, null, 2);
}
