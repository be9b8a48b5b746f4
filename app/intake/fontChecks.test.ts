import { describe, expect, it } from 'vitest';
import type { PageModel, TextFont } from '../model/studioState';
import type { TextItem } from '../model/textTypes';
import { FONT_CHECKS, TRIES_PER_FONT, documentFontChecks, type CheckFonts } from './fontChecks';

/** A page whose text uses the named embedded fonts (and a standard one, never doubted). */
function pageWith(pageNumber: number, fonts: readonly string[]): PageModel {
  const items: TextItem[] = [...fonts, 'Helvetica'].map((font) => ({ str: `text in ${font}`, leftPct: 0, topPct: 0, widthPct: 10, heightPct: 2, font: `id-${font}` }));
  const known = new Map<string, TextFont>([...fonts, 'Helvetica'].map((font) => [`id-${font}`, { name: font, drawnFromFile: font !== 'Helvetica' }]));
  return { pageNumber, width: 612, height: 792, detectedBoxes: [], textItems: items, textFonts: () => known, renderPage: () => Promise.reject(new Error('not drawn')) };
}

/** A check that says what `verdicts` says of each font, and notes which page checked which fonts. */
function checking(verdicts: Record<string, boolean | null | 'fails'>) {
  const calls: [number, string[]][] = [];
  const check: CheckFonts = async (page, byFont) => {
    calls.push([page.pageNumber, [...byFont.keys()]]);
    await Promise.resolve();
    if ([...byFont.keys()].some((f) => verdicts[f] === 'fails')) throw new Error('reader gone');
    return new Map([...byFont.keys()].map((f) => [f, verdicts[f] as boolean | null]));
  };
  return { calls, check };
}

describe("a document's font checks", () => {
  it('checks each font once, and later pages learn its verdict', async () => {
    const { calls, check } = checking({ Serif: true, Mono: false });
    const untrue = documentFontChecks(check);
    expect(await untrue(pageWith(1, ['Serif']))).toEqual([]);
    expect(await untrue(pageWith(2, ['Serif', 'Mono']))).toEqual(['Mono']);
    expect(await untrue(pageWith(3, ['Mono']))).toEqual(['Mono']);
    expect(calls).toEqual([[1, ['Serif']], [2, ['Mono']]]);
  });

  it('lets pages asked about at once wait for one check of a font', async () => {
    const { calls, check } = checking({ Serif: false });
    const untrue = documentFontChecks(check);
    const pages = await Promise.all([1, 2, 3].map((n) => untrue(pageWith(n, ['Serif']))));
    expect(pages).toEqual([['Serif'], ['Serif'], ['Serif']]);
    expect(calls).toEqual([[1, ['Serif']]]);
  });

  it('tries a font that could not be told on a few later pages, then gives up', async () => {
    const { calls, check } = checking({ Serif: null });
    const untrue = documentFontChecks(check);
    for (let n = 1; n <= TRIES_PER_FONT + 2; n += 1) expect(await untrue(pageWith(n, ['Serif']))).toEqual([]);
    expect(calls.length).toBe(TRIES_PER_FONT);
  });

  it('fails the page whose check fails, and tries again on the next', async () => {
    const verdicts: Record<string, boolean | 'fails'> = { Serif: 'fails' };
    const { calls, check } = checking(verdicts);
    const untrue = documentFontChecks(check);
    await expect(untrue(pageWith(1, ['Serif']))).rejects.toThrow('reader gone');
    verdicts.Serif = false;
    expect(await untrue(pageWith(2, ['Serif']))).toEqual(['Serif']);
    expect(calls.length).toBe(2);
  });

  it('checks a bounded number of fonts per document, and none on pages of standard fonts', async () => {
    const names = Array.from({ length: FONT_CHECKS + 3 }, (_, i) => `Font${i}`);
    const { calls, check } = checking(Object.fromEntries(names.map((n) => [n, true])));
    const untrue = documentFontChecks(check);
    await untrue(pageWith(1, []));
    expect(calls).toEqual([]);
    for (const [i, name] of names.entries()) await untrue(pageWith(i + 2, [name]));
    expect(calls.length).toBe(FONT_CHECKS);
  });
});
