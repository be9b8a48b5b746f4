import { afterEach, describe, expect, it, vi } from 'vitest';
import { parseDropDetail, SHELL_FILE_DROP_EVENT, subscribeToShellFileDrops, type ShellDropDeps } from './shellDrops';

const served: Record<string, { body: string; type: string } | undefined> = {
  '/__murkel_drops__/1/0': { body: '%PDF-1.7 tiny', type: 'application/pdf' },
  '/__murkel_drops__/1/1': { body: 'jpeg bytes', type: 'image/jpeg' },
  '/__murkel_drops__/1/2': { body: '??', type: 'application/octet-stream' },
};

function fakeShell(inShell = true) {
  const target = new EventTarget();
  const fetchFile = vi.fn(async (url: string) => {
    const file = served[url];
    return file
      ? new Response(file.body, { headers: { 'Content-Type': `${file.type}; charset=utf-8` } })
      : new Response('Not Found', { status: 404 });
  });
  const deps: ShellDropDeps = { target, fetchFile, inShell: () => inShell };
  const drop = (detail: unknown) => target.dispatchEvent(new CustomEvent(SHELL_FILE_DROP_EVENT, { detail }));
  return { deps, fetchFile, drop };
}

async function collect(files: File[], count: number) {
  await vi.waitFor(() => expect(files).toHaveLength(count));
  return Promise.all(files.map(async (f) => ({ name: f.name, type: f.type, text: await f.text() })));
}

afterEach(() => vi.restoreAllMocks());

describe('subscribeToShellFileDrops', () => {
  it('hands each dropped file over in order with its name, type and bytes', async () => {
    const shell = fakeShell();
    const files: File[] = [];
    subscribeToShellFileDrops((f) => files.push(f), shell.deps);
    shell.drop({
      files: [
        { name: 'statement.pdf', url: '/__murkel_drops__/1/0' },
        { name: 'IMG 1.JPG', url: '/__murkel_drops__/1/1' },
        { name: 'mystery.xyz', url: '/__murkel_drops__/1/2' },
      ],
      x: 10,
      y: 20,
    });
    expect(await collect(files, 3)).toEqual([
      { name: 'statement.pdf', type: 'application/pdf', text: '%PDF-1.7 tiny' },
      { name: 'IMG 1.JPG', type: 'image/jpeg', text: 'jpeg bytes' },
      { name: 'mystery.xyz', type: '', text: '??' },
    ]);
  });

  it('skips a file the shell no longer serves, warns, and goes on with the next', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const shell = fakeShell();
    const files: File[] = [];
    subscribeToShellFileDrops((f) => files.push(f), shell.deps);
    shell.drop({ files: [{ name: 'old.pdf', url: '/__murkel_drops__/0/0' }, { name: 'b.jpg', url: '/__murkel_drops__/1/1' }] });
    expect((await collect(files, 1))[0].name).toBe('b.jpg');
    expect(warn).toHaveBeenCalledWith('Dropped file could not be read:', expect.any(Error));
  });

  it('fetches nothing outside the drop route and ignores malformed events', async () => {
    const shell = fakeShell();
    const onFile = vi.fn();
    subscribeToShellFileDrops(onFile, shell.deps);
    shell.drop({ files: [{ name: 'x', url: '/index.html' }, { name: 'y', url: 'https://example.com/__murkel_drops__/1/0' }] });
    shell.drop(null);
    shell.drop({ files: 'nope' });
    await new Promise((r) => setTimeout(r, 10));
    expect(shell.fetchFile).not.toHaveBeenCalled();
    expect(onFile).not.toHaveBeenCalled();
  });

  it('delivers nothing after unsubscribing, not even a file already being fetched', async () => {
    const shell = fakeShell();
    const onFile = vi.fn();
    const unsubscribe = subscribeToShellFileDrops(onFile, shell.deps);
    shell.drop({ files: [{ name: 'a.pdf', url: '/__murkel_drops__/1/0' }] });
    unsubscribe();
    shell.drop({ files: [{ name: 'b.jpg', url: '/__murkel_drops__/1/1' }] });
    await new Promise((r) => setTimeout(r, 10));
    expect(onFile).not.toHaveBeenCalled();
    expect(shell.fetchFile).toHaveBeenCalledTimes(1);
  });

  it('does nothing outside the shell', async () => {
    const shell = fakeShell(false);
    const onFile = vi.fn();
    subscribeToShellFileDrops(onFile, shell.deps)();
    shell.drop({ files: [{ name: 'a.pdf', url: '/__murkel_drops__/1/0' }] });
    await new Promise((r) => setTimeout(r, 10));
    expect(shell.fetchFile).not.toHaveBeenCalled();
  });
});

describe('parseDropDetail', () => {
  it.each([
    [undefined, []],
    [{ files: [{ name: 1, url: '/__murkel_drops__/1/0' }] }, []],
    [{ files: [null, { name: 'a', url: '/__murkel_drops__/2/0' }] }, [{ name: 'a', url: '/__murkel_drops__/2/0' }]],
  ])('%j gives %j', (detail, refs) => {
    expect(parseDropDetail(detail)).toEqual(refs);
  });
});
