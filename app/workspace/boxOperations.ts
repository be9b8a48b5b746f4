/** Every operation on the studio's box list, as pure functions that return the same state when nothing changes. */
import type { StudioState } from '../model/studioState';
import type { BBox, BoxCategory, BoxStyle, RedactionBox } from '../model/redactionBox';
import { pushHistorySnapshot } from './boxHistory';
import { allowsStyle } from './softenRule';
import { type IdSource, randomSuffix, systemIdSource, twoDigits, wholePercent } from './idSource';

export { pushHistorySnapshot, undo, redo, canUndo, canRedo, HISTORY_KEEP } from './boxHistory';

/** When an operation records an undo step and when it marks an earlier burn as stale. */
export type EffectRule = 'always' | 'never' | 'whenListNotEmpty' | 'whenItActs';

export interface OperationEffects {
  readonly snapshot: EffectRule;
  readonly clearsBurned: EffectRule;
}

/**
 * The effects of each operation, declared once. `commit` below applies them, so the table is
 * what the operations do, not a description beside them.
 */
export const BOX_OPERATION_EFFECTS = {
  toggleBoxActive: { snapshot: 'always', clearsBurned: 'always' },
  removeBox: { snapshot: 'always', clearsBurned: 'always' },
  clearAllBoxes: { snapshot: 'whenListNotEmpty', clearsBurned: 'whenListNotEmpty' },
  approveAllInCategory: { snapshot: 'always', clearsBurned: 'always' },
  dismissAllInCategory: { snapshot: 'always', clearsBurned: 'always' },
  updateBoxBBox: { snapshot: 'never', clearsBurned: 'always' },
  updateBoxStyle: { snapshot: 'always', clearsBurned: 'always' },
  applyStyleToAll: { snapshot: 'always', clearsBurned: 'always' },
  addCustomBox: { snapshot: 'always', clearsBurned: 'always' },
  pushHistorySnapshot: { snapshot: 'always', clearsBurned: 'never' },
  // Undo and redo move entries between the stacks instead of snapshotting.
  undo: { snapshot: 'never', clearsBurned: 'whenItActs' },
  redo: { snapshot: 'never', clearsBurned: 'whenItActs' },
  setSelectedBoxId: { snapshot: 'never', clearsBurned: 'never' },
  setHoveredBoxId: { snapshot: 'never', clearsBurned: 'never' },
  setActiveStyle: { snapshot: 'never', clearsBurned: 'never' },
  setCustomColor: { snapshot: 'never', clearsBurned: 'never' },
} as const satisfies Record<string, OperationEffects>;

export type BoxOperationName = keyof typeof BOX_OPERATION_EFFECTS;

function applies(rule: EffectRule, state: StudioState): boolean {
  return rule === 'always' || (rule === 'whenListNotEmpty' && state.boxes.length > 0);
}

/** Takes the declared snapshot, clears the burned flag where declared, then applies the change. */
function commit(
  state: StudioState,
  name: BoxOperationName,
  change: (state: StudioState) => StudioState,
): StudioState {
  const effects: OperationEffects = BOX_OPERATION_EFFECTS[name];
  let next = state;
  if (applies(effects.snapshot, state)) next = pushHistorySnapshot(next);
  if (applies(effects.clearsBurned, state) && next.isBurned) next = { ...next, isBurned: false };
  return change(next);
}

function mapBoxes(
  boxes: readonly RedactionBox[],
  change: (box: RedactionBox) => RedactionBox,
): readonly RedactionBox[] {
  let changed = false;
  const next = boxes.map((box) => {
    const out = change(box);
    if (out !== box) changed = true;
    return out;
  });
  return changed ? next : boxes;
}

function withBoxes(state: StudioState, boxes: readonly RedactionBox[]): StudioState {
  return boxes === state.boxes ? state : { ...state, boxes };
}

/** Flips `active` of the box with that id. */
export function toggleBoxActive(state: StudioState, id: string): StudioState {
  return commit(state, 'toggleBoxActive', (s) =>
    withBoxes(s, mapBoxes(s.boxes, (b) => (b.id === id ? { ...b, active: !b.active } : b))),
  );
}

/** Removes the box with that id and forgets it as selection or hover. */
export function removeBox(state: StudioState, id: string): StudioState {
  return commit(state, 'removeBox', (s) => ({
    ...s,
    boxes: s.boxes.some((b) => b.id === id) ? s.boxes.filter((b) => b.id !== id) : s.boxes,
    selectedBoxId: s.selectedBoxId === id ? null : s.selectedBoxId,
    hoveredBoxId: s.hoveredBoxId === id ? null : s.hoveredBoxId,
  }));
}

/** Empties the list; on an empty list nothing at all happens. */
export function clearAllBoxes(state: StudioState): StudioState {
  if (state.boxes.length === 0) return state;
  return commit(state, 'clearAllBoxes', (s) => ({ ...s, boxes: [], selectedBoxId: null, hoveredBoxId: null }));
}

function setActiveInCategory(
  state: StudioState,
  name: 'approveAllInCategory' | 'dismissAllInCategory',
  category: BoxCategory,
  active: boolean,
): StudioState {
  return commit(state, name, (s) =>
    withBoxes(s, mapBoxes(s.boxes, (b) => (b.category === category && b.active !== active ? { ...b, active } : b))),
  );
}

/** Activates every box of the category, all pages. */
export function approveAllInCategory(state: StudioState, category: BoxCategory): StudioState {
  return setActiveInCategory(state, 'approveAllInCategory', category, true);
}

/** Dismisses every box of the category, all pages. */
export function dismissAllInCategory(state: StudioState, category: BoxCategory): StudioState {
  return setActiveInCategory(state, 'dismissAllInCategory', category, false);
}

/** Replaces a box's geometry, rotation included; gestures snapshot once at their start instead. */
export function updateBoxBBox(state: StudioState, id: string, bbox: BBox): StudioState {
  return commit(state, 'updateBoxBBox', (s) =>
    withBoxes(s, mapBoxes(s.boxes, (b) => (b.id === id ? { ...b, bbox: { ...bbox } } : b))),
  );
}

function pickColor(box: RedactionBox, color: string | undefined, fallback: string): string {
  if (color) return color;
  return box.customColor ?? fallback;
}

/**
 * Sets one box's style; it always keeps a colour for a later switch to "custom". A style the box
 * may not have (soften on a finding) changes nothing.
 */
export function updateBoxStyle(state: StudioState, id: string, style: BoxStyle, color?: string): StudioState {
  const target = state.boxes.find((b) => b.id === id);
  if (target && !allowsStyle(target, style)) return state;
  return commit(state, 'updateBoxStyle', (s) =>
    withBoxes(
      s,
      mapBoxes(s.boxes, (b) =>
        b.id === id ? { ...b, style, customColor: pickColor(b, color, s.customColor) } : b,
      ),
    ),
  );
}

/**
 * Makes the style the studio's and gives it to every box, active or dismissed. Soften is never the
 * studio's style and never goes to findings, so it changes nothing here.
 */
export function applyStyleToAll(state: StudioState, style: BoxStyle, color?: string): StudioState {
  if (style === 'soften') return state;
  const fallback = state.customColor;
  return commit(state, 'applyStyleToAll', (s) => ({
    ...s,
    activeStyle: style,
    customColor: color ? color : s.customColor,
    boxes: s.boxes.map((b) => ({ ...b, style, customColor: pickColor(b, color, fallback) })),
  }));
}

/** Appends a drawn zone, selects it and returns to the select tool. */
export function addCustomBox(
  state: StudioState,
  page: number,
  bbox: BBox,
  ids: IdSource = systemIdSource,
): StudioState {
  return commit(state, 'addCustomBox', (s) => {
    const n = 1 + s.boxes.filter((b) => b.category === 'custom').length;
    const box: RedactionBox = {
      id: `custom-${ids.now()}-${randomSuffix(ids)}`,
      refCode: `CZ-${twoDigits(n)}`,
      category: 'custom',
      type: 'custom',
      label: `Custom Redaction #${n}`,
      valuePreview: `Zone [${wholePercent(bbox.w)}% \u00d7 ${wholePercent(bbox.h)}%]`,
      bbox: { ...bbox },
      active: true,
      page,
      style: s.activeStyle,
      ...(s.activeStyle === 'custom' ? { customColor: s.customColor } : {}),
    };
    return { ...s, boxes: [...s.boxes, box], selectedBoxId: box.id, activeTool: 'select' };
  });
}

export function setSelectedBoxId(state: StudioState, id: string | null): StudioState {
  return state.selectedBoxId === id ? state : { ...state, selectedBoxId: id };
}

export function setHoveredBoxId(state: StudioState, id: string | null): StudioState {
  return state.hoveredBoxId === id ? state : { ...state, hoveredBoxId: id };
}

/** Soften is never the style new boxes and findings are given: asked for, it changes nothing. */
export function setActiveStyle(state: StudioState, style: BoxStyle): StudioState {
  return state.activeStyle === style || style === 'soften' ? state : { ...state, activeStyle: style };
}

export function setCustomColor(state: StudioState, color: string): StudioState {
  return state.customColor === color ? state : { ...state, customColor: color };
}
