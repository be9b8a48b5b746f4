/**
 * Whether a page's text layer says what its print shows. An invisible layer that another program
 * read wrongly, or fonts whose codes map the drawn digits to other letters, give text that does
 * not match the ink under it. A few of the layer's longest lines are read from the pixels and
 * compared with what the layer says there. Pure.
 */
import type { TextItem } from '../model/textTypes';

/** Lines with fewer letters and digits than this say too little to compare. */
export const MIN_SAMPLE_CHARS = 8;
/** Below this share of shared letter pairs, a line of the layer and its reading disagree. */
export const LAYER_AGREEMENT = 0.5;

/** The letters and digits of a text, in lower case: what the comparisons look at. */
export const letters = (s: string): string => s.toLowerCase().replace(/[^a-z0-9]/g, '');

/** Characters a working font's map never gives: private use, replacement, control codes. */
const ODD_CHARACTER = /[\u0000-\u0008\u000e-\u001f\ue000-\uf8ff\ufffd]/gu;

/** Whether the layer's text holds enough odd characters to doubt the fonts' maps (one in twenty). */
export function oddCharacters(items: readonly TextItem[]): boolean {
  const text = items.map((i) => i.str ?? '').join('');
  return text.length > 0 && (text.match(ODD_CHARACTER)?.length ?? 0) * 20 >= text.length;
}

/** The layer's lines to check: the `count` with the most letters and digits. */
export function sampleItems(items: readonly TextItem[], count = 2): TextItem[] {
  return items
    .filter((item) => letters(item.str ?? '').length >= MIN_SAMPLE_CHARS && item.widthPct > 0 && item.heightPct > 0)
    .sort((a, b) => letters(b.str).length - letters(a.str).length)
    .slice(0, count);
}

/** Dice's coefficient of the letter pairs of two texts (letters and digits only, any case): 1 alike, 0 nothing shared. */
export function textAgreement(a: string, b: string): number {
  const pairs = (s: string) => {
    const out = new Map<string, number>();
    const t = letters(s);
    for (let i = 0; i + 1 < t.length; i += 1) out.set(t.slice(i, i + 2), (out.get(t.slice(i, i + 2)) ?? 0) + 1);
    return out;
  };
  const pa = pairs(a);
  const pb = pairs(b);
  let na = 0;
  let nb = 0;
  let shared = 0;
  for (const n of pa.values()) na += n;
  for (const [k, n] of pb) {
    nb += n;
    shared += Math.min(n, pa.get(k) ?? 0);
  }
  return na + nb === 0 ? 1 : (2 * shared) / (na + nb);
}

const overlapShare = (a: TextItem, b: TextItem): number => {
  const w = Math.min(a.leftPct + a.widthPct, b.leftPct + b.widthPct) - Math.max(a.leftPct, b.leftPct);
  const h = Math.min(a.topPct + a.heightPct, b.topPct + b.heightPct) - Math.max(a.topPct, b.topPct);
  return w > 0 && h > 0 ? (w * h) / (a.widthPct * a.heightPct) : 0;
};

/**
 * Whether a reading of the whole page contradicts its text layer: the layer's sampled lines
 * against the read lines lying over them. False when it cannot be told.
 */
export function readingDisagrees(layer: readonly TextItem[], read: readonly TextItem[]): boolean {
  const samples = sampleItems(layer).map((item) => ({
    layer: item.str,
    read: read.filter((r) => r.widthPct > 0 && r.heightPct > 0 && overlapShare(item, r) > 0.3).map((r) => r.str).join(' '),
  }));
  return layerVerdict(samples) === false;
}

/**
 * The verdict on a layer from its sampled lines and what was read at each: false when every line
 * that could be read disagrees with the layer, true when one agrees, null when none could be read.
 */
export function layerVerdict(samples: readonly { readonly layer: string; readonly read: string }[]): boolean | null {
  const readable = samples.filter((s) => letters(s.read).length >= MIN_SAMPLE_CHARS / 2);
  if (readable.length === 0) return null;
  return readable.some((s) => textAgreement(s.layer, s.read) >= LAYER_AGREEMENT);
}
