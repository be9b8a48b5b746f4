/** The main road in the real desktop shell: sample statement, export (which burns), save, certificate, on disk. */
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { PDFDocument, StandardFonts, TextRenderingMode, beginText, endText, moveText, setFontAndSize, setTextRenderingMode, showText } from 'pdf-lib';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { waitFor, useShellSession } from './shell/support/shellHarness';
import type { ElementRef } from './shell/support/webDriver';
import { makeFixtures } from './support/fixtures';
import { exifTags, pdfFontRows, pdfImages, pdfText, saltedDigest, sha256File } from './support/tools';

describe('the studio in the desktop shell', () => {
  const shell = useShellSession();

  const text = (css: string) => shell.session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  /** The button whose visible text is exactly the one given, for a real click through the driver. */
  const buttonNamed = (label: string) =>
    waitFor(`the button "${label}"`, () =>
      shell.session.execute<ElementRef | null>(
        "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && b.offsetParent !== null) ?? null;",
        label,
      ).then((element) => element ?? undefined),
    );

  it('opens the sample, burns and saves it into the download folder with its certificate', async () => {
    await shell.session.click(await buttonNamed('Try Sample Document'));
    await waitFor('the workspace', () => text('#workspace').then((t) => t !== null), 60_000);

    await shell.session.click(await buttonNamed('Export'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 60_000);
    expect(await text('#export-subtitle')).toMatch(/^4 sensitive zones permanently destroyed in \d+ms$/);

    await shell.session.click(await shell.session.findElement('#export-save'));
    // The dialog names the folder the shell wrote into, as the shell reported it.
    await waitFor('the save confirmation', async () => (await text('#export-save')) === 'Saved to Fetched files');
    expect(await text('#export-outcome')).toBe('Saved to Fetched files as sanitized_Confidential_Sample_Statement.png');
    const saved = join(shell.env.home.downloads, 'sanitized_Confidential_Sample_Statement.png');
    await waitFor('the saved image on disk', () => existsSync(saved));

    await shell.session.click(await shell.session.findElement('#export-audit'));
    const proof = join(shell.env.home.downloads, 'Murkel_Certificate_sanitized_Confidential_Sample_Statement.json');
    await waitFor('the certificate on disk', () => existsSync(proof) && readFileSync(proof, 'utf8').endsWith('}'));

    const tags = exifTags(saved);
    expect([tags['File:FileType'], tags['PNG:ImageWidth'], tags['PNG:ImageHeight']]).toEqual(['PNG', 680, 900]);
    const centre = execFileSync('convert', [saved, '-format', '%[fx:int(255*p{280,199}.r)]', 'info:'], { encoding: 'utf8' });
    expect(Number(centre)).toBeLessThan(30);
    const digest = sha256File(saved);
    expect(await text('#sanitized-sha256')).toBe(digest);
    const certificate = JSON.parse(readFileSync(proof, 'utf8'));
    expect(certificate.document.sanitized_sha256).toBe(digest);
    expect(certificate.document.original_filename).toBe(saltedDigest(certificate.document.original_filename_salt, 'Confidential_Sample_Statement.png'));
    expect(certificate.redaction_metrics.breakdown).toEqual({ financial: 2, identity: 1, contact: 1, faces: 0, custom: 0, personal: 0 });
    // The window's engine signs it with the studio's own Ed25519 key.
    expect(certificate.signing_key).toMatch(/^[0-9a-f]{64}$/);
    expect(certificate.signature).toMatch(/^[0-9a-f]{128}$/);
  });

  it('opens a chosen PDF, burns it and saves a flattened PDF into the download folder', async () => {
    const fixtures = await makeFixtures();
    await shell.session.click(await shell.session.findElement('#export-reset'));
    await waitFor('the landing screen', () => text('#browse-files').then((t) => t !== null));
    // The driver hands the path to the chooser's input, as picking it in the dialog would.
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), fixtures.statementPdf);
    await waitFor('the findings', () => shell.session.execute<number>("return document.querySelectorAll('#assistant-sidebar [data-box-row]').length;").then((n) => n === 6), 90_000);
    // Until every page is checked, Export asks first.
    await waitFor('every page checked', async () => (await text('#reading-status')) === null, 120_000);

    await shell.session.click(await buttonNamed('Export'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    // This flow checks the image-only file; e2e/shell/shellSearchable.test.ts checks the searchable one.
    await shell.session.click(await shell.session.findElement('#export-searchable-text'));
    await waitFor('searchable text off', async () => (await text('#export-searchable-status'))?.startsWith('Off') === true);
    await shell.session.click(await shell.session.findElement('#export-save'));
    const saved = join(shell.env.home.downloads, 'sanitized_statement.pdf');
    await waitFor('the saved PDF on disk', () => existsSync(saved) && readFileSync(saved).subarray(-6).toString().includes('EOF'));
    expect(pdfText(saved).replace(/\s/g, '')).toBe('');
    expect(pdfFontRows(saved)).toEqual([]);
    expect(pdfImages(saved).map((i) => [i.page, i.width, i.height])).toEqual([[1, 1224, 1584], [2, 1190, 1684], [3, 1584, 1224]]);
    expect(await text('#sanitized-sha256')).toBe(sha256File(saved));
  });

  it('opens a camera photo upright and saves it without metadata, saying where it went', async () => {
    const fixtures = await makeFixtures();
    await shell.session.click(await shell.session.findElement('#export-reset'));
    await waitFor('the landing screen', () => text('#browse-files').then((t) => t !== null));
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), fixtures.cameraJpeg);
    await waitFor('the metadata banner', () => text('#metadata-banner').then((t) => t ?? undefined), 90_000);

    // The photo is read for text first; until then Export asks.
    await waitFor('the photo read', async () => (await text('#reading-status')) === null, 240_000);
    await shell.session.click(await buttonNamed('Export'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    await shell.session.click(await shell.session.findElement('#export-save'));
    await waitFor('the save confirmation', async () => (await text('#export-outcome')) === 'Saved to Fetched files as sanitized_camera.png');
    const saved = join(shell.env.home.downloads, 'sanitized_camera.png');
    await waitFor('the saved photo on disk', () => existsSync(saved));
    await waitFor('the complete photo', async () => (await text('#sanitized-sha256')) === sha256File(saved));
    const tags = exifTags(saved);
    expect([tags['File:FileType'], tags['PNG:ImageWidth'], tags['PNG:ImageHeight']]).toEqual(['PNG', 300, 400]);
    expect(Object.keys(tags).filter((k) => /GPS|Make|Model|Orientation/.test(k))).toEqual([]);
    const red = execFileSync('convert', [saved, '-format', '%[fx:int(255*p{150,20}.r)],%[fx:int(255*p{150,380}.b)]', 'info:'], { encoding: 'utf8' });
    expect(red.split(',').map(Number).every((v) => v > 150)).toBe(true);
  });

  it('lists a card number in invisible text under Hidden in this file and boxes only the one on paper', async () => {
    const pdf = await PDFDocument.create();
    const font = await pdf.embedFont(StandardFonts.Helvetica);
    const page = pdf.addPage([612, 792]);
    page.drawText('Card 4111 1111 1111 1111', { x: 72, y: 700, size: 14, font });
    const name = page.node.newFontDictionary(font.name, font.ref);
    page.pushOperators(beginText(), setFontAndSize(name, 14), setTextRenderingMode(TextRenderingMode.Invisible), moveText(72, 600), showText(font.encodeText('Card 5555 5555 5555 4444')), endText());
    const path = join(mkdtempSync(join(tmpdir(), 'murkel-hidden-')), 'hidden-text.pdf');
    writeFileSync(path, await pdf.save());

    await shell.session.click(await shell.session.findElement('#export-reset'));
    await waitFor('the landing screen', () => text('#browse-files').then((t) => t !== null));
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), path);
    await waitFor('the workspace', () => text('#workspace').then((t) => t !== null), 90_000);
    const rows = await shell.session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);");
    expect(rows).toHaveLength(1);
    expect(rows[0]).toContain('1111');
    await shell.session.click(await shell.session.findElement('#hidden-data-card button'));
    const listed = await waitFor('the listing', () => text('#unreached-findings').then((t) => t ?? undefined));
    expect(listed).toContain('4444');
    expect(listed).toContain('Not boxed');
  });
});
