/** Undo and redo over whole box lists: snapshots share unchanged boxes because boxes are values. */
import type { StudioState } from '../model/studioState';

/** Entries kept before the new one is appended, so the stack holds at most 31. */
export const HISTORY_KEEP = 30;

/** Records the current list as an undo step and forgets everything that could be redone. */
export function pushHistorySnapshot(state: StudioState): StudioState {
  const kept = state.undoStack.length > HISTORY_KEEP ? state.undoStack.slice(-HISTORY_KEEP) : state.undoStack;
  return { ...state, undoStack: [...kept, state.boxes], redoStack: [] };
}

/** Brings back the list before the last edit; nothing happens without history. */
export function undo(state: StudioState): StudioState {
  if (state.undoStack.length === 0) return state;
  const previous = state.undoStack[state.undoStack.length - 1];
  return {
    ...state,
    boxes: previous,
    undoStack: state.undoStack.slice(0, -1),
    redoStack: [state.boxes, ...state.redoStack],
    selectedBoxId: null,
    isBurned: false,
  };
}

/** Reapplies the most recently undone list; the undo stack grows without trimming here. */
export function redo(state: StudioState): StudioState {
  if (state.redoStack.length === 0) return state;
  const [next, ...rest] = state.redoStack;
  return {
    ...state,
    boxes: next,
    undoStack: [...state.undoStack, state.boxes],
    redoStack: rest,
    selectedBoxId: null,
    isBurned: false,
  };
}

export function canUndo(state: StudioState): boolean {
  return state.undoStack.length > 0;
}

export function canRedo(state: StudioState): boolean {
  return state.redoStack.length > 0;
}
