/** Closing every PDF the studio opened. */
import type { StudioState } from '../model/studioState';

/** Closes every open PDF (the sanitized one is among them) and forgets them. */
export function closeAllDocuments(state: StudioState): StudioState {
  if (state.openDocuments.length === 0 && state.sanitizedPdf === null) return state;
  for (const doc of state.openDocuments) {
    try {
      doc.close();
    } catch (error) {
      // Closing is best effort: a document that cannot be released is still forgotten.
      console.warn('Closing a PDF failed:', error);
    }
  }
  return { ...state, openDocuments: [], sanitizedPdf: null };
}
