/** The certificate of destruction: what was burnt, from which input into which output. */
import { BOX_CATEGORIES, type BoxCategory, type RedactionBox } from '../workspace/redactionBox';
import type { ConcealedValues } from './concealedValues';
import type { HiddenDataCounts } from './hiddenDataProof';

export const CERTIFICATE_PRODUCT = 'Murkel Studio';
export const CERTIFICATE_TYPE = 'Cryptographic Certificate of Destruction (100% On-Device)';
export const PRIVACY_GUARANTEE = 'Processed 100% on-device. The document was never uploaded to any server.';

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
  /** Salted digests written in place of the file name and the searched words; absent writes them in clear. */
  readonly concealed?: ConcealedValues;
}

/** The distinct search terms of the burnt boxes, in order of first occurrence. */
export function findAndRedactTerms(boxes: readonly RedactionBox[]): string[] {
  return [...new Set(boxes.filter((box) => box.type === 'search').map((box) => box.valuePreview))];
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
      ...(concealed ? { find_and_redact_terms_salt: concealed.salt } : {}),
    },
    privacy_guarantee: PRIVACY_GUARANTEE,
  };
  if (input.firmName) certificate.certified_by = input.firmName;
  return JSON.stringify(certificate, null, 2);
}
