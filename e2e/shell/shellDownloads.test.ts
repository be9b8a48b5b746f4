/** Downloads started by the page land complete in the XDG download folder, never over an existing file. */
import { existsSync, mkdirSync, readdirSync, readFileSync, watch, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { execFile } from 'node:child_process';
import { statSync } from 'node:fs';
import { promisify } from 'node:util';
import {
  AUTOMATION_BINARY,
  descendantRunning,
  findWindow,
  isRunning,
  SHELL_TITLE,
  waitFor,
  X11_HELPER,
  useShellSession,
} from './support/shellHarness';

/** Deterministic bytes, the same in the page and here. */
function expectedBytes(size: number, seed: number): Buffer {
  const out = Buffer.alloc(size);
  let x = seed;
  for (let i = 0; i < size; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    out[i] = x >>> 24;
  }
  return out;
}

const PAGE_DOWNLOAD = `
  const [name, size, seed] = arguments;
  const bytes = new Uint8Array(size);
  let x = seed;
  for (let i = 0; i < size; i++) { x = (Math.imul(x, 1103515245) + 12345) >>> 0; bytes[i] = x >>> 24; }
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/pdf' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.target = '_blank';
  document.body.appendChild(link);
  link.click();
  setTimeout(() => { link.remove(); URL.revokeObjectURL(url); }, 1000);
  return null;`;

describe('downloads in the desktop shell', () => {
  const shell = useShellSession();

  const listing = () => (existsSync(shell.env.home.downloads) ? readdirSync(shell.env.home.downloads).sort() : []);

  it('saves into the download folder, creating it, and counts up instead of overwriting', async () => {
    expect(existsSync(shell.env.home.downloads)).toBe(false);
    await shell.session.execute(PAGE_DOWNLOAD, 'sanitized_statement.pdf', 3_000_000, 7);
    await waitFor('the first download', () => listing().includes('sanitized_statement.pdf'));
    await shell.session.execute(PAGE_DOWNLOAD, 'sanitized_statement.pdf', 1000, 8);
    await waitFor('the second download', () => listing().includes('sanitized_statement (1).pdf'));
    await waitFor('no partial files left', () => listing().every((name) => !name.endsWith('.part')));

    expect(listing()).toEqual(['sanitized_statement (1).pdf', 'sanitized_statement.pdf']);
    expect(readFileSync(join(shell.env.home.downloads, 'sanitized_statement.pdf')).equals(expectedBytes(3_000_000, 7))).toBe(true);
    expect(readFileSync(join(shell.env.home.downloads, 'sanitized_statement (1).pdf')).equals(expectedBytes(1000, 8))).toBe(true);
  });

  it('keeps a file that was there before and makes suggested names safe', async () => {
    writeFileSync(join(shell.env.home.downloads, 'Murkel_Certificate_x.json'), 'mine');
    await shell.session.execute(PAGE_DOWNLOAD, 'Murkel_Certificate_x.json', 10, 1);
    // WebKit adds the extension of the blob's type to a name that has none.
    await shell.session.execute(PAGE_DOWNLOAD, '.profile', 10, 2);
    await waitFor('both downloads', () => listing().includes('Murkel_Certificate_x (1).json') && listing().includes('profile.pdf')).catch(
      (error: Error) => {
        throw new Error(`${error.message}; the folder holds ${JSON.stringify(listing())}`);
      },
    );
    expect(readFileSync(join(shell.env.home.downloads, 'Murkel_Certificate_x.json'), 'utf8')).toBe('mine');
    expect(listing().filter((name) => name.startsWith('.'))).toEqual([]);
    expect(readdirSync(shell.env.home.root).filter((name) => name.includes('profile'))).toEqual([]);
  });

  // Last: it ends the shell.
  it('finishes a running download before the closed window lets the process end', async () => {
    // Big enough to take a good part of a second: a download that is over before the window is
    // closed would prove nothing.
    const size = 600 * 1024 * 1024;
    const shellPid = descendantRunning(shell.env.driver.process, AUTOMATION_BINARY);
    expect(shellPid).toBeDefined();
    const window = await findWindow(shell.env.screen.display, SHELL_TITLE);
    mkdirSync(shell.env.home.downloads, { recursive: true });
    // Watched rather than polled: the partial file can come and go between two looks at the folder.
    const underWay = new Promise<void>((resolve, reject) => {
      const watcher = watch(shell.env.home.downloads, (_event, name) => {
        if (name !== '.large.bin.part') return;
        clearTimeout(timer);
        watcher.close();
        resolve();
      });
      const timer = setTimeout(() => {
        watcher.close();
        reject(new Error(`the download never started; the folder holds ${JSON.stringify(listing())}`));
      }, 30_000);
    });
    // Nobody waits for it until the download is started below.
    underWay.catch(() => undefined);
    await shell.session.execute(`
      const bytes = new Uint8Array(arguments[0]).fill(0x5a);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes]));
      link.download = 'large.bin';
      document.body.appendChild(link);
      link.click();
      return null;`, size);
    await underWay;
    expect(listing(), 'the download was over before the window could be closed').not.toContain('large.bin');
    await promisify(execFile)(X11_HELPER, ['close', window.id], { env: shell.env.home.env, timeout: 10_000 });
    await waitFor('the shell to end', () => !isRunning(shellPid ?? 0), 60_000);
    expect(listing()).toContain('large.bin');
    expect(statSync(join(shell.env.home.downloads, 'large.bin')).size).toBe(size);
    expect(listing().filter((name) => name.endsWith('.part'))).toEqual([]);
  });
});
