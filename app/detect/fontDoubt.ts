/**
 * Which fonts of a text layer to doubt, and how to sample them. A font drawn by the system's faces
 * from the characters it is said to hold draws those characters; one whose glyphs come from a
 * program inside the file draws whatever that program holds, and the map from its codes to
 * characters (a ToUnicode map, an encoding) may send the drawn digits and letters to other ordinary
 * letters, leaving clean-looking text with no odd character. Such a map lies the same way wherever
 * the font is used, so each such font is read once per document, not each page. Pure.
 */
import type { TextItem } from '../model/textTypes';
import type { TextFont } from '../model/studioState';
import { LAYER_AGREEMENT, MIN_SAMPLE_CHARS, letters, textAgreement } from './layerAgreement';

/** Lines read for each doubted font: enough to meet most of the characters it draws. */
export const FONT_SAMPLE_LINES = 2;
/** A reading that gives fewer than this share of the layer's letters says too little to go by. */
const READ_SHARE = 0.6;

/** The page's items by doubted font (its name), for the fonts drawn from a program the file carries. */
export function doubtedFonts(items: readonly TextItem[], fonts: ReadonlyMap<string, TextFont>): Map<string, TextItem[]> {
  const byFont = new Map<string, TextItem[]>();
  for (const item of items) {
    const font = item.font === undefined ? undefined : fonts.get(item.font);
    if (!font?.drawnFromFile) continue;
    const list = byFont.get(font.name);
    if (list) list.push(item);
    else byFont.set(font.name, [item]);
  }
  return byFont;
}

/**
 * The lines of one font to read: first the one with the most different characters, then each
 * adding the most characters not yet met. A map may lie about only some codes (the digits, say),
 * and those show in the layer as whatever it maps them to, so the lines that meet most of the
 * font's characters are likeliest to meet them.
 */
export function fontSampleItems(items: readonly TextItem[], count = FONT_SAMPLE_LINES): TextItem[] {
  const candidates = items.filter((i) => letters(i.str ?? '').length >= MIN_SAMPLE_CHARS && i.widthPct > 0 && i.heightPct > 0);
  const met = new Set<string>();
  const chosen: TextItem[] = [];
  while (chosen.length < count) {
    let best: TextItem | undefined;
    let bestGain = 0;
    for (const item of candidates) {
      if (chosen.includes(item)) continue;
      const text = letters(item.str);
      const gain = new Set([...text].filter((c) => !met.has(c))).size;
      if (gain > bestGain || (gain === bestGain && best !== undefined && gain > 0 && text.length > letters(best.str).length)) {
        best = item;
        bestGain = gain;
      }
    }
    if (!best) break;
    chosen.push(best);
    for (const c of letters(best.str)) met.add(c);
  }
  return chosen;
}

/**
 * The verdict on one font from its sampled lines and what was read at each: false when a line read
 * in full disagrees with the layer (a map lies about the codes that line draws, wherever they are
 * drawn), true when every line read agrees, null when none could be read in full.
 */
export function fontVerdict(samples: readonly { readonly layer: string; readonly read: string }[]): boolean | null {
  const readable = samples.filter((s) => letters(s.read).length >= Math.max(MIN_SAMPLE_CHARS / 2, letters(s.layer).length * READ_SHARE));
  if (readable.length === 0) return null;
  return readable.every((s) => textAgreement(s.layer, s.read) >= LAYER_AGREEMENT);
}
