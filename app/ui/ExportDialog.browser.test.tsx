import '../styles.css';
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { page, userEvent } from 'vitest/browser';
import type { BurnResult } from '../model/burnTypes';
import type { DownloadOutcome } from '../bridge/downloadOutcome';
import type { DeliveryOutcome } from '../bridge';
import { ExportDialog, type ExportDialogProps } from './ExportDialog';
import type { ExportDelivery } from './useExportCommands';
import { button, cleanup, click, render } from './renderForTest';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function result(overrides: Partial<BurnResult> = {}): BurnResult {
  return {
    blob: new Blob(['%PDF-1.7'], { type: 'application/pdf' }),
    downloadUrl: 'blob:x',
    filename: 'sanitized_contract.pdf',
    redactedSha256: 'b'.repeat(64),
    originalSha256: 'a'.repeat(64),
    totalBoxesApplied: 7,
    durationMs: 412,
    certificateJson: '{\n  "product": "Murkel Studio"\n}',
    timestamp: '09:30:00',
    ...overrides,
  };
}

function fakeDelivery(
  save: () => Promise<DeliveryOutcome> = async () => ({ ok: true }),
  platform: string | null = null,
  inShell = false,
  written: (name: string) => DownloadOutcome | null = (name) => ({ suggestedName: name, ok: true, path: `/home/user/Downloads/${name}` }),
) {
  const delivery = {
    waitForOutcome: vi.fn(async (name: string, _ms: number) => written(name)),
    canShareFiles: () => false,
    shareOrDownload: vi.fn(async (_bytes: Blob, _name: string) => true),
    saveToDevice: vi.fn((_bytes: Blob, _name: string, _isImage: boolean) => save()),
    nativeAvailability: vi.fn(async () => (platform ? { available: true as const, platform } : null)),
    isInShell: () => inShell,
    writeClipboard: vi.fn(async (_text: string) => {}),
  } satisfies ExportDelivery;
  return delivery;
}

function setup(overrides: Partial<ExportDialogProps> = {}) {
  const delivery = (overrides.delivery as ReturnType<typeof fakeDelivery>) ?? fakeDelivery();
  const props: ExportDialogProps = {
    result: result(),
    isOpen: true,
    theme: 'light',
    onClose: vi.fn(),
    onReset: vi.fn(),
    ...overrides,
    delivery,
  };
  return { props, delivery, view: render(<ExportDialog {...props} />) };
}

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

const text = (view: { container: HTMLElement }) => view.container.textContent ?? '';

describe('ExportDialog', () => {
  it('draws nothing without a result or when closed', () => {
    expect(setup({ result: null }).view.container.innerHTML).toBe('');
    expect(setup({ isOpen: false }).view.container.innerHTML).toBe('');
  });

  it('opens as a modal with focus inside, closes on Escape, and gives focus back to its opener', async () => {
    const opener = document.body.appendChild(document.createElement('button'));
    opener.textContent = 'Export';
    opener.focus();
    const { props, view } = setup({ isOpen: false });
    view.rerender(<ExportDialog {...props} isOpen />);
    const dialog = view.container.querySelector('#export-dialog')!;
    expect(dialog.matches(':modal')).toBe(true);
    expect(dialog.contains(document.activeElement)).toBe(true);
    // The rest of the window cannot be reached while the dialog is open.
    expect(document.elementFromPoint(...(() => {
      const r = opener.getBoundingClientRect();
      return [r.left + 1, r.top + 1] as const;
    })())).not.toBe(opener);
    await act(async () => userEvent.keyboard('{Escape}'));
    expect(props.onClose).toHaveBeenCalledTimes(1);
    view.rerender(<ExportDialog {...props} isOpen={false} />);
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });

  it('shows title, counts, digests and the PDF status without an EXIF entry', () => {
    const { view } = setup({ result: result({ totalBoxesApplied: 0, durationMs: 35 }) });
    expect(text(view)).toContain('Document Cryptographically Sanitized');
    expect(view.container.querySelector('#export-subtitle')!.textContent).toBe('0 sensitive zones permanently destroyed in 35ms');
    expect(view.container.querySelector('#original-sha256')!.textContent).toBe('a'.repeat(64));
    expect(view.container.querySelector('#sanitized-sha256')!.textContent).toBe('b'.repeat(64));
    expect(text(view)).toContain('Glyphs: PURGED');
    expect(text(view)).toContain('Never uploaded');
    expect(text(view)).not.toContain('EXIF GPS');
    expect(view.container.querySelector('#certified-by')).toBeNull();
    expect(button(view.container, 'Save to Files')).toBeTruthy();
  });

  // A kept photo carries camera fields but never its location.
  it.each([
    [true, 'EXIF GPS: PURGED', false],
    [false, 'EXIF GPS: PURGED', true],
  ])('for a photo with purge %s reads %s', (stripExifGps, expected, cameraKept) => {
    const { view } = setup({ isImageDoc: true, stripExifGps, result: result({ filename: 'sanitized_IMG_1.jpg' }) });
    expect(text(view)).toContain(expected);
    expect(text(view).includes('Camera data: KEPT')).toBe(cameraKept);
    expect(button(view.container, 'Save Image')).toBeTruthy();
  });

  it('shows the certification row when a firm name is set', () => {
    const { view } = setup({ firmName: 'Orrelby & Partners' });
    const row = view.container.querySelector('#certified-by')!;
    expect(row.textContent).toContain('Certified by:');
    expect(row.textContent).toContain('Orrelby & Partners');
    expect(row.textContent).toContain('SIGNED');
  });

  it('copies the output digest and shows "Copied" for two seconds, even when the clipboard refuses', async () => {
    vi.useFakeTimers();
    const delivery = fakeDelivery();
    delivery.writeClipboard.mockRejectedValue(new Error('denied'));
    const { view } = setup({ delivery });
    click(view.container.querySelector('#copy-digest'));
    expect(delivery.writeClipboard).toHaveBeenCalledWith('b'.repeat(64));
    expect(view.container.querySelector('#copy-digest')!.textContent).toBe('Copied');
    act(() => vi.advanceTimersByTime(1999));
    expect(view.container.querySelector('#copy-digest')!.textContent).toBe('Copied');
    act(() => vi.advanceTimersByTime(1));
    expect(view.container.querySelector('#copy-digest')!.textContent).toBe('Copy');
  });

  it('shares the file and delivers the certificate under its name as JSON bytes', async () => {
    const { view, delivery } = setup({ result: result({ filename: 'sanitized_scan.2024.pdf' }) });
    click(button(view.container, 'Share'));
    click(button(view.container, 'Audit Proof (.json)'));
    click(button(view.container, 'Audit Proof (.json)'));
    await flush();
    expect(delivery.shareOrDownload).toHaveBeenCalledTimes(3);
    expect(delivery.shareOrDownload.mock.calls[0][1]).toBe('sanitized_scan.2024.pdf');
    const [bytes, name] = delivery.shareOrDownload.mock.calls[1];
    expect(name).toBe('Murkel_Certificate_sanitized_scan.2024.json');
    expect(bytes.type).toBe('application/json');
    expect(await bytes.text()).toBe('{\n  "product": "Murkel Studio"\n}');
  });

  it('shows only this export\'s outcome: a new burn clears where the last file went, and names pages not checked', async () => {
    const { view, props } = setup();
    click(button(view.container, 'Save to Files'));
    await flush();
    expect(view.container.querySelector('#export-outcome')!.textContent).not.toBe('');
    expect(view.container.querySelector('#export-unchecked')).toBeNull();
    view.rerender(<ExportDialog {...props} result={result({ filename: 'sanitized_phone.png', pagesNotChecked: [2, 3] })} />);
    expect(view.container.querySelector('#export-outcome')!.textContent).toBe('');
    expect(view.container.querySelector('#export-unchecked')!.textContent).toBe(
      'Pages 2 and 3 were not checked automatically: look them over before sharing.',
    );
  });

  it('delivers the concealed certificate unless the searched words are asked for, and asks again for a new burn', async () => {
    const concealed = result({ certificateJson: '{"terms":["d1"]}', certificateJsonInClear: '{"terms":["Jane"]}' });
    const { view, delivery, props } = setup({ result: concealed });
    const tick = () => view.container.querySelector<HTMLInputElement>('#export-include-terms')!;
    expect(tick().checked).toBe(false);
    expect(tick().parentElement!.textContent).toBe('Include searched words in the certificate');
    click(button(view.container, 'Audit Proof (.json)'));
    click(tick());
    click(button(view.container, 'Audit Proof (.json)'));
    await flush();
    const texts = await Promise.all(delivery.shareOrDownload.mock.calls.map(([bytes]) => bytes.text()));
    expect(texts).toEqual(['{"terms":["d1"]}', '{"terms":["Jane"]}']);
    view.rerender(<ExportDialog {...props} result={{ ...concealed }} />);
    expect(tick().checked).toBe(false);
  });

  it('says why the output carries a neutral name, only when it does', () => {
    const { view } = setup({ result: result({ filename: 'sanitized_document.pdf', neutralName: true }) });
    expect(view.container.querySelector('#export-name-note')!.textContent).toBe(
      'Saved as sanitized_document.pdf: the original file name contains a searched word.',
    );
    cleanup();
    expect(setup().view.container.querySelector('#export-name-note')).toBeNull();
  });

  it('saves a PDF without progress on the button, and says in the status line what the browser was asked', async () => {
    const { view, delivery } = setup();
    click(button(view.container, 'Save to Files'));
    await flush();
    expect(delivery.saveToDevice).toHaveBeenCalledWith(expect.any(Blob), 'sanitized_contract.pdf', false);
    expect(view.container.querySelector('#export-save')!.textContent).toBe('Save to Files');
    expect(view.container.querySelector('#export-outcome')!.textContent).toBe(
      'Asked the browser to download sanitized_contract.pdf; it goes where the browser keeps downloads.',
    );
  });

  it.each([
    ['written', (name: string) => ({ suggestedName: name, ok: true as const, path: `/home/user/Downloads/${name.replace('.pdf', ' (1).pdf')}` }), 'Saved to Downloads as sanitized_contract (1).pdf'],
    ['refused', (name: string) => ({ suggestedName: name, ok: false as const, error: 'the disk is full' }), 'Could not save sanitized_contract.pdf: the disk is full.'],
    ['unanswered', () => null, 'sanitized_contract.pdf was sent to the Downloads folder, but the window did not confirm it was written.'],
  ])('in the desktop shell, Save, Share and the proof each say what the shell reported: %s', async (_name, written, text) => {
    const delivery = fakeDelivery(undefined, null, true, written);
    const onDelivered = vi.fn();
    const { view } = setup({ delivery, onDelivered });
    for (const label of ['Save to Files', 'Share']) {
      click(button(view.container, label));
      await flush();
      expect(view.container.querySelector('#export-outcome')!.textContent).toBe(text);
    }
    expect(delivery.waitForOutcome.mock.calls.map(([name]) => name)).toEqual(['sanitized_contract.pdf', 'sanitized_contract.pdf']);
    // Only a file that went out counts as exported.
    expect(onDelivered).toHaveBeenCalledTimes(text.startsWith('Could not') ? 0 : 2);
    click(button(view.container, 'Audit Proof (.json)'));
    await flush();
    expect(delivery.waitForOutcome.mock.calls.at(-1)![0]).toBe('Murkel_Certificate_sanitized_contract.json');
    expect(onDelivered).toHaveBeenCalledTimes(text.startsWith('Could not') ? 0 : 2);
  });

  it.each([
    [null, false, 'Download started'],
    [null, true, 'Saved to Downloads'],
    ['android', true, 'Saved to Gallery'],
  ])('saves a photo once on a double press; platform %s, in shell %s confirms %s for 2.5 s', async (platform, inShell, confirmation) => {
    vi.useFakeTimers();
    let finish: (outcome: DeliveryOutcome) => void = () => {};
    const delivery = fakeDelivery(() => new Promise((resolve) => (finish = resolve)), platform, inShell);
    const { view } = setup({ delivery, result: result({ filename: 'sanitized_statement' }) });
    const save = () => view.container.querySelector<HTMLButtonElement>('#export-save')!;
    expect(save().textContent).toBe('Save Image');
    click(save());
    click(save());
    await flush();
    expect(delivery.saveToDevice).toHaveBeenCalledTimes(1);
    expect(delivery.saveToDevice.mock.calls[0][2]).toBe(true);
    expect(save().textContent).toBe('Saving…');
    expect(save().disabled).toBe(true);
    finish({ ok: true });
    await flush();
    expect(save().textContent).toBe(confirmation);
    act(() => vi.advanceTimersByTime(2499));
    expect(save().textContent).toBe(confirmation);
    act(() => vi.advanceTimersByTime(1));
    expect(save().textContent).toBe('Save Image');
  });

  it('a second save or copy restarts its own timer; an earlier press never cuts a later one short', async () => {
    vi.useFakeTimers();
    const finishers: ((outcome: DeliveryOutcome) => void)[] = [];
    const delivery = fakeDelivery(() => new Promise((resolve) => finishers.push(resolve)));
    const { view } = setup({ delivery, result: result({ filename: 'sanitized_IMG_1.jpg' }) });
    const save = () => view.container.querySelector<HTMLButtonElement>('#export-save')!;
    const copy = () => view.container.querySelector('#copy-digest')!;
    click(save());
    await flush();
    finishers[0]({ ok: true });
    await flush();
    click(copy());
    act(() => vi.advanceTimersByTime(1500));
    click(save());
    click(copy());
    await flush();
    expect(save().textContent).toBe('Saving…');
    act(() => vi.advanceTimersByTime(1500));
    expect(save().textContent).toBe('Saving…');
    expect(copy().textContent).toBe('Copied');
    finishers[1]({ ok: true });
    await flush();
    act(() => vi.advanceTimersByTime(2499));
    expect(save().textContent).toBe('Download started');
    act(() => vi.advanceTimersByTime(1));
    expect(save().textContent).toBe('Save Image');
  });

  it('shows a failed photo save for four seconds, and the timer runs on while the dialog is closed', async () => {
    vi.useFakeTimers();
    const delivery = fakeDelivery(async () => ({ ok: false, reason: 'permission', message: 'Allow Photos access in Settings' }));
    const { view, props } = setup({ delivery, result: result({ filename: 'sanitized_IMG_1.jpg' }) });
    click(view.container.querySelector('#export-save'));
    await flush();
    expect(view.container.querySelector('#export-save')!.textContent).toBe('Allow Photos access in Settings');
    view.rerender(<ExportDialog {...props} isOpen={false} />);
    act(() => vi.advanceTimersByTime(3000));
    view.rerender(<ExportDialog {...props} isOpen />);
    expect(view.container.querySelector('#export-save')!.textContent).toBe('Allow Photos access in Settings');
    act(() => vi.advanceTimersByTime(1000));
    expect(view.container.querySelector('#export-save')!.textContent).toBe('Save Image');
  });

  it.each([
    [600, 'at the bottom edge'],
    [1000, 'centred'],
  ])('in a short window %s px wide the panel sits %s and scrolls into reach from its top', async (width) => {
    await page.viewport(width, 400);
    const { view } = setup({ firmName: 'Orrelby & Partners' });
    const backdrop = view.container.querySelector<HTMLElement>('#export-dialog')!;
    const panel = view.container.querySelector('#export-title')!.closest('.relative')!;
    backdrop.scrollTop = 0;
    expect(button(view.container, 'Close').getBoundingClientRect().top).toBeGreaterThan(0);
    backdrop.scrollTop = backdrop.scrollHeight;
    const bottom = panel.getBoundingClientRect().bottom;
    expect(bottom).toBeCloseTo(width < 640 ? 400 : 400 - 16, 0);
    const { left, right } = panel.getBoundingClientRect();
    expect(left).toBeCloseTo(width - right, 0);
  });

  it('Sanitize Another closes and then resets; the close button only closes', () => {
    const order: string[] = [];
    const { view } = setup({ onClose: () => order.push('close'), onReset: () => order.push('reset') });
    click(button(view.container, 'Close'));
    click(button(view.container, 'Sanitize Another'));
    expect(order).toEqual(['close', 'close', 'reset']);
  });
});
