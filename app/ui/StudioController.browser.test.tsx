import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { StudioStore } from '../intake/store';
import type { DocumentInfo } from '../model/studioState';
import type { BurnResult } from '../model/burnTypes';
import { resetStudio, toggleStripExifGps } from '../intake/studioOperations';
import { StudioController } from './StudioController';
import { THEME_KEY, type PreferenceStorage } from './preferences';
import type { StudioServices } from './studioCommands';
import type { SearchMatch } from './studioServices';
import { button, cleanup, click, render, settle } from './renderForTest';

afterEach(cleanup);

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  const storage: PreferenceStorage = {
    getItem: (k) => data.get(k) ?? null,
    setItem: (k, v) => void data.set(k, v),
    removeItem: (k) => void data.delete(k),
  };
  return { data, storage };
}

const docOf = (type: 'pdf' | 'image', totalPages: number): DocumentInfo => ({
  type,
  file: new File(['x'], type === 'pdf' ? 'a.pdf' : 'a.jpg'),
  name: type === 'pdf' ? 'a.pdf' : 'a.jpg',
  sizeBytes: 10,
  totalPages,
  originalSha256: 'a'.repeat(64),
});

const result: BurnResult = {
  blob: new Blob(['x'], { type: 'application/pdf' }),
  downloadUrl: 'blob:x',
  filename: 'sanitized_a.pdf',
  redactedSha256: 'b'.repeat(64),
  originalSha256: 'a'.repeat(64),
  totalBoxesApplied: 0,
  durationMs: 3,
  certificateJson: '{}',
  timestamp: '',
};

function services(doc: DocumentInfo, burnSucceeds: boolean) {
  const burn = vi.fn(async (store: StudioStore) => {
    if (!burnSucceeds) return null;
    store.setState((s) => ({ ...s, isBurned: true, sanitizedResult: result }));
    return result;
  });
  const s: StudioServices<SearchMatch> = {
    loadFile: async (store) => store.setState((st) => ({ ...st, doc, currentPage: 1 })),
    burn,
    searchText: () => [],
    addSearchBoxes: () => 0,
    resetStudio,
    toggleStripExifGps,
    storage: null,
    windowWidth: () => 1280,
  };
  return { services: s, burn };
}

async function openDocument(container: HTMLElement) {
  click(button(container, 'Try Sample Document'));
  await vi.waitFor(() => expect(container.querySelector('#workspace')).not.toBeNull());
}

describe('StudioController', () => {
  it('stores the light theme at a first start and each theme change after it', () => {
    const { data, storage } = memoryStorage({ [THEME_KEY]: 'Dark' });
    const { services: s } = services(docOf('pdf', 1), true);
    const view = render(<StudioController storage={storage} services={s} />);
    expect(data.get(THEME_KEY)).toBe('light');
    click(button(view.container, 'Switch to Dark Mode'));
    expect(data.get(THEME_KEY)).toBe('dark');
    expect(view.container.querySelector('#studio')!.getAttribute('data-theme')).toBe('dark');
  });

  it('opens a file dropped on the workspace in place of the document, never letting the window navigate to it', async () => {
    const { services: s } = services(docOf('pdf', 3), true);
    const load = vi.spyOn(s, 'loadFile');
    const view = render(<StudioController storage={null} services={s} />);
    await openDocument(view.container);
    load.mockClear();
    const transfer = new DataTransfer();
    transfer.items.add(new File(['x'], 'other.pdf', { type: 'application/pdf' }));
    for (const type of ['dragover', 'drop']) {
      const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer });
      view.container.querySelector('#workspace')!.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
    }
    await settle();
    expect(load.mock.calls.map(([, file]) => file.name)).toEqual(['other.pdf']);
  });

  it('pages a three-page document with the navigator, whose ends are disabled', async () => {
    const { services: s } = services(docOf('pdf', 3), true);
    const view = render(<StudioController storage={null} services={s} />);
    await openDocument(view.container);
    const prev = () => view.container.querySelector<HTMLButtonElement>('#page-prev')!;
    const next = () => view.container.querySelector<HTMLButtonElement>('#page-next')!;
    const shown = () => view.container.querySelector('#page-indicator')!.textContent;
    expect([prev().disabled, next().disabled, shown()]).toEqual([true, false, '1 / 3']);
    click(next());
    click(next());
    expect([prev().disabled, next().disabled, shown()]).toEqual([false, true, '3 / 3']);
    expect(view.container.querySelector('#metadata-banner')).toBeNull();
  });

  it('shows no navigator for one page, and the banner for a photo', async () => {
    const { services: s } = services(docOf('image', 1), true);
    const view = render(<StudioController storage={null} services={s} />);
    await openDocument(view.container);
    expect(view.container.querySelector('#page-nav')).toBeNull();
    const purge = view.container.querySelector<HTMLInputElement>('#metadata-purge')!;
    expect(view.container.querySelector('#metadata-banner')!.textContent).toContain('Purge');
    act(() => purge.click());
    expect(view.container.querySelector('#metadata-banner')!.textContent).toContain('Keep');
  });

  it('opens the export dialog only once a burn has given a result, and burns only when not burned', async () => {
    const failing = services(docOf('pdf', 1), false);
    const view = render(<StudioController storage={null} services={failing.services} />);
    await openDocument(view.container);
    const exportButton = () => [...view.container.querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Export')!;
    click(exportButton());
    await settle();
    expect(failing.burn).toHaveBeenCalledTimes(1);
    expect(document.querySelector('#export-dialog')).toBeNull();

    const working = services(docOf('pdf', 1), true);
    const second = render(<StudioController storage={null} services={working.services} />);
    await openDocument(second.container);
    const exportTwo = [...second.container.querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Export')!;
    click(exportTwo);
    await settle();
    expect(second.container.querySelector('#export-dialog')).not.toBeNull();
    click(button(second.container, 'Close'));
    click(exportTwo);
    await settle();
    expect(working.burn).toHaveBeenCalledTimes(1);
    click(button(second.container, 'Sanitize Another'));
    await settle();
    // The output was never saved: leaving it asks first.
    expect(second.container.querySelector('#discard-export-first')).not.toBeNull();
    click(button(second.container, 'Discard'));
    await settle();
    expect(second.container.querySelector('#landing-screen')).not.toBeNull();
    expect(second.container.querySelector('#export-dialog')).toBeNull();
  });
});

describe('StudioController: the window menu', () => {
  const menu = async (command: string) => {
    await act(async () => {
      window.dispatchEvent(new CustomEvent('murkel:menu-command', { detail: { command } }));
    });
    await settle();
  };

  it('steps to the next finding on its page, zooms, switches theme and opens Verify over the workspace', async () => {
    const { services: base } = services(docOf('pdf', 2), true);
    const boxOn = (id: string, page: number) => ({
      id,
      refCode: 'X',
      category: 'contact' as const,
      type: 'email' as const,
      label: `Finding ${id}`,
      valuePreview: id,
      bbox: { x: 10, y: 10, w: 10, h: 5 },
      active: true,
      page,
      style: 'blackout' as const,
    });
    const s: StudioServices<SearchMatch> = {
      ...base,
      loadFile: async (store) => store.setState((st) => ({ ...st, doc: docOf('pdf', 2), currentPage: 1, boxes: [boxOn('one', 1), boxOn('two', 2)] })),
    };
    const view = render(<StudioController storage={null} services={s} />);
    await openDocument(view.container);
    // The selected box as the page shows it: only the shown page's boxes are drawn.
    const chosen = () => view.container.querySelector('[data-box-frame][aria-current="true"]')?.closest('[data-box-id]')?.getAttribute('data-box-id');
    await menu('nextFinding');
    expect(chosen()).toBe('one');
    await menu('nextFinding');
    expect(chosen()).toBe('two');
    expect(view.container.querySelector('#page-next')?.hasAttribute('disabled')).toBe(true);
    const zoomText = () => view.container.querySelector('#zoom-controls')?.textContent ?? '';
    const before = zoomText();
    await menu('zoomIn');
    expect(zoomText()).not.toBe(before);
    await menu('theme');
    expect(view.container.querySelector('#studio')!.getAttribute('data-theme')).toBe('dark');
    await menu('verify');
    expect((document.getElementById('verify-dialog') as HTMLDialogElement).open).toBe(true);
    // With a dialog open the menu acts behind it on nothing.
    await menu('previousFinding');
    expect(chosen()).toBe('two');
  });
});
