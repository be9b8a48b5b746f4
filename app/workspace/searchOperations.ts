/**
 * Find and redact on the studio: searching the source PDF's text and adding boxes for the matches.
 * Kept beside the box history, since a redaction is one undo step; the search is detect/search.ts.
 */
import {
  addSearchBoxes as appendSearchBoxes,
  searchAsRead,
  searchText as searchPages,
  type ReaderMatch,
  type ReaderSearchOptions,
  type SearchMatch,
} from '../detect';
import { pushHistorySnapshot } from './boxOperations';
import type { StudioStore } from '../intake/store';
import type { StudioState } from '../model/studioState';

/** Matches of the phrase in the PDF opened from the user's file; none for a photo. Changes nothing. */
export function searchText(state: StudioState, phrase: string): SearchMatch[] {
  if (!state.sourcePdf) return [];
  return searchPages(state.sourcePdf.pages, phrase);
}

/** Matches of the phrase as a reader sees the source PDF's pages; none for a photo. Changes nothing. */
export function searchTextAsRead(state: StudioState, phrase: string, options: ReaderSearchOptions = {}): ReaderMatch[] {
  if (!state.sourcePdf) return [];
  return searchAsRead(state.sourcePdf.pages, phrase, options);
}

/** Appends a box per fresh match, as one undo step; with nothing fresh the state is returned as it was. */
export function addSearchBoxes(
  state: StudioState,
  matches: readonly SearchMatch[],
  phrase: string,
  now: () => number = Date.now,
): StudioState {
  const { boxes, added } = appendSearchBoxes(state.boxes, matches, phrase, now);
  if (added === 0) return state;
  return { ...pushHistorySnapshot(state), boxes, isBurned: false };
}

/** Runs `addSearchBoxes` on the store and gives the number of boxes it added. */
export function redactAllMatches(store: StudioStore, matches: readonly SearchMatch[], phrase: string): number {
  const before = store.getState().boxes.length;
  store.setState((state) => addSearchBoxes(state, matches, phrase));
  return store.getState().boxes.length - before;
}
