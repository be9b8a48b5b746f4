/** One value found in a stretch of text by the page pass's finders. */
import type { FindingKind } from './findingKinds';

export interface ValueMatch {
  readonly kind: FindingKind;
  /** The range of the text the box covers. */
  readonly start: number;
  readonly end: number;
  readonly preview: string;
}
