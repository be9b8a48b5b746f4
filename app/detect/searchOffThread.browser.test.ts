import { describe, expect, it, vi } from 'vitest';
import type { TextItem } from '../model/textTypes';
import { searchAsRead, type ReadablePage } from './readerSearch';
import { OFF_THREAD_CHARS, searchPagesAsRead, textLength } from './searchOffThread';

/** A long statement: every page a column of lines, the surname written with a ligature on some. */
function longDocument(pageCount: number): ReadablePage[] {
  return Array.from({ length: pageCount }, (_, p) => {
    const items: TextItem[] = Array.from({ length: 40 }, (_, l) => ({
      str: l === 7 && p % 3 === 0 ? 'Account holder: Ms J. Whit\ufb01eld, 14 Mill Lane' : `Line ${l} of page ${p + 1}: transfer reference 000${l}${p} settled in full`,
      leftPct: 10,
      topPct: 5 + l * 2,
      widthPct: 70,
      heightPct: 1.5,
    }));
    return { pageNumber: p + 1, width: 595, height: 842, textItems: items };
  });
}

describe('search off the page thread', () => {
  it('gives a long document the same matches from the worker as on the page, and keeps the text there between searches', async () => {
    const warn = vi.spyOn(console, 'warn');
    const pages = longDocument(30);
    expect(textLength(pages)).toBeGreaterThan(OFF_THREAD_CHARS);
    const here = searchAsRead(pages, 'Whitfield');
    expect(here.map((m) => m.page)).toEqual([1, 4, 7, 10, 13, 16, 19, 22, 25, 28]);
    expect(await searchPagesAsRead(pages, 'Whitfield')).toEqual(here);
    // A second search, and one with options, against the text the worker already holds.
    expect(await searchPagesAsRead(pages, 'mill lane', { wholeWord: true })).toEqual(searchAsRead(pages, 'mill lane', { wholeWord: true }));
    // Another document replaces the first there.
    const other = longDocument(31);
    expect((await searchPagesAsRead(other, 'Whitfield')).length).toBe(11);
    expect(warn).not.toHaveBeenCalled();
    warn.mockRestore();
  });
});
