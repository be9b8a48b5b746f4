import { describe, expect, it } from 'vitest';
import { createInitialState, type StudioState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { nextCycledStyle } from './boxStyleCycle';
import {
  BOX_OPERATION_EFFECTS,
  type BoxOperationName,
  addCustomBox,
  applyStyleToAll,
  approveAllInCategory,
  canRedo,
  canUndo,
  clearAllBoxes,
  dismissAllInCategory,
  pushHistorySnapshot,
  redo,
  removeBox,
  setActiveStyle,
  setCustomColor,
  setHoveredBoxId,
  setSelectedBoxId,
  toggleBoxActive,
  undo,
  updateBoxBBox,
  updateBoxStyle,
} from './boxOperations';

const fixedIds = { now: () => 1700000000000, random: () => 0.5 };

function box(id: string, extra: Partial<RedactionBox> = {}): RedactionBox {
  return {
    id,
    refCode: 'X',
    category: 'financial',
    type: 'credit_card',
    label: 'L',
    valuePreview: 'V',
    bbox: { x: 10, y: 10, w: 10, h: 5 },
    active: true,
    page: 1,
    style: 'blackout',
    ...extra,
  };
}

function stateWith(boxes: RedactionBox[], extra: Partial<StudioState> = {}): StudioState {
  return { ...createInitialState('light'), boxes, ...extra };
}

const burnedTwoBoxes = () =>
  stateWith([box('a'), box('b', { category: 'faces', type: 'face', active: false })], {
    isBurned: true,
    selectedBoxId: 'a',
    hoveredBoxId: 'a',
  });

// One call per operation, on a burned state with two boxes and one undone step to redo.
const calls: Record<BoxOperationName, (s: StudioState) => StudioState> = {
  toggleBoxActive: (s) => toggleBoxActive(s, 'a'),
  removeBox: (s) => removeBox(s, 'a'),
  clearAllBoxes: (s) => clearAllBoxes(s),
  approveAllInCategory: (s) => approveAllInCategory(s, 'faces'),
  dismissAllInCategory: (s) => dismissAllInCategory(s, 'financial'),
  updateBoxBBox: (s) => updateBoxBBox(s, 'a', { x: 1, y: 2, w: 3, h: 4, rotation: 30 }),
  updateBoxStyle: (s) => updateBoxStyle(s, 'a', 'mosaic'),
  applyStyleToAll: (s) => applyStyleToAll(s, 'whiteout'),
  addCustomBox: (s) => addCustomBox(s, 1, { x: 1, y: 1, w: 5, h: 5 }, fixedIds),
  pushHistorySnapshot: (s) => pushHistorySnapshot(s),
  undo: (s) => undo(s),
  redo: (s) => redo(s),
  setSelectedBoxId: (s) => setSelectedBoxId(s, 'b'),
  setHoveredBoxId: (s) => setHoveredBoxId(s, 'b'),
  setActiveStyle: (s) => setActiveStyle(s, 'blur'),
  setCustomColor: (s) => setCustomColor(s, '#112233'),
};

describe('declared effects', () => {
  const withHistory = () => ({
    ...burnedTwoBoxes(),
    undoStack: [[box('old')]],
    redoStack: [[box('undone')]],
  });

  it.each(Object.keys(BOX_OPERATION_EFFECTS) as BoxOperationName[])('%s does what its row declares', (name) => {
    const before = withHistory();
    const after = calls[name](before);
    const effects = BOX_OPERATION_EFFECTS[name];
    const snapshotted = after.undoStack.length === before.undoStack.length + 1 && after.undoStack.at(-1) === before.boxes;
    if (name === 'redo') {
      // Redo appends to the undo stack by moving the current list, which is not a snapshot.
      expect(after.redoStack).toHaveLength(0);
    } else {
      expect(snapshotted).toBe(effects.snapshot !== 'never');
    }
    expect(after.isBurned).toBe(effects.clearsBurned === 'never');
  });

  it.each(['clearAllBoxes', 'undo', 'redo'] as const)('%s on nothing to act on changes nothing', (name) => {
    const before = stateWith([], { isBurned: true });
    expect(calls[name](before)).toBe(before);
  });

  it.each(['toggleBoxActive', 'removeBox', 'updateBoxStyle'] as const)(
    '%s with an unknown id still snapshots and clears isBurned',
    (name) => {
      const before = stateWith([box('z')], { isBurned: true });
      const after = ({
        toggleBoxActive: (s: StudioState) => toggleBoxActive(s, 'nope'),
        removeBox: (s: StudioState) => removeBox(s, 'nope'),
        updateBoxStyle: (s: StudioState) => updateBoxStyle(s, 'nope', 'blur'),
      })[name](before);
      expect(after.undoStack).toEqual([before.boxes]);
      expect(after.isBurned).toBe(false);
      expect(after.boxes).toBe(before.boxes);
    },
  );

  it('plain setters return the same state when the value is unchanged', () => {
    const s = stateWith([box('a')], { selectedBoxId: 'a', hoveredBoxId: null });
    expect(setSelectedBoxId(s, 'a')).toBe(s);
    expect(setHoveredBoxId(s, null)).toBe(s);
    expect(setActiveStyle(s, 'blackout')).toBe(s);
    expect(setCustomColor(s, '#475569')).toBe(s);
  });

  it('never changes a box in place', () => {
    const before = burnedTwoBoxes();
    const frozen = JSON.stringify(before.boxes);
    for (const call of Object.values(calls)) call(before);
    expect(JSON.stringify(before.boxes)).toBe(frozen);
  });
});

describe('box edits', () => {
  it('removeBox clears selection and hover only when they name the removed box', () => {
    const s = stateWith([box('a'), box('b')], { selectedBoxId: 'a', hoveredBoxId: 'b' });
    const removedA = removeBox(s, 'a');
    expect(removedA.boxes.map((b) => b.id)).toEqual(['b']);
    expect(removedA.selectedBoxId).toBeNull();
    expect(removedA.hoveredBoxId).toBe('b');
    const removedB = removeBox(s, 'b');
    expect(removedB.selectedBoxId).toBe('a');
    expect(removedB.hoveredBoxId).toBeNull();
  });

  it('category operations touch only that category on all pages', () => {
    const s = stateWith([
      box('a', { active: false, page: 2 }),
      box('b', { category: 'contact', active: false }),
      box('c', { active: false, page: 5 }),
    ]);
    const approved = approveAllInCategory(s, 'financial');
    expect(approved.boxes.map((b) => b.active)).toEqual([true, false, true]);
    expect(approved.boxes[1]).toBe(s.boxes[1]);
    expect(dismissAllInCategory(approved, 'financial').boxes.map((b) => b.active)).toEqual([false, false, false]);
  });

  it.each([
    ['given colour wins', { customColor: '#000001' }, '#abcdef', '#abcdef'],
    ['box keeps its own colour', { customColor: '#000001' }, undefined, '#000001'],
    ['empty colour counts as none', { customColor: '#000001' }, '', '#000001'],
    ['studio colour where the box has none', {}, undefined, '#475569'],
  ])('updateBoxStyle: %s', (_name, extra, color, expected) => {
    const s = stateWith([box('a', extra)]);
    const out = updateBoxStyle(s, 'a', 'blur', color);
    expect(out.boxes[0].style).toBe('blur');
    expect(out.boxes[0].customColor).toBe(expected);
  });

  it('applyStyleToAll with custom and no colour paints colourless boxes in the studio colour', () => {
    const s = stateWith([box('a'), box('b', { customColor: '#ff0000', active: false })], { customColor: '#123456' });
    const out = applyStyleToAll(s, 'custom');
    expect(out.activeStyle).toBe('custom');
    expect(out.boxes.map((b) => [b.style, b.customColor])).toEqual([
      ['custom', '#123456'],
      ['custom', '#ff0000'],
    ]);
  });

  it('applyStyleToAll with a colour sets the studio colour and every box colour', () => {
    const s = stateWith([box('a', { customColor: '#ff0000' })]);
    const out = applyStyleToAll(s, 'whiteout', '#00ff00');
    expect(out.customColor).toBe('#00ff00');
    expect(out.boxes[0].customColor).toBe('#00ff00');
  });

  it('updateBoxBBox replaces geometry, rotation included, without a history step', () => {
    const s = stateWith([box('a', { bbox: { x: 1, y: 1, w: 1, h: 1, rotation: 45 } })]);
    const out = updateBoxBBox(s, 'a', { x: 5, y: 6, w: 7, h: 8 });
    expect(out.boxes[0].bbox).toEqual({ x: 5, y: 6, w: 7, h: 8 });
    expect(out.undoStack).toHaveLength(0);
  });
});

describe('soften', () => {
  const zone = box('zone', { category: 'custom', type: 'custom' });
  it.each([
    ['a drawn zone', zone, 'soften'],
    ['a card finding', box('card'), 'blackout'],
    ['a face', box('face', { category: 'faces', type: 'face', style: 'blur' }), 'blur'],
    ['a searched phrase', box('found', { category: 'custom', type: 'search' }), 'blackout'],
  ])('updateBoxStyle gives soften to %s only if drawn: it ends as %s', (_, target, style) => {
    const s = stateWith([target]);
    const out = updateBoxStyle(s, target.id, 'soften');
    expect(out.boxes[0].style).toBe(style);
    if (style !== 'soften') expect(out).toBe(s);
  });

  it('is never the studio style: setActiveStyle and applyStyleToAll leave everything as it was', () => {
    const s = stateWith([zone, box('card')]);
    expect(setActiveStyle(s, 'soften')).toBe(s);
    expect(applyStyleToAll(s, 'soften')).toBe(s);
    // So a zone drawn next is never softened by default.
    expect(addCustomBox(setActiveStyle(s, 'soften'), 1, { x: 1, y: 1, w: 5, h: 5 }, fixedIds).boxes[2].style).toBe('blackout');
  });

  it('a softened zone cycles back to blackout and takes any other style', () => {
    const s = updateBoxStyle(stateWith([zone]), 'zone', 'soften');
    expect(nextCycledStyle(s.boxes[0].style)).toBe('blackout');
    expect(updateBoxStyle(s, 'zone', 'mosaic').boxes[0].style).toBe('mosaic');
  });
});

describe('addCustomBox', () => {
  it('builds the zone record, selects it and returns to the select tool', () => {
    const s = stateWith([], { activeTool: 'draw', activeStyle: 'custom', customColor: '#101010' });
    const out = addCustomBox(s, 3, { x: 1, y: 2, w: 12.4, h: 3.5 }, fixedIds);
    expect(out.boxes[0]).toEqual({
      id: 'custom-1700000000000-iiii',
      refCode: 'CZ-01',
      category: 'custom',
      type: 'custom',
      label: 'Custom Redaction #1',
      valuePreview: 'Zone [12% \u00d7 4%]',
      bbox: { x: 1, y: 2, w: 12.4, h: 3.5 },
      active: true,
      page: 3,
      style: 'custom',
      customColor: '#101010',
    });
    expect(out.selectedBoxId).toBe(out.boxes[0].id);
    expect(out.activeTool).toBe('select');
  });

  it('counts search boxes as custom: after three of them the first zone is CZ-04', () => {
    const search = (i: number) => box(`search-1-${i}`, { category: 'custom', type: 'search' });
    const out = addCustomBox(stateWith([search(0), search(1), search(2), box('f')]), 1, { x: 0, y: 0, w: 1, h: 1 }, fixedIds);
    const added = out.boxes.at(-1)!;
    expect(added.refCode).toBe('CZ-04');
    expect(added.label).toBe('Custom Redaction #4');
    expect('customColor' in added).toBe(false);
  });

  it('writes three digits from 100 on', () => {
    const many = Array.from({ length: 99 }, (_, i) => box(`c${i}`, { category: 'custom', type: 'custom' }));
    expect(addCustomBox(stateWith(many), 1, { x: 0, y: 0, w: 1, h: 1 }, fixedIds).boxes.at(-1)!.refCode).toBe('CZ-100');
  });
});

describe('history', () => {
  const edit = (s: StudioState, i: number) => toggleBoxActive(s, `box-${i % 3}`);
  const start = () => stateWith([box('box-0'), box('box-1'), box('box-2')]);

  it('keeps 31 snapshots after 40 edits; 31 undos reach the list before the tenth edit', () => {
    let s = start();
    const listsBefore: (readonly RedactionBox[])[] = [];
    for (let i = 0; i < 40; i += 1) {
      listsBefore.push(s.boxes);
      s = edit(s, i);
    }
    expect(s.undoStack).toHaveLength(31);
    for (let i = 0; i < 31; i += 1) s = undo(s);
    expect(s.boxes).toBe(listsBefore[9]);
    expect(canUndo(s)).toBe(false);
    expect(undo(s)).toBe(s);
  });

  it('undo then redo restores the list; canRedo is false afterwards', () => {
    const edited = toggleBoxActive({ ...start(), selectedBoxId: 'box-1', hoveredBoxId: 'box-2' }, 'box-1');
    const undone = undo(edited);
    expect(undone.boxes).toBe(edited.undoStack[0]);
    expect(undone.selectedBoxId).toBeNull();
    expect(undone.hoveredBoxId).toBe('box-2');
    expect(canRedo(undone)).toBe(true);
    const redone = redo(undone);
    expect(redone.boxes).toBe(edited.boxes);
    expect(canRedo(redone)).toBe(false);
    expect(redone.undoStack).toHaveLength(1);
  });

  it('an edit after undo empties the redo stack', () => {
    const undone = undo(toggleBoxActive(start(), 'box-0'));
    expect(canRedo(toggleBoxActive(undone, 'box-1'))).toBe(false);
  });

  it('redo appends without trimming, so the stack can exceed 31 until the next snapshot', () => {
    let s = start();
    for (let i = 0; i < 35; i += 1) s = edit(s, i);
    s = undo(s);
    s = redo(s);
    expect(s.undoStack).toHaveLength(31);
    s = undo(undo(s));
    s = redo(redo(s));
    expect(s.undoStack).toHaveLength(31);
  });

  it('a drag through many positions is one undo step', () => {
    let s = pushHistorySnapshot(start());
    for (let x = 0; x < 20; x += 1) s = updateBoxBBox(s, 'box-0', { x, y: 0, w: 5, h: 5 });
    expect(s.undoStack).toHaveLength(1);
    expect(undo(s).boxes[0].bbox).toEqual(start().boxes[0].bbox);
  });

  it('clearAllBoxes on an empty list adds no entry and keeps isBurned', () => {
    const s = stateWith([], { isBurned: true });
    expect(clearAllBoxes(s)).toBe(s);
  });
});
