/**
 * Names and addresses looked for while the open still runs: pages go to the detection worker in
 * runs as the open reads them, so the pass after the open finds most of its answers waiting. An
 * answer is used only for the very items and style it was asked with; any other page is asked
 * again, so what the pass adds is what it would have found without looking ahead.
 */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import type { PageModel } from '../model/studioState';
import type { TextItem } from '../model/textTypes';
import type { PersonalPageRequest } from '../detect/personalPages';

/** Pages per request, as the pass after the open asks for them. */
const PAGES_PER_REQUEST = 16;

export interface PersonalAhead {
  /** Hands over a page as the open has read it. */
  readonly add: (page: PageModel) => void;
  /** Sends the pages still held back: the open has ended. */
  readonly flush: () => void;
  /**
   * The findings on these pages where every one was asked for with these very items and this
   * style; null where any was not, or where an answer failed.
   */
  readonly take: (pages: readonly PageModel[], style: BoxStyle) => Promise<RedactionBox[][] | null>;
}

interface Asked {
  readonly items: readonly TextItem[];
  readonly found: Promise<RedactionBox[] | null>;
}

/** Looks ahead with `finder`, which must run off the page's thread: the open is still using it. */
export function lookAhead(finder: (request: PersonalPageRequest) => Promise<RedactionBox[][]>, style: BoxStyle): PersonalAhead {
  const asked = new Map<number, Asked>();
  let held: PageModel[] = [];

  const send = () => {
    if (held.length === 0) return;
    const pages = held;
    held = [];
    // A failed answer is no answer: the pass asks again and meets the failure itself.
    const answer = finder({
      pages: pages.map((p) => ({ pageNumber: p.pageNumber, width: p.width, height: p.height, items: p.textItems })),
      style,
    }).catch(() => null);
    pages.forEach((p, i) => asked.set(p.pageNumber, { items: p.textItems, found: answer.then((found) => found?.[i] ?? null) }));
  };

  return {
    add: (page) => {
      held.push(page);
      if (held.length >= PAGES_PER_REQUEST) send();
    },
    flush: send,
    take: async (pages, wanted) => {
      if (wanted !== style) return null;
      const entries = pages.map((p) => asked.get(p.pageNumber));
      if (entries.some((e, i) => e === undefined || e.items !== pages[i].textItems)) return null;
      const found = await Promise.all(entries.map((e) => e!.found));
      return found.every((f): f is RedactionBox[] => f !== null) ? found : null;
    },
  };
}
