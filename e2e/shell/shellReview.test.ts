/**
 * Review in the real desktop shell: a surname typeset with a ligature is found on every page and
 * burnt out of every page, and leaving the burnt but unsaved document asks, offering Export first.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { LIGATURE_SURNAME, ligatureLetterPdf } from '../../app/detect/testing/ligaturePdf';
import { useShellSession, waitFor } from './support/shellHarness';

describe('review in the desktop shell', () => {
  const shell = useShellSession();
  const text = (css: string) => shell.session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);

  it('finds the ligature surname on every page, burns it out, and asks before leaving the unsaved output', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'murkel-shell-review-'));
    const letter = join(dir, 'letter.pdf');
    writeFileSync(letter, await ligatureLetterPdf());
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), letter);
    await waitFor('the workspace', () => text('#workspace').then((t) => t !== null), 90_000);
    await waitFor('every page checked', async () => (await text('#reading-status')) === null, 120_000);

    await shell.session.sendKeys(await shell.session.findElement('#find-redact-input'), LIGATURE_SURNAME);
    await waitFor('the matches', async () => (await text('#find-redact-count')) === '3 matches on 3 pages', 30_000);
    expect(await shell.session.execute<number>("return document.querySelectorAll('[data-find-highlight]').length;")).toBeGreaterThan(0);
    await shell.session.click(await shell.session.findElement('#find-redact-all'));

    // New File before anything was saved: asked, with Export first, which opens the export and stays.
    await shell.session.click(await shell.session.findElement('#new-file'));
    await waitFor('the question', () => text('#discard-dialog').then((t) => t ?? undefined), 30_000);
    await shell.session.click(await shell.session.findElement('#discard-export-first'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    await shell.session.click(await shell.session.findElement('#export-save'));
    await waitFor('where the file went', async () => (await text('#export-outcome')) === 'Saved to Fetched files as sanitized_letter.pdf', 60_000);

    const saved = join(shell.env.home.downloads, 'sanitized_letter.pdf');
    execFileSync('pdftoppm', ['-r', '200', '-gray', '-png', saved, join(dir, 'burnt')]);
    const read = [1, 2, 3]
      .map((n) => execFileSync('tesseract', [join(dir, `burnt-${n}.png`), '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }))
      .join('\n');
    expect(read).toMatch(/Thank you for your letter/);
    expect(read).not.toMatch(/whit|field|eld,/i);
  }, 600_000);
});
