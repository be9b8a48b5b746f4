/**
 * The searchable sanitized PDF in the real desktop shell: the burnt pages are read in the window,
 * the saved file's text holds the statement's headings and none of the values that were burnt,
 * and its certificate records the layer and the check.
 */
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { REPO, waitFor, useShellSession } from './support/shellHarness';
import type { ElementRef } from './support/webDriver';
import { makeFixtures } from '../support/fixtures';
import { pdfFontRows, pdfText, sha256File } from '../support/tools';

/** The dialog as it looks in the window, kept with the build for a look by eye. */
const SHOTS = join(REPO, 'build/screenshots');

const BURNT = ['4111', 'jane.example', '219-09', '2190', 'GB29', 'NWBK', '07700', 'AB 12', 'AB12'];

describe('a searchable sanitized PDF in the desktop shell', () => {
  const shell = useShellSession();
  const text = (css: string) => shell.session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const attribute = (css: string, name: string) =>
    shell.session.execute<string | null>('return document.querySelector(arguments[0])?.getAttribute(arguments[1]) ?? null;', css, name);
  const exportButton = () =>
    waitFor('the Export button', () =>
      shell.session
        .execute<ElementRef | null>("return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Export' && b.offsetParent !== null) ?? null;")
        .then((element) => element ?? undefined),
    );

  it('reads the burnt pages and saves a file whose text keeps the headings and none of the burnt values; Verify repeats the check', async () => {
    const fixtures = await makeFixtures();
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), fixtures.statementPdf);
    await waitFor('the findings', () => shell.session.execute<number>("return document.querySelectorAll('#assistant-sidebar [data-box-row]').length;").then((n) => n === 6), 90_000);
    await waitFor('every page checked', async () => (await text('#reading-status')) === null, 120_000);
    await shell.session.click(await exportButton());
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    expect(await attribute('#export-searchable-text', 'type')).toBe('checkbox');
    await waitFor('the searchable file', async () => (await attribute('#export-searchable-status', 'data-searchable')) === 'ready', 240_000);
    expect(await text('#export-searchable-status')).toMatch(/^Searchable: \d+ words read from the burnt pages and checked/);
    mkdirSync(SHOTS, { recursive: true });
    writeFileSync(join(SHOTS, 'export-searchable.png'), Buffer.from(await shell.session.command<string>('GET', '/screenshot'), 'base64'));

    await shell.session.click(await shell.session.findElement('#export-save'));
    const saved = join(shell.env.home.downloads, 'sanitized_statement.pdf');
    await waitFor('the saved PDF on disk', () => existsSync(saved) && readFileSync(saved).subarray(-6).toString().includes('EOF'), 60_000);
    const found = pdfText(saved);
    for (const heading of [/Quarterly\s+statement/, /Transfers\s+and\s+contacts/, /Identity\s+and\s+notes/]) expect(found).toMatch(heading);
    for (const value of BURNT) expect(found.replace(/\s+/g, ' '), value).not.toContain(value);
    expect(pdfFontRows(saved).join('\n')).toContain('Helvetica');
    expect(await text('#sanitized-sha256')).toBe(sha256File(saved));

    await shell.session.click(await shell.session.findElement('#export-audit'));
    const proof = join(shell.env.home.downloads, 'Murkel_Certificate_sanitized_statement.json');
    await waitFor('the certificate on disk', () => existsSync(proof) && readFileSync(proof, 'utf8').endsWith('}'));
    const certificate = JSON.parse(readFileSync(proof, 'utf8'));
    expect(certificate.document.sanitized_sha256).toBe(sha256File(saved));
    expect(certificate.redaction_metrics.text_layer_added).toBe(true);
    expect(certificate.redaction_metrics.text_layer_check.result).toBe('passed');

    // A recipient verifies the saved file: the window repeats the check of its text.
    await shell.session.click(await shell.session.findElement('#export-reset'));
    await waitFor('the landing screen', () => text('#verify-open').then((t) => t !== null), 60_000);
    await shell.session.click(await shell.session.findElement('#verify-open'));
    await shell.session.sendKeys(await shell.session.findElement('#verify-file'), saved);
    await shell.session.sendKeys(await shell.session.findElement('#verify-certificate'), proof);
    await waitFor('the verdict', async () => (await attribute('#verify-verdict', 'data-verdict')) ?? undefined, 60_000);
    expect(await attribute('#verify-verdict', 'data-verdict')).toBe('match');
    expect(await text('[data-fact="text-layer"]')).toMatch(/^Checked: no word inside a burnt box \(the text was checked against \d+ burnt values when the file was made\)$/);
  }, 600_000);
});
