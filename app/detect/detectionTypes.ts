/** Records handed between page detection, the per-item detectors and the id makers. */
import type { WordLocator } from '../model/textTypes';

/** What page detection hands to `detectInTextItem` for one text item. */
export interface DetectionInput {
  /** The item's text, trimmed. */
  readonly str: string;
  /** The item's box after `padBox`. */
  readonly leftPct: number;
  readonly topPct: number;
  readonly widthPct: number;
  readonly heightPct: number;
  /** Page number from 1. */
  readonly page: number;
  /** Position in the page's item list, skipped items counted. */
  readonly index: number;
  /** Present only when the item's word boxes line up with `str`. */
  readonly locate?: WordLocator;
}

/** Time and randomness for generated ids, injectable so tests can fix them. */
export interface IdSource {
  /** Current time in milliseconds since 1970-01-01 UTC. */
  readonly now: () => number;
  /** A number in [0, 1). */
  readonly random: () => number;
}

export const systemIdSource: IdSource = { now: () => Date.now(), random: () => Math.random() };

const ID_ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Four characters from 0-9 and a-z. */
export function randomSuffix(random: () => number): string {
  let out = '';
  for (let i = 0; i < 4; i += 1) {
    const k = Math.min(ID_ALPHABET.length - 1, Math.max(0, Math.floor(random() * ID_ALPHABET.length)));
    out += ID_ALPHABET[k];
  }
  return out;
}

/** Whole milliseconds, whatever the clock hands back. */
export function wholeMillis(now: () => number): number {
  return Math.floor(now());
}
