/** The personal pass over several pages at once: what goes to the detection worker and what comes back. */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import type { NameLexicon } from './nameLexicon';
import type { PageGeometry } from './pagePass';
import { detectPersonalData } from './personalPass';
import type { TextItem } from '../model/textTypes';

export interface PersonalPageRequest {
  readonly pages: readonly (PageGeometry & { readonly items: readonly TextItem[] })[];
  readonly style: BoxStyle;
}

/** Each page's personal findings, in the order of the request's pages. */
export function detectPersonalPages(request: PersonalPageRequest, lexicon: NameLexicon): RedactionBox[][] {
  return request.pages.map((page) => detectPersonalData(page.items, page, request.style, lexicon));
}
