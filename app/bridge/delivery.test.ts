import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('./base64', () => ({ toBase64: async (blob: Blob) => `b64:${blob.size}` }));

type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

interface FakePage {
  links: { href: string; download: string; target: string; clicked: boolean; removed: boolean }[];
}

/** Loads the bridge afresh (its availability answer lives for one page load) in a fake page. */
async function loadBridge(opts: { shell?: Invoke; share?: (data: ShareData) => Promise<void>; canShare?: boolean }) {
  vi.resetModules();
  const page: FakePage = { links: [] };
  const win: Record<string, unknown> = {};
  if (opts.shell) win.__MURKEL_IPC__ = { invoke: vi.fn(opts.shell) };
  vi.stubGlobal('window', win);
  vi.stubGlobal('navigator', {
    share: opts.share,
    canShare: opts.canShare === undefined ? undefined : () => opts.canShare,
  });
  vi.stubGlobal('document', {
    createElement: () => {
      const link = { href: '', download: '', target: '', clicked: false, removed: false };
      page.links.push(link);
      return Object.assign(link, {
        click: () => (link.clicked = true),
        remove: () => (link.removed = true),
      });
    },
    body: { appendChild: () => undefined },
  });
  const bridge = await import('./index');
  return { bridge, page, invoke: (win.__MURKEL_IPC__ as { invoke: ReturnType<typeof vi.fn> } | undefined)?.invoke };
}

const pdf = new Blob([new Uint8Array(10)], { type: 'application/pdf' });
const png = new Blob([new Uint8Array(4)], { type: 'image/png' });

/** A native side that answers is_available with the platform and the other commands by the table. */
function nativeSide(platform: string, answers: Record<string, () => Promise<unknown>>): Invoke {
  return async (command) => {
    const name = command.replace('plugin:murkel-native|', '');
    if (name === 'is_available') return { available: true, platform };
    const answer = answers[name];
    if (!answer) throw `command ${name} not found`;
    return answer();
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('shareOrDownload', () => {
  it('in the desktop shell goes straight to a download, never the share sheet, and asks only is_available', async () => {
    const share = vi.fn();
    const { bridge, page, invoke } = await loadBridge({
      shell: async () => Promise.reject('command is_available not found'),
      share,
      canShare: true,
    });
    expect(await bridge.shareOrDownload(pdf, 'sanitized_a.pdf')).toBe(true);
    expect(await bridge.shareOrDownload(pdf, 'sanitized_a.pdf')).toBe(true);
    expect(share).not.toHaveBeenCalled();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(page.links[0]).toMatchObject({ download: 'sanitized_a.pdf', target: '_blank', clicked: true, removed: false });
    vi.advanceTimersByTime(1000);
    expect(page.links[0].removed).toBe(true);
  });

  it.each([
    ['a cancelled share sheet counts as delivered', () => Promise.reject(Object.assign(new Error('x'), { name: 'AbortError' })), 0],
    ['a successful share', () => Promise.resolve(), 0],
    ['a failed share falls back to the download', () => Promise.reject(new Error('NotAllowedError')), 1],
  ])('outside the shell: %s', async (_, share, downloads) => {
    const { bridge, page } = await loadBridge({ share: vi.fn(share), canShare: true });
    expect(await bridge.shareOrDownload(pdf, 'a.pdf')).toBe(true);
    expect(page.links).toHaveLength(downloads);
  });

  it('downloads when the share sheet refuses files', async () => {
    const share = vi.fn();
    const { bridge, page } = await loadBridge({ share, canShare: false });
    expect(await bridge.shareOrDownload(pdf, 'a.pdf')).toBe(true);
    expect(share).not.toHaveBeenCalled();
    expect(page.links).toHaveLength(1);
  });

  it('uses the native share when available and reports its failure without fallbacks', async () => {
    const { bridge, page, invoke } = await loadBridge({
      shell: nativeSide('ios', { share_file: () => Promise.reject({ message: 'boom' }) }),
    });
    expect(await bridge.shareOrDownload(pdf, 'a.pdf')).toBe(false);
    expect(invoke).toHaveBeenCalledWith('plugin:murkel-native|share_file', { base64Data: 'b64:10', filename: 'a.pdf' });
    expect(console.error).toHaveBeenCalledWith('Native share error:', 'boom');
    expect(page.links).toHaveLength(0);
  });

  it('reports a download that cannot start', async () => {
    const { bridge } = await loadBridge({});
    vi.stubGlobal('document', { createElement: () => { throw new Error('no DOM'); } });
    expect(await bridge.shareOrDownload(pdf, 'a.pdf')).toBe(false);
    expect(console.error).toHaveBeenCalledWith('Download fallback failed:', expect.any(Error));
  });
});

describe('saveToDevice', () => {
  it.each([
    ['permission on ios', 'ios', 'PHOTOS_PERMISSION_DENIED', { ok: false, reason: 'permission', message: 'Allow Photos access in Settings' }, 0],
    ['permission elsewhere', 'android', 'E: PHOTOS_PERMISSION_DENIED', { ok: false, reason: 'permission', message: 'Allow storage access in Settings' }, 0],
    ['other failure', 'ios', 'disk full', { ok: false, reason: 'error', message: 'Could not save — try Share' }, 0],
    ['unsupported falls back to sharing', 'ios', 'SAVE_UNSUPPORTED', { ok: true }, 1],
  ])('save_image failing with %s', async (_, platform, failure, outcome, shares) => {
    const shareFile = vi.fn(async () => undefined);
    const { bridge } = await loadBridge({
      shell: nativeSide(platform, { save_image: () => Promise.reject(failure), share_file: shareFile }),
    });
    expect(await bridge.saveToDevice(png, 'sanitized_p.png', true)).toEqual(outcome);
    expect(shareFile).toHaveBeenCalledTimes(shares);
  });

  it('logs any other save_image failure with its text and offers no fallback', async () => {
    const shareFile = vi.fn(async () => undefined);
    const { bridge, page } = await loadBridge({
      shell: nativeSide('android', { save_image: () => Promise.reject({ message: 'disk full' }), share_file: shareFile }),
    });
    expect(await bridge.saveToDevice(png, 'p.png', true)).toEqual({ ok: false, reason: 'error', message: 'Could not save — try Share' });
    expect(console.error).toHaveBeenCalledWith('Save image failed:', 'disk full');
    expect(shareFile).not.toHaveBeenCalled();
    expect(page.links).toHaveLength(0);
  });

  it('a PDF on ios goes to the native share, never save_image or save_file', async () => {
    const { bridge, invoke } = await loadBridge({ shell: nativeSide('ios', { share_file: async () => undefined }) });
    expect(await bridge.saveToDevice(pdf, 'a.pdf', false)).toEqual({ ok: true });
    const names = invoke!.mock.calls.map(([command]) => command);
    expect(names).toEqual(['plugin:murkel-native|is_available', 'plugin:murkel-native|share_file']);
  });

  it('a PDF on android is saved as a file, and falls back to sharing when that fails', async () => {
    const saveFile = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce('io');
    const shareFile = vi.fn(async () => undefined);
    const { bridge } = await loadBridge({ shell: nativeSide('android', { save_file: saveFile, share_file: shareFile }) });
    expect(await bridge.saveToDevice(pdf, 'a.pdf', false)).toEqual({ ok: true });
    expect(shareFile).not.toHaveBeenCalled();
    expect(await bridge.saveToDevice(pdf, 'a.pdf', false)).toEqual({ ok: true });
    expect(console.error).toHaveBeenCalledWith('Save file failed:', 'io');
    expect(shareFile).toHaveBeenCalledTimes(1);
  });

  it('without the native side an image is downloaded', async () => {
    const { bridge, page } = await loadBridge({});
    expect(await bridge.saveToDevice(png, 'p.png', true)).toEqual({ ok: true });
    expect(page.links).toHaveLength(1);
  });
});
