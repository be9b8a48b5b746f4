/**
 * Whether closing the document would throw away work the user has not taken out of the studio.
 * The boxes as loaded (detection's own findings) are no work of the user's; an edit after that,
 * up to a successful export of an output that holds it, is.
 */
import type { StudioState } from '../model/studioState';

type WorkInputs = Pick<StudioState, 'doc' | 'boxes' | 'savedBoxes'>;

/** True while the open document has box edits that no delivered output holds. */
export function hasUnexportedEdits(state: WorkInputs): boolean {
  return state.doc !== null && state.savedBoxes !== null && state.boxes !== state.savedBoxes;
}

/**
 * True while closing the document would lose work: edits no delivered output holds, or a burnt
 * output that was never saved or shared ("Burned" is not "saved").
 */
export function hasUnexportedWork(state: WorkInputs & Pick<StudioState, 'sanitizedResult' | 'deliveredResult'>): boolean {
  if (hasUnexportedEdits(state)) return true;
  return state.doc !== null && state.sanitizedResult !== null && state.sanitizedResult !== state.deliveredResult;
}

/** The boxes as they stand are kept: right after a load, and after delivering a current output. */
export function markBoxesSaved(state: StudioState): StudioState {
  return state.savedBoxes === state.boxes ? state : { ...state, savedBoxes: state.boxes };
}

/** After a file or share went out: the edits it holds are safe, if the output is current. */
export function markExported(state: StudioState): StudioState {
  const delivered = state.deliveredResult === state.sanitizedResult ? state : { ...state, deliveredResult: state.sanitizedResult };
  return state.isBurned ? markBoxesSaved(delivered) : delivered;
}
