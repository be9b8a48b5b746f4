import '../styles.css';
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BurnResult } from '../model/burnTypes';
import type { SearchableRun } from '../export/searchableResult';
import { ExportDialog, type ExportDialogProps } from './ExportDialog';
import type { ExportDelivery } from './useExportCommands';
import { cleanup, click, render } from './renderForTest';

afterEach(cleanup);

const imageOnly: BurnResult = {
  blob: new Blob(['%PDF-1.7 image only'], { type: 'application/pdf' }),
  downloadUrl: 'blob:image-only',
  filename: 'sanitized_statement.pdf',
  redactedSha256: 'b'.repeat(64),
  originalSha256: 'a'.repeat(64),
  totalBoxesApplied: 2,
  durationMs: 300,
  certificateJson: '{}',
  timestamp: '09:30:00',
  burnt: { boxes: [], values: [] },
};
const searchable: BurnResult = { ...imageOnly, blob: new Blob(['%PDF-1.7 searchable']), redactedSha256: 'c'.repeat(64), textLayer: { words: 42, pageTexts: [] } };

/** A maker the test steps by hand: it reports the pages it is told to and settles when told. */
function steppedMaker() {
  let run: SearchableRun | undefined;
  let finish: (outcome: BurnResult | Error) => void = () => undefined;
  const make = vi.fn(
    (_result: BurnResult, given: SearchableRun) =>
      new Promise<BurnResult>((resolve, reject) => {
        run = given;
        given.signal?.addEventListener('abort', () => reject(new DOMException('cancelled', 'AbortError')));
        finish = (outcome) => (outcome instanceof Error ? reject(outcome) : resolve(outcome));
      }),
  );
  return { make, page: (n: number, count: number) => act(() => run?.progress?.(n, count)), finish: (o: BurnResult | Error) => act(async () => finish(o)), signal: () => run?.signal };
}

function delivery(): ExportDelivery & { shareOrDownload: ReturnType<typeof vi.fn> } {
  return {
    waitForOutcome: async (name: string) => ({ suggestedName: name, ok: true, path: `/home/u/Downloads/${name}` }),
    canShareFiles: () => false,
    shareOrDownload: vi.fn(async () => true),
    saveToDevice: async () => ({ ok: true }),
    nativeAvailability: async () => null,
    isInShell: () => false,
    writeClipboard: async () => {},
  };
}

function setup(make: ExportDialogProps['makeSearchable'], overrides: Partial<ExportDialogProps> = {}) {
  const d = delivery();
  const onChange = vi.fn();
  const props: ExportDialogProps = { result: imageOnly, isOpen: true, theme: 'light', onClose: vi.fn(), onReset: vi.fn(), delivery: d, searchableText: true, onSearchableTextChange: onChange, makeSearchable: make, ...overrides };
  const view = render(<ExportDialog {...props} />);
  const q = (sel: string) => view.container.querySelector(sel);
  return { view, props, d, onChange, q, status: () => q('#export-searchable-status')?.textContent ?? '', digest: () => q('#sanitized-sha256')?.textContent };
}

describe('ExportDialog searchable text', () => {
  it('shows the pages as they are read; a Share pressed meanwhile hands out the searchable file once it is ready', async () => {
    const maker = steppedMaker();
    const { q, status, digest, d } = setup(maker.make);
    expect(maker.make).toHaveBeenCalledTimes(1);
    await maker.page(3, 12);
    expect(status()).toBe('Making page 3 of 12 searchable');
    expect(digest()).toBe('b'.repeat(64));
    click(q('#export-share'));
    await act(async () => undefined);
    expect(d.shareOrDownload).not.toHaveBeenCalled();
    await maker.finish(searchable);
    expect(status()).toContain('Searchable: 42 words');
    expect(digest()).toBe('c'.repeat(64));
    await act(async () => undefined);
    expect(d.shareOrDownload.mock.calls.map((c) => c[0])).toEqual([searchable.blob]);
  });

  it.each([
    ['a cancel', (m: ReturnType<typeof steppedMaker>, q: (s: string) => Element | null) => act(async () => click(q('#export-searchable-cancel'))), 'Searchable text cancelled. The image-only file is offered instead.'],
    ['a failed read', (m: ReturnType<typeof steppedMaker>) => m.finish(new Error('the reader stopped')), 'The burnt pages could not be made searchable (the reader stopped). The image-only file is offered instead.'],
  ])('after %s the image-only file is offered, with a message, also to a Share pressed before', async (_name, end, message) => {
    const maker = steppedMaker();
    const { q, status, digest, d } = setup(maker.make);
    await maker.page(1, 2);
    click(q('#export-share'));
    await end(maker, q);
    await act(async () => undefined);
    expect(status()).toBe(message);
    expect(digest()).toBe('b'.repeat(64));
    expect(d.shareOrDownload.mock.calls.map((c) => c[0])).toEqual([imageOnly.blob]);
  });

  it('turned off, nothing is read and the choice is reported to be remembered; photos never offer it', async () => {
    const maker = steppedMaker();
    const { q, status, onChange } = setup(maker.make, { searchableText: false });
    expect(maker.make).not.toHaveBeenCalled();
    expect(status()).toBe('Off: the file holds pictures of its pages only.');
    click(q('#export-searchable-text'));
    expect(onChange).toHaveBeenCalledWith(true);
    cleanup();
    const photo = setup(maker.make, { isImageDoc: true, result: { ...imageOnly, filename: 'sanitized_a.png', burnt: undefined } });
    expect(photo.q('#export-searchable')).toBeNull();
    expect(maker.make).not.toHaveBeenCalled();
  });
});
