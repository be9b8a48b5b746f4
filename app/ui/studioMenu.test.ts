import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { createInitialState, type DocumentInfo, type StudioState } from '../model/studioState';
import { runStudioMenuCommand, studioMenuCommandOf, type StudioMenuCommand, type StudioMenuTargets } from './studioMenu';

const doc = { type: 'pdf', name: 'a.pdf', totalPages: 2 } as DocumentInfo;
const box = (id: string, page: number): RedactionBox => ({
  id,
  refCode: 'X',
  category: 'financial',
  type: 'custom',
  label: id,
  valuePreview: id,
  bbox: { x: 1, y: 1, w: 1, h: 1 },
  active: true,
  page,
  style: 'blackout',
});
const open: StudioState = { ...createInitialState(), doc, zoom: 1, currentPage: 1, boxes: [box('a', 1), box('b', 2)], selectedBoxId: 'a' };
const landing = createInitialState();

function targets(found = { find: true, verify: true }) {
  const calls: unknown[][] = [];
  const t: StudioMenuTargets = {
    setZoom: (z) => calls.push(['zoom', z]),
    fitPage: () => calls.push(['fit']),
    burn: () => calls.push(['burn']),
    openExport: () => calls.push(['export']),
    toggleTheme: () => calls.push(['theme']),
    stepFinding: (direction) => calls.push(['step', direction]),
    focusFind: () => (calls.push(['find']), found.find),
    openVerify: () => (calls.push(['verify']), found.verify),
  };
  return { t, calls };
}

describe('the window menu on the studio', () => {
  it.each<[StudioMenuCommand, unknown[][]]>([
    ['zoomIn', [['zoom', 1.15]]],
    ['zoomOut', [['zoom', 0.85]]],
    ['zoomReset', [['fit']]],
    ['nextFinding', [['step', 'next']]],
    ['previousFinding', [['step', 'previous']]],
    ['burn', [['burn']]],
    ['export', [['export']]],
    ['find', [['find']]],
    ['theme', [['theme']]],
    ['verify', [['verify']]],
  ])('%s acts on the open document', (command, expected) => {
    const { t, calls } = targets();
    expect(runStudioMenuCommand(command, open, t)).toBe(true);
    expect(calls).toEqual(expected);
  });

  it('acts on nothing without a document, but the theme and Verify work on the landing screen', () => {
    for (const command of ['zoomIn', 'zoomReset', 'nextFinding', 'burn', 'export', 'find'] as const) {
      const { t, calls } = targets();
      expect(runStudioMenuCommand(command, landing, t)).toBe(false);
      expect(calls).toEqual([]);
    }
    expect(runStudioMenuCommand('theme', landing, targets().t)).toBe(true);
    expect(runStudioMenuCommand('verify', landing, targets().t)).toBe(true);
  });

  it('reads only the names it knows from the event', () => {
    const event = (command: unknown) => new CustomEvent('murkel:menu-command', { detail: { command } });
    expect(studioMenuCommandOf(event('nextFinding'))).toBe('nextFinding');
    // Open, Undo and Redo belong to the window integration.
    expect(studioMenuCommandOf(event('undo'))).toBeNull();
    expect(studioMenuCommandOf(event('toString'))).toBeNull();
    expect(studioMenuCommandOf(new Event('murkel:menu-command'))).toBeNull();
  });
});
