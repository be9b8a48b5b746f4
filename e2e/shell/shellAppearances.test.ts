/**
 * A form whose field says "N/A" while its appearance shows a card number, in the real desktop shell:
 * the card is boxed where it is drawn, the field is listed by what it draws, and the saved output no
 * longer shows the card to a reader.
 */
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { APPEARANCE_CASES, APPEARANCE_PAGE_TITLE, makeAppearancePdf } from '../../app/detect/testing/appearancePdf';
import { ocrFirstPage } from '../support/tools';
import { useShellSession, waitFor } from './support/shellHarness';
import type { ElementRef } from './support/webDriver';

describe('what a form draws, in the desktop shell', () => {
  const shell = useShellSession();
  const text = (css: string) => shell.session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const [field] = APPEARANCE_CASES;

  it('boxes the card a field shows over its value "N/A", lists the field by it, and burns it', async () => {
    const path = join(mkdtempSync(join(tmpdir(), 'murkel-drawn-')), 'drawn-form.pdf');
    writeFileSync(path, await makeAppearancePdf());
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), path);
    await waitFor('the workspace', () => text('#workspace').then((t) => t !== null), 90_000);
    await waitFor('every page checked', async () => (await text('#reading-status')) === null, 240_000);

    const rows = await shell.session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);");
    expect(rows.join('\n')).toContain(field.draws.slice(-4));
    await shell.session.click(await shell.session.findElement('#hidden-data-card button'));
    const listed = await waitFor('the listing', () => text('#drawn-appearances').then((t) => t ?? undefined));
    expect(listed).toContain(`Text field draws${field.draws}`);
    expect(listed).toContain('holds “N/A”');

    const exportButton = await shell.session.execute<ElementRef | null>(
      "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Export' && b.offsetParent !== null) ?? null;",
    );
    await shell.session.click(exportButton!);
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    await shell.session.click(await shell.session.findElement('#export-save'));
    const saved = join(shell.env.home.downloads, 'sanitized_drawn-form.pdf');
    await waitFor('where the file went', async () => (await text('#export-outcome')) === 'Saved to Fetched files as sanitized_drawn-form.pdf', 60_000);
    expect(existsSync(saved)).toBe(true);

    const read = ocrFirstPage(saved).replace(/\s/g, '');
    expect(read).toContain(APPEARANCE_PAGE_TITLE.replace(/\s/g, ''));
    for (const c of APPEARANCE_CASES) expect(read, c.name).not.toContain(c.draws.replace(/\s/g, '').slice(-8));
  }, 600_000);
});
