/** What a burn takes and what it leaves in the studio; the burn itself is export/burnRedactions.ts. */
import type { HiddenReport } from './hiddenData';
import type { RedactionBox } from './redactionBox';

export interface BurnOptions {
  /** Printed as `certified_by` in the certificate when not empty. */
  readonly firmName?: string;
  /** Cancels the burn between steps; a cancelled burn leaves the document as it was. */
  readonly signal?: AbortSignal;
}

export interface BurnResult {
  readonly blob: Blob;
  readonly downloadUrl: string;
  readonly filename: string;
  readonly redactedSha256: string;
  readonly originalSha256: string;
  readonly totalBoxesApplied: number;
  readonly durationMs: number;
  readonly certificateJson: string;
  readonly timestamp: string;
  /** What the source hid and the output no longer holds; absent when the source could not be inspected. */
  readonly hiddenData?: HiddenDataProof;
  /** Pages on which nothing was checked automatically when the burn began; absent or empty when every page was. */
  readonly pagesNotChecked?: readonly number[];
  /**
   * The same certificate with the searched words and the original file name in clear, for a user
   * who asks for them; `certificateJson` holds only their salted digests.
   */
  readonly certificateJsonInClear?: string;
  /** `filename` is neutral because the source's name repeats a searched word. */
  readonly neutralName?: boolean;
  /**
   * What a searchable version of a PDF output is checked against: the boxes burnt and the source's
   * text under them. Kept in memory only; absent for photos.
   */
  readonly burnt?: { readonly boxes: readonly RedactionBox[]; readonly values: readonly string[] };
  /** Set on the searchable version of an output: words written in its text layer, and each page's text. */
  readonly textLayer?: { readonly words: number; readonly pageTexts: readonly string[] };
}

/**
 * The proof that a burn left the source's hidden data behind: what the source held, what the output
 * holds, and the difference in words. Made by export/hiddenDataProof.ts.
 */
export interface HiddenDataProof {
  readonly before: HiddenReport;
  readonly after: HiddenReport;
  /** "1 attachment", "3 earlier revisions", "author", …: what the source had and the output has not. */
  readonly removed: readonly string[];
  /** The title a searchable output was given from its file name: an entry of the writer's, not of the source. */
  readonly ownTitle?: string;
}
