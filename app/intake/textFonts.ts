/** What the fallback PDF engine tells of the fonts that draw a page's text. */
import type { TextItem } from '../model/textTypes';
import type { TextFont } from '../model/studioState';

/** What is needed of the engine's font objects (pdf.js hands them over once a page is drawn). */
export interface EngineFontLike {
  readonly name?: unknown;
  /** Set where the file carries no program for the font, or it could not be used: a face of the system's draws it. */
  readonly missingFile?: unknown;
  readonly isType3Font?: unknown;
}

/** What is needed of the engine's store of document-wide objects. */
export interface FontStoreLike {
  has(name: string): boolean;
  get(name: string): unknown;
}

/** A subset's six capitals and plus sign, which differ from page to page for one font. */
const SUBSET_TAG = /^[A-Z]{6}\+/;

/** The font as the reading checks see it; a font drawn by the system's faces from its characters cannot draw others. */
export function textFontOf(font: EngineFontLike, fallbackName: string): TextFont {
  const name = typeof font.name === 'string' && font.name.length > 0 ? font.name.replace(SUBSET_TAG, '') : fallbackName;
  return { name, drawnFromFile: font.isType3Font === true || font.missingFile === false };
}

/** The fonts the items name that the engine has handed over; the others are left out. */
export function fontsOfText(items: readonly TextItem[], store: FontStoreLike): ReadonlyMap<string, TextFont> {
  const fonts = new Map<string, TextFont>();
  for (const item of items) {
    const id = item.font;
    if (!id || fonts.has(id)) continue;
    try {
      if (!store.has(id)) continue;
      const font = store.get(id);
      if (font && typeof font === 'object') fonts.set(id, textFontOf(font as EngineFontLike, id));
    } catch {
      // A font the engine could not hand over is not known, and so not doubted.
    }
  }
  return fonts;
}
