/**
 * A printed statement whose fonts map the drawn digits and letters to other letters, in the real
 * desktop shell: the fonts are checked against the ink, the sidebar says the text layer was not
 * used, the card number, e-mail and sort code are boxed where they are printed, and the file saved
 * after the burn shows no stroke of any of them.
 */
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { burntPageImage, sourcePage, strokesLeft } from '../support/burntInk';
import { makeLyingFontStatement } from '../support/lyingFonts';
import type { ScanFixture } from '../support/scanFixtures';
import { SHOWN_BOXES, type ShownBox, missedValues } from '../support/scanChecks';
import { ocrFirstPage } from '../support/tools';
import { exportAndSave, useShellSession, waitFor } from './support/shellHarness';

const A4 = { width: 595.28, height: 841.89 };

describe('fonts that lie about what they draw, in the desktop shell', () => {
  const shell = useShellSession();
  let statement: ScanFixture;

  beforeAll(async () => {
    statement = await makeLyingFontStatement(mkdtempSync(join(tmpdir(), 'murkel-shell-lying-fonts-')));
  });

  const text = (css: string) => shell.session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);

  it('reads the page from its print, boxes every value, and the saved burn leaves none of their strokes', async () => {
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), statement.path);
    await waitFor('the note that the text layer was not used', async () => /text layer does not say what the page shows/.test((await text('#reading-notes')) ?? ''), 240_000);
    await waitFor('every value boxed', async () => missedValues(await shell.session.execute<ShownBox[]>(SHOWN_BOXES), statement.values).length === 0, 120_000);
    await waitFor('the reading to end', async () => (await text('#reading-status')) === null, 240_000);

    const saved = await exportAndSave(shell.session, shell.env.home.downloads);
    expect(saved).toBe(join(shell.env.home.downloads, `sanitized_${basename(statement.path)}`));
    expect(existsSync(saved)).toBe(true);

    const burnt = burntPageImage(saved);
    const source = sourcePage(statement.path, burnt.width, burnt.height);
    for (const value of statement.values) {
      const { ink, left } = strokesLeft(source, burnt, value, A4);
      expect(ink, value.kind).toBeGreaterThan(100);
      expect(left, `${value.kind}: ${left} of ${ink} ink pixels left in the clear`).toBe(0);
    }
    const read = ocrFirstPage(saved);
    expect(read).toMatch(/Completion statement/);
    for (const v of statement.values) expect(read.replace(/\s/g, ''), v.kind).not.toContain(v.value.replace(/\s/g, ''));
  }, 600_000);
});
