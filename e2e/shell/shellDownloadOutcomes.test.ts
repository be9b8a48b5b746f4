/**
 * Every download tells the page how it ended: the final path, or why nothing was saved (the folder is
 * read-only, the disk is full, the folder cannot be made), with no partial file left behind.
 */
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { useShellSession, waitFor } from './support/shellHarness';

interface Outcome {
  readonly suggestedName: string;
  readonly ok: boolean;
  readonly path?: string;
  readonly error?: string;
}

/** Starts a download of size bytes of 0x41 under the given name, as the app's download fallback does. */
const PAGE_DOWNLOAD = `
  const [name, size] = arguments;
  if (!window.__outcomes) {
    window.__outcomes = [];
    window.addEventListener('murkel:download-outcome', (event) => window.__outcomes.push(event.detail));
  }
  const url = URL.createObjectURL(new Blob([new Uint8Array(size).fill(0x41)], { type: 'application/pdf' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.target = '_blank';
  document.body.appendChild(link);
  link.click();
  setTimeout(() => { link.remove(); URL.revokeObjectURL(url); }, 1000);
  return null;`;

const isRoot = process.getuid?.() === 0;

describe('download outcomes in the desktop shell', () => {
  const shell = useShellSession();
  const mounted: string[] = [];

  afterEach(() => {
    while (mounted.length) execFileSync('umount', [mounted.pop() ?? '']);
  });

  const downloads = () => shell.env.home.downloads;
  const listing = () => (existsSync(downloads()) ? readdirSync(downloads()).sort() : []);
  const outcomes = () => shell.session.execute<Outcome[]>('return window.__outcomes || [];');

  async function download(name: string, size: number): Promise<Outcome> {
    const before = (await outcomes()).length;
    await shell.session.execute(PAGE_DOWNLOAD, name, size);
    return waitFor(`the outcome of ${JSON.stringify(name)}`, async () => (await outcomes())[before], 30_000);
  }

  /** A small tmpfs over the download folder: a real full or read-only file system, no files of ours at risk. */
  function mountDownloads(options: string) {
    mkdirSync(downloads(), { recursive: true });
    execFileSync('mount', ['-t', 'tmpfs', '-o', options, 'murkel-test', downloads()]);
    mounted.push(downloads());
  }

  it('reports the final path of a saved file, also for a name holding line breaks', async () => {
    const saved = await download('sanitized_letter.pdf', 2000);
    expect(saved).toEqual({ suggestedName: 'sanitized_letter.pdf', ok: true, path: join(downloads(), 'sanitized_letter.pdf') });
    expect(readFileSync(saved.path ?? '').length).toBe(2000);

    const second = await download('sanitized_letter.pdf', 10);
    expect(second.path).toBe(join(downloads(), 'sanitized_letter (1).pdf'));

    // The line breaks are cleaned out of the name as every control character is, and the file is saved.
    const broken = await download('sanitized_bank\nletter\r.pdf', 10);
    expect(broken).toMatchObject({ suggestedName: 'sanitized_bank\nletter\r.pdf', ok: true });
    expect(broken.path).toBe(join(downloads(), 'sanitized_bankletter.pdf'));
    expect(existsSync(broken.path ?? '')).toBe(true);
    expect(listing().filter((name) => name.endsWith('.part'))).toEqual([]);
  });

  it('says the download folder cannot be created when its place is taken by a file', async () => {
    rmSync(downloads(), { recursive: true, force: true });
    writeFileSync(downloads(), 'not a folder');
    try {
      const outcome = await download('sanitized_photo.png', 10);
      expect(outcome).toEqual({ suggestedName: 'sanitized_photo.png', ok: false, error: 'the download folder cannot be created' });
    } finally {
      rmSync(downloads(), { force: true });
    }
  });

  it.skipIf(!isRoot)('says the folder is read-only and writes nothing there', async () => {
    mountDownloads('ro,size=1m');
    const outcome = await download('sanitized_photo.png', 10);
    expect(outcome).toEqual({ suggestedName: 'sanitized_photo.png', ok: false, error: 'the folder is read-only' });
    expect(listing()).toEqual([]);
  });

  it.skipIf(!isRoot)('says the disk is full and leaves no partial file', async () => {
    mountDownloads('size=256k');
    const outcome = await download('sanitized_scan.pdf', 2 * 1024 * 1024);
    expect(outcome).toEqual({ suggestedName: 'sanitized_scan.pdf', ok: false, error: 'the disk is full' });
    expect(listing()).toEqual([]);
    // A file that fits still saves afterwards.
    const small = await download('sanitized_scan.pdf', 1000);
    expect(small.ok).toBe(true);
    expect(listing()).toEqual(['sanitized_scan.pdf']);
  });
});
