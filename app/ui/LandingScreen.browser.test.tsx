import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LandingScreen, type LandingScreenProps, CHOOSER_ACCEPT } from './LandingScreen';
import { button, cleanup, click, render, settle } from './renderForTest';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function setup(overrides: Partial<LandingScreenProps> = {}) {
  const onFileSelect = vi.fn<(file: File) => void>();
  const props: LandingScreenProps = { isProcessing: false, progressText: '', theme: 'light', onFileSelect, startQuery: '', ...overrides };
  const view = render(<LandingScreen {...props} />);
  const zone = view.container.querySelector<HTMLElement>('#drop-zone')!;
  const input = view.container.querySelector<HTMLInputElement>('#file-input')!;
  return { view, zone, input, onFileSelect, props };
}

function files(...names: string[]): DataTransfer {
  const transfer = new DataTransfer();
  for (const name of names) transfer.items.add(new File(['x'], name, { type: 'application/pdf' }));
  return transfer;
}

function choose(input: HTMLInputElement, name: string) {
  input.files = files(name).files;
  act(() => {
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

function drop(zone: HTMLElement, transfer: DataTransfer) {
  const event = new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer });
  act(() => {
    zone.dispatchEvent(event);
  });
  return event;
}

describe('LandingScreen', () => {
  it('shows its texts and the three cards', () => {
    const { view } = setup();
    const text = view.container.textContent!;
    for (const expected of [
      '100% On-Device Zero-Knowledge Architecture',
      'Cryptographic Document & Photo Sanitizer',
      'Your files never leave your device.',
      'Drop your PDF Document or Photo here',
      'PDF, PNG, JPG, JPEG, WebP, HEIC',
      '100% Zero-Knowledge',
      'Whiteout & Blackout',
      'EXIF & GPS Scrubber',
    ]) expect(text).toContain(expected);
  });

  it('opens a filtered chooser from the zone and Browse Files, and passes each pick, also the same file twice', () => {
    const { zone, input, onFileSelect, view } = setup();
    expect(input.accept).toBe(CHOOSER_ACCEPT);
    const opened = vi.spyOn(input, 'click').mockImplementation(() => {});
    click(zone);
    click(button(view.container, 'Browse Files'));
    expect(opened).toHaveBeenCalledTimes(2);
    choose(input, 'a.pdf');
    expect(input.value).toBe('');
    choose(input, 'a.pdf');
    expect(onFileSelect.mock.calls.map(([f]) => f.name)).toEqual(['a.pdf', 'a.pdf']);
  });

  it('opens the chooser for Enter or Space on the zone itself, but leaves keys that start on its buttons to them', () => {
    const { zone, input, view } = setup();
    const opened = vi.spyOn(input, 'click').mockImplementation(() => {});
    const press = (target: Element, key: string) =>
      act(() => {
        target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      });
    press(button(view.container, 'Try Sample Document'), 'Enter');
    press(button(view.container, 'Browse Files'), 'Enter');
    press(button(view.container, 'Browse Files'), ' ');
    expect(opened).not.toHaveBeenCalled();
    press(zone, 'Enter');
    press(zone, ' ');
    expect(opened).toHaveBeenCalledTimes(2);
  });

  it('passes only the first of several dropped files, ignores a drop without files and stops the window opening it', () => {
    const { zone, onFileSelect } = setup();
    const event = drop(zone, files('one.pdf', 'two.pdf', 'three.pdf'));
    expect(event.defaultPrevented).toBe(true);
    drop(zone, new DataTransfer());
    expect(onFileSelect.mock.calls.map(([f]) => f.name)).toEqual(['one.pdf']);
  });

  it('turns blue while a file is dragged over it', () => {
    const { zone } = setup();
    act(() => {
      zone.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: files('a.pdf') }));
    });
    expect(zone.className).toContain('border-blue-500');
    act(() => {
      zone.dispatchEvent(new DragEvent('dragleave', { bubbles: true, relatedTarget: document.body }));
    });
    expect(zone.className).not.toContain('border-blue-500');
  });

  it('while processing shows the progress, hides the buttons and ignores clicks and drops', () => {
    const { view, zone, input, onFileSelect, props } = setup({ isProcessing: true });
    expect(view.container.textContent).toContain('Processing on-device...');
    expect(view.container.textContent).toContain('Running local cryptographic scanner');
    expect(view.container.querySelector('#browse-files')).toBeNull();
    const opened = vi.spyOn(input, 'click').mockImplementation(() => {});
    click(zone);
    drop(zone, files('late.pdf'));
    expect(opened).not.toHaveBeenCalled();
    expect(onFileSelect).not.toHaveBeenCalled();
    view.rerender(<LandingScreen {...props} progressText="Computing cryptographic hash & scanning for sensitive data..." />);
    expect(view.container.textContent).toContain('Computing cryptographic hash & scanning for sensitive data...');
  });

  it('Try Sample Document passes the statement without opening the chooser', async () => {
    const { view, input, onFileSelect } = setup();
    const opened = vi.spyOn(input, 'click').mockImplementation(() => {});
    click(button(view.container, 'Try Sample Document'));
    await vi.waitFor(() => expect(onFileSelect).toHaveBeenCalledTimes(1));
    expect(opened).not.toHaveBeenCalled();
    expect(onFileSelect.mock.calls[0][0].name).toBe('Confidential_Sample_Statement.png');
  });

  it.each([
    ['?sample=1&samplePhoto=1', 'Confidential_Sample_Statement.png'],
    ['?samplePhoto=1', 'Camera_Family_Photo.jpg'],
  ])('start query %s generates %s once, after a short delay', async (startQuery, name) => {
    const { onFileSelect } = setup({ startQuery });
    expect(onFileSelect).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(onFileSelect).toHaveBeenCalledTimes(1));
    await settle(200);
    expect(onFileSelect).toHaveBeenCalledTimes(1);
    expect(onFileSelect.mock.calls[0][0].name).toBe(name);
  });

  it('passes files dropped on the desktop window and unsubscribes when hidden', () => {
    let deliver: ((file: File) => void) | null = null;
    const unsubscribe = vi.fn();
    const subscribeToWindowDrops = (onFile: (file: File) => void) => {
      deliver = onFile;
      return unsubscribe;
    };
    const { view, onFileSelect } = setup({ subscribeToWindowDrops });
    act(() => deliver!(new File(['x'], 'dropped.jpg', { type: 'image/jpeg' })));
    expect(onFileSelect.mock.calls.map(([f]) => f.name)).toEqual(['dropped.jpg']);
    view.unmount();
    expect(unsubscribe).toHaveBeenCalled();
  });
});
