import { describe, expect, it } from 'vitest';
import { addCustomBox, pushHistorySnapshot, undo, updateBoxBBox } from '../workspace/boxOperations';
import { createInitialState, type StudioState } from '../model/studioState';
import { hasUnexportedEdits, markBoxesSaved, markExported } from './unsavedWork';

const loaded = (): StudioState =>
  markBoxesSaved({
    ...createInitialState('light'),
    doc: { type: 'pdf', file: new File([], 'letter.pdf'), name: 'letter.pdf', sizeBytes: 0, totalPages: 1, originalSha256: 'a' },
  });
const drawn = (s: StudioState) => addCustomBox(s, 1, { x: 1, y: 1, w: 10, h: 10 });

describe('unexported edits', () => {
  it.each([
    ['nothing open', () => createInitialState('light'), false],
    ['a document as loaded', loaded, false],
    ['a press that moved nothing', () => pushHistorySnapshot(loaded()), false],
    ['a drawn box', () => drawn(loaded()), true],
    ['an edit undone back to the loaded list', () => undo(drawn(loaded())), false],
    ['an edit exported while the burn is current', () => markExported({ ...drawn(loaded()), isBurned: true }), false],
    ['an edit "exported" from a stale burn', () => markExported({ ...drawn(loaded()), isBurned: false }), true],
  ])('%s: %s', (_name, make, expected) => expect(hasUnexportedEdits(make())).toBe(expected));

  it('an edit after an export counts again', () => {
    const exported = markExported({ ...drawn(loaded()), isBurned: true });
    const box = exported.boxes[0];
    expect(hasUnexportedEdits(updateBoxBBox(exported, box.id, { ...box.bbox, x: 50 }))).toBe(true);
  });
});
