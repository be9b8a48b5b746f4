/**
 * A document's font checks: each font whose map could lie (see detect/fontDoubt.ts) is checked
 * against the ink once, on the first page whose text uses it, and the pages after learn its verdict.
 * Reading starts a reader and draws a page at reading resolution, so a document of honest
 * fonts pays for one check per font, not one per page.
 */
import { doubtedFonts } from '../detect/fontDoubt';
import type { PageModel } from '../model/studioState';
import type { TextItem } from '../model/textTypes';

/** Fonts checked per document, at most: each costs a page drawn at reading resolution and a few lines read. */
export const FONT_CHECKS = 8;
/** Pages on which one font's lines are tried, at most, while none of them could be read to tell. */
export const TRIES_PER_FONT = 3;

/** Checks the given fonts' lines on the page: for each, whether they say what is drawn (null: cannot tell). */
export type CheckFonts = (page: PageModel, byFont: ReadonlyMap<string, readonly TextItem[]>) => Promise<ReadonlyMap<string, boolean | null>>;

/**
 * Gives, for each page asked about, the names of its fonts found untrue. Pages may ask at once: a
 * page waits for the checks of its fonts under way on another page instead of checking them again.
 * A failed check fails the page that ran it; the font may be tried again on a later page.
 */
export function documentFontChecks(check: CheckFonts): (page: PageModel) => Promise<string[]> {
  const verdicts = new Map<string, boolean>();
  const tries = new Map<string, number>();
  const underWay = new Map<string, Promise<void>>();
  return async (page) => {
    const byFont = doubtedFonts(page.textItems, page.textFonts?.() ?? new Map());
    if (byFont.size === 0) return [];
    // Waiting only when a check is under way, so that pages asked about at once see each other's.
    const waits = [...byFont.keys()].flatMap((font) => underWay.get(font) ?? []);
    if (waits.length > 0) await Promise.all(waits);
    const toCheck = new Map(
      [...byFont].filter(([font]) => {
        if (verdicts.has(font)) return false;
        const tried = tries.get(font);
        return tried === undefined ? tries.size < FONT_CHECKS : tried < TRIES_PER_FONT;
      }),
    );
    if (toCheck.size > 0) {
      for (const font of toCheck.keys()) tries.set(font, (tries.get(font) ?? 0) + 1);
      const run = check(page, toCheck).then((found) => {
        for (const [font, verdict] of found) if (verdict !== null) verdicts.set(font, verdict);
      });
      const settled = run.catch(() => undefined);
      for (const font of toCheck.keys()) underWay.set(font, settled);
      try {
        await run;
      } finally {
        for (const font of toCheck.keys()) if (underWay.get(font) === settled) underWay.delete(font);
      }
    }
    return [...byFont.keys()].filter((font) => verdicts.get(font) === false);
  };
}
