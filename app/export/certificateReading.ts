/** Reading a certificate of destruction: its facts, or every way in which it is not one, within limits on size and depth. */

export interface CertificateFacts {
  readonly sanitizedSha256: string;
  readonly issuedAt: string;
  readonly totalPages: number;
  readonly boxesBurnt: number;
  readonly originalFilename: string;
  /** The firm named in `certified_by`; empty when there is none. */
  readonly firm: string;
}

export type CertificateReading = { readonly ok: true; readonly facts: CertificateFacts } | { readonly ok: false; readonly problem: string };

const DIGEST = /^[0-9a-f]{64}$/;
const ISO_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z$/;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isCount(value: unknown, least: number): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= least;
}

/** Far above any certificate the studio writes (a few kilobytes), far below what would stall the window. */
export const MAX_CERTIFICATE_BYTES = 1 << 20;
/** The studio's certificates nest four levels deep. */
export const MAX_CERTIFICATE_DEPTH = 16;

/**
 * The deepest nesting of objects and lists in the text, counted in one pass without parsing, and
 * given up on past the limit: a text nested millions of levels deep must not reach the parser.
 */
export function nestingDepth(text: string, limit = MAX_CERTIFICATE_DEPTH): number {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i++; // a backslash escapes the next character
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) {
      inString = true;
    } else if (c === 0x7b || c === 0x5b) {
      depth++;
      if (depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c === 0x7d || c === 0x5d) {
      depth--;
    }
  }
  return deepest;
}

export const TOO_LARGE: CertificateReading = {
  ok: false,
  problem: `The certificate is too large to be one the studio wrote (more than ${MAX_CERTIFICATE_BYTES} bytes).`,
};

/** The facts of a certificate's JSON text, or every way in which it is not a certificate. */
export function readCertificate(text: string): CertificateReading {
  if (text.length > MAX_CERTIFICATE_BYTES) return TOO_LARGE;
  if (nestingDepth(text) > MAX_CERTIFICATE_DEPTH) {
    return { ok: false, problem: `The certificate is nested deeper than ${MAX_CERTIFICATE_DEPTH} levels, unlike any the studio writes.` };
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    return { ok: false, problem: `The certificate is not valid JSON (${error instanceof Error ? error.message : String(error)}).` };
  }
  if (!isRecord(parsed)) return { ok: false, problem: 'The certificate is not a JSON object.' };
  const problems: string[] = [];
  const document = parsed.document;
  const metrics = parsed.redaction_metrics;
  if (!isRecord(document)) problems.push('it has no "document" section');
  if (!isRecord(metrics)) problems.push('it has no "redaction_metrics" section');
  const digest = isRecord(document) ? document.sanitized_sha256 : undefined;
  if (isRecord(document) && (typeof digest !== 'string' || !DIGEST.test(digest))) {
    problems.push('"document.sanitized_sha256" is not a SHA-256 digest of 64 lower-case hexadecimal digits');
  }
  if (isRecord(document) && !isCount(document.total_pages, 1)) problems.push('"document.total_pages" is not a page count');
  if (isRecord(metrics) && !isCount(metrics.total_redactions_applied, 0)) {
    problems.push('"redaction_metrics.total_redactions_applied" is not a count');
  }
  const issued = parsed.issued_at;
  if (typeof issued !== 'string' || !ISO_TIME.test(issued) || Number.isNaN(Date.parse(issued))) {
    problems.push('"issued_at" is not a time in UTC');
  }
  if (parsed.certified_by !== undefined && typeof parsed.certified_by !== 'string') problems.push('"certified_by" is not text');
  if (problems.length > 0 || !isRecord(document) || !isRecord(metrics)) {
    return { ok: false, problem: `The certificate is malformed: ${problems.join('; ')}.` };
  }
  return {
    ok: true,
    facts: {
      sanitizedSha256: digest as string,
      issuedAt: issued as string,
      totalPages: document.total_pages as number,
      boxesBurnt: metrics.total_redactions_applied as number,
      // A salted digest in place of the name says nothing to show.
      originalFilename: typeof document.original_filename === 'string' && document.original_filename_salt === undefined ? document.original_filename : '',
      firm: typeof parsed.certified_by === 'string' ? parsed.certified_by : '',
    },
  };
}

/** A certificate's reading, and its members where it reads as one (for the signature check). */
export interface ParsedCertificate {
  readonly reading: CertificateReading;
  readonly members?: Record<string, unknown>;
}

/** Reads a certificate's text and keeps what it parsed to. */
export function parseCertificate(text: string): ParsedCertificate {
  const reading = readCertificate(text);
  // Bounded by the checks of the reading: parsing again costs no more than the first time.
  return reading.ok ? { reading, members: JSON.parse(text) as Record<string, unknown> } : { reading };
}
