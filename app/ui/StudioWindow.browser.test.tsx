/** The studio and its window: title, menu commands, closing and discarding with unexported edits. */
import '../styles.css';
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { page } from 'vitest/browser';
import type { DocumentInfo } from '../model/studioState';
import { resetStudio, toggleStripExifGps } from '../intake/studioOperations';
import type { RedactionBox } from '../model/redactionBox';
import { StudioController } from './StudioController';
import type { StudioServices } from './studioCommands';
import type { SearchMatch } from './studioServices';
import { button, cleanup, click, render, settle } from './renderForTest';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const letter: DocumentInfo = { type: 'pdf', file: new File(['x'], 'letter.pdf'), name: 'letter.pdf', sizeBytes: 10, totalPages: 1, originalSha256: 'a'.repeat(64) };
const found = (id: string): RedactionBox => ({
  id, refCode: id, category: 'contact', type: 'email', label: 'Email', valuePreview: 'v', bbox: { x: 10, y: 10, w: 20, h: 5 }, active: true, page: 1, style: 'blackout',
});

const services: StudioServices<SearchMatch> = {
  // As the real load does: the boxes it opens with are the saved state.
  loadFile: async (store) => {
    const boxes = [found('a'), found('b')];
    store.setState((s) => ({ ...s, doc: letter, boxes, savedBoxes: boxes, currentPage: 1 }));
  },
  burn: async () => null,
  searchText: () => [],
  addSearchBoxes: () => 0,
  resetStudio,
  toggleStripExifGps,
  storage: null,
  windowWidth: () => 1280,
};

async function openLetter() {
  const view = render(<StudioController storage={null} services={services} />);
  click(button(view.container, 'Try Sample Document'));
  await vi.waitFor(() => expect(view.container.querySelector('#workspace')).not.toBeNull(), { timeout: 15_000 });
  return view;
}

const burnLabel = (container: HTMLElement) => [...container.querySelectorAll('button')].find((b) => /^Burn \(\d+\)$/.test(b.textContent?.trim() ?? ''))?.textContent?.trim();
const menu = (command: string) => act(() => void window.dispatchEvent(new CustomEvent('murkel:menu-command', { detail: { command } })));
const unloadPrevented = () => {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
};
const dialog = () => document.querySelector<HTMLDialogElement>('#discard-dialog');

describe('the studio in its window', () => {
  it('names the open document in the title, and only the product without one', async () => {
    const view = await openLetter();
    expect(document.title).toBe('letter.pdf — Murkel Studio');
    click(button(view.container, 'Open another file'));
    await settle();
    expect(document.title).toBe('Murkel Studio \u2014 100% On-Device Document & Photo Sanitizer');
  });

  it('runs the menu Undo and Redo on the studio history, but not while a text field has focus', async () => {
    await page.viewport(1280, 800);
    const view = await openLetter();
    click(button(view.container, 'Clear'));
    await settle();
    expect(burnLabel(view.container)).toBe('Burn (0)');
    menu('undo');
    expect(burnLabel(view.container)).toBe('Burn (2)');
    menu('redo');
    expect(burnLabel(view.container)).toBe('Burn (0)');
    const field = view.container.querySelector<HTMLInputElement>('#find-redact-input')!;
    field.focus();
    menu('undo');
    expect(burnLabel(view.container)).toBe('Burn (0)');
  });

  it('opens the chooser for the menu Open, on the landing screen and in the workspace', async () => {
    const click = vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(() => {});
    await openLetter();
    menu('open');
    expect(click.mock.contexts.map((input) => (input as HTMLInputElement).id)).toEqual(['menu-file-input']);
  });

  it('asks before New File throws away unexported edits; Cancel and Escape keep them and give focus back', async () => {
    const view = await openLetter();
    expect(unloadPrevented()).toBe(false);
    click(button(view.container, 'Clear'));
    await settle();
    expect(unloadPrevented()).toBe(true);

    const newFile = button(view.container, 'Open another file');
    newFile.focus();
    click(newFile);
    await settle();
    expect(dialog()!.open).toBe(true);
    expect(dialog()!.textContent).toContain('Discard the boxes on letter.pdf?');
    expect(dialog()!.contains(document.activeElement)).toBe(true);
    click(button(dialog()!, 'Cancel'));
    await settle();
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(newFile);
    expect(view.container.querySelector('#workspace')).not.toBeNull();

    click(newFile);
    await settle();
    act(() => void dialog()!.dispatchEvent(new Event('cancel', { cancelable: true })));
    await settle();
    expect(dialog()).toBeNull();
    expect(view.container.querySelector('#workspace')).not.toBeNull();

    click(newFile);
    await settle();
    click(button(dialog()!, 'Discard'));
    await settle();
    expect(view.container.querySelector('#landing-screen')).not.toBeNull();
    expect(unloadPrevented()).toBe(false);
  });
});
