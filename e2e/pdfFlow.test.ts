/** The main road of a PDF: review, edit, find, burn, export, save and prove, checked with the real PDF tools. */
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { SEARCH_PHRASE, STATEMENT_PAGE_SIZES } from './support/fixtures';
import { chooseFile, download, eventually, rowWith, sidebarRows, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';
import { pdfFontRows, pdfImages, pdfInfoDictionary, pdfPageSizes, pdfText, saltedDigest, sha256File } from './support/tools';
import { execFileSync } from 'node:child_process';

const suite = useStudioSuite();

/** Colour of one pixel of an extracted page image, as "r,g,b". */
function pixel(png: string, x: number, y: number): number[] {
  const out = execFileSync('convert', [png, '-format', `%[fx:int(255*p{${x},${y}}.r)],%[fx:int(255*p{${x},${y}}.g)],%[fx:int(255*p{${x},${y}}.b)]`, 'info:'], {
    encoding: 'utf8',
  });
  return out.split(',').map(Number);
}

describe('a PDF from chooser to certificate', () => {
  it('finds, edits, burns and delivers a sanitized PDF and a matching certificate', async () => {
    const page = suite.browser.page;
    const out = mkdtempSync(join(tmpdir(), 'murkel-pdf-out-'));
    await page.goto(suite.server.url);

    // The firm name is set before the burn, so the certificate carries it.
    await page.click('#firm-name-button');
    await page.getByTestId('firm-name-input').fill('  Orrelby & Partners LLP  ');
    await page.getByRole('button', { name: 'Save', exact: true }).click();

    await chooseFile(page, suite.fixtures.statementPdf);
    await waitForWorkspace(page);
    await eventually(() => page.locator('#assistant-sidebar [data-box-row]').count(), { timeout: 30_000 }).toBe(6);

    const found = await sidebarRows(page);
    const pagesOf = (key: string) => (found[key] ?? []).map((r) => r.page).sort();
    expect(Object.keys(found).sort()).toEqual(['contact', 'financial', 'identity']);
    expect(pagesOf('financial')).toEqual([1, 2]);
    expect(pagesOf('identity')).toEqual([1, 3]);
    expect(pagesOf('contact')).toEqual([1, 2]);
    await eventually(() => page.locator('#page-nav').textContent()).toContain('1 / 3');

    // Dismiss the mobile number.
    await rowWith(page, '07700').getByTitle('Active (Click to disable)').click();
    await eventually(() => rowWith(page, '07700').getByTitle('Disabled (Click to enable)').count()).toBe(1);

    // Draw a zone on page 1.
    await page.getByRole('button', { name: /Draw Zone/ }).click();
    const sheet = page.locator('[data-page]').first();
    const area = (await sheet.boundingBox())!;
    await page.mouse.move(area.x + area.width * 0.55, area.y + area.height * 0.6);
    await page.mouse.down();
    await page.mouse.move(area.x + area.width * 0.7, area.y + area.height * 0.65, { steps: 5 });
    await page.mouse.move(area.x + area.width * 0.8, area.y + area.height * 0.7, { steps: 5 });
    await page.mouse.up();
    await eventually(async () => (await sidebarRows(page)).custom?.length ?? 0).toBe(1);
    // The new zone is selected: turn it by 45° with its rotation handle.
    const handle = (await page.locator('[data-rotate-handle]').boundingBox())!;
    const frame = (await page.locator('[data-box-frame]').filter({ has: page.locator('[data-rotate-handle]') }).first().boundingBox())!;
    const centre = { x: frame.x + frame.width / 2, y: frame.y + frame.height / 2 };
    // Grip its top, above the label bar: on a narrow zone the bar's buttons lie over the handle's middle.
    const grip = { x: handle.x + handle.width / 2, y: handle.y + 3 };
    const radius = Math.hypot(grip.x - centre.x, grip.y - centre.y);
    const start = Math.atan2(grip.y - centre.y, grip.x - centre.x);
    await page.mouse.move(grip.x, grip.y);
    await page.mouse.down();
    for (const step of [15, 30, 45]) {
      const a = start + (step * Math.PI) / 180;
      await page.mouse.move(centre.x + radius * Math.cos(a), centre.y + radius * Math.sin(a), { steps: 3 });
    }
    await page.mouse.up();
    expect(await page.locator('[data-rotate-handle]').getAttribute('title')).toMatch(/^Rotate redaction box \((4[3-7])°\)$/);

    // Find and redact the planted phrase on pages 2 and 3.
    await page.fill('#find-redact-input', SEARCH_PHRASE);
    await eventually(() => page.locator('#find-redact-count').textContent()).toBe('2 matches on 2 pages');
    await page.click('#find-redact-all');
    await eventually(() => page.locator('#find-redact-added').textContent()).toBe('Added 2. Review the boxes, then Burn.');
    expect((await sidebarRows(page)).custom.map((r) => r.page).sort()).toEqual([1, 2, 3]);

    // "Redact all" went to the first page with a match; the navigator and the arrow keys page on.
    const nav = () => page.locator('#page-nav').textContent();
    await eventually(nav).toContain('2 / 3');
    await page.click('#page-next');
    await eventually(nav).toContain('3 / 3');
    expect(await page.locator('#page-next').isDisabled()).toBe(true);
    await page.keyboard.press('ArrowLeft');
    await eventually(nav).toContain('2 / 3');

    // Restyle the SSN box, then undo and redo the restyle.
    await rowWith(page, 'Social Security').click();
    await eventually(() => page.locator('#page-nav').textContent()).toContain('1 / 3');
    await page.getByRole('button', { name: 'Whiteout', exact: true }).click();
    const ssnStyle = () => rowWith(page, 'Social Security').locator('[title^="Current style:"]').getAttribute('title');
    await eventually(ssnStyle).toBe('Current style: whiteout (Click to toggle)');
    await page.getByTitle('Undo (⌘Z / Ctrl+Z)').click();
    await eventually(ssnStyle).toBe('Current style: blackout (Click to toggle)');
    await page.keyboard.press('Control+y');
    await eventually(ssnStyle).toBe('Current style: whiteout (Click to toggle)');

    // Burn, then export.
    await page.getByRole('button', { name: /^Burn \(8\)/ }).click();
    await eventually(() => page.getByRole('button', { name: /Burned ✓/ }).count(), { timeout: 120_000 }).toBeGreaterThan(0);
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog');
    expect(await page.locator('#export-subtitle').textContent()).toMatch(/^8 sensitive zones permanently destroyed in \d+ms$/);
    expect(await page.locator('#certified-by').textContent()).toContain('Orrelby & Partners LLP');

    // This flow checks the image-only file; the searchable one has its own tests.
    await page.locator('#export-searchable-text').uncheck();
    const saved = await download(page, page.locator('#export-save'), out);
    expect(saved.name).toBe('sanitized_statement.pdf');
    expect(await page.locator('#export-save').textContent()).toBe('Save to Files');
    const proof = await download(page, page.locator('#export-audit'), out);
    expect(proof.name).toBe('Murkel_Certificate_sanitized_statement.json');

    // The saved PDF: images only, one per page at scale 2, on the source's page sizes, fixed information.
    expect(pdfText(saved.path).replace(/\s/g, '')).toBe('');
    expect(pdfFontRows(saved.path)).toEqual([]);
    const images = pdfImages(saved.path);
    expect(images.map((i) => [i.page, i.width, i.height])).toEqual(STATEMENT_PAGE_SIZES.map(([w, h], i) => [i + 1, w * 2, h * 2]));
    expect(pdfPageSizes(saved.path)).toEqual(STATEMENT_PAGE_SIZES.map(([w, h]) => [w, h]));
    const info = pdfInfoDictionary(saved.path);
    expect(Object.keys(info).sort()).toEqual(['Author', 'CreationDate', 'Creator', 'Keywords', 'ModDate', 'Producer', 'Subject', 'Title']);
    expect(info.Producer).toBe('Murkel Studio Engine v1.0 (100% Cryptographically Sanitized On-Device)');
    expect(info.Creator).toBe('Murkel Studio');
    expect([info.CreationDate, info.ModDate]).toEqual(['D:19700101000000Z', 'D:19700101000000Z']);
    expect([info.Title, info.Author, info.Subject]).toEqual(['', '', '']);

    // The card number on page 1 is burned black; the heading line above it is untouched white paper.
    execFileSync('pdfimages', ['-png', '-f', '1', '-l', '1', saved.path, join(out, 'p')]);
    const page1 = join(out, 'p-000.png');
    expect(pixel(page1, 2 * 120, 2 * (90 + 40) - 8).every((v) => v < 40)).toBe(true);
    expect(pixel(page1, 2 * 400, 2 * 90 - 8).every((v) => v > 240)).toBe(true);
    // The drawn zone (55–80 % across, 60–70 % down) is burned turned: black at its centre, paper at its old corner.
    const [pw, ph] = [1224, 1584];
    expect(pixel(page1, Math.round(pw * 0.675), Math.round(ph * 0.65)).every((v) => v < 40)).toBe(true);
    expect(pixel(page1, Math.round(pw * 0.555), Math.round(ph * 0.605)).every((v) => v > 240)).toBe(true);

    // Where the SSN's digits were inked in the source, the whiteout box has left paper white.
    execFileSync('pdftoppm', ['-r', '144', '-f', '1', '-l', '1', '-png', suite.fixtures.statementPdf, join(out, 'src')]);
    const darkest = (png: string) =>
      Number(execFileSync('convert', [png, '-crop', '20x12+260+404', '+repage', '-colorspace', 'Gray', '-format', '%[fx:int(255*minima)]', 'info:'], { encoding: 'utf8' }));
    expect(darkest(join(out, 'src-1.png'))).toBeLessThan(100);
    expect(darkest(page1)).toBeGreaterThan(240);

    // The certificate agrees with the files and with what was burned.
    const certificateText = readFileSync(proof.path, 'utf8');
    const certificate = JSON.parse(certificateText);
    // The searched words and the file name travel only as salted digests, unless asked for.
    const salt = certificate.document.original_filename_salt;
    expect(salt).toMatch(/^[0-9a-f]{32}$/);
    expect(certificate.document).toEqual({
      original_filename: saltedDigest(salt, 'statement.pdf'),
      file_type: 'pdf',
      original_sha256: sha256File(suite.fixtures.statementPdf),
      sanitized_sha256: sha256File(saved.path),
      total_pages: 3,
      original_filename_salt: salt,
    });
    expect(certificate.redaction_metrics.total_redactions_applied).toBe(8);
    expect(certificate.redaction_metrics.breakdown).toEqual({ financial: 2, identity: 2, contact: 1, faces: 0, custom: 3, personal: 0 });
    expect(certificate.redaction_metrics.find_and_redact_terms).toEqual([saltedDigest(salt, SEARCH_PHRASE)]);
    expect(certificate.redaction_metrics.find_and_redact_terms_salt).toBe(salt);
    expect(certificateText).not.toContain(SEARCH_PHRASE);
    await page.check('#export-include-terms');
    const inClear = JSON.parse(readFileSync((await download(page, page.locator('#export-audit'), join(out, 'clear'))).path, 'utf8'));
    expect(inClear.redaction_metrics.find_and_redact_terms).toEqual([SEARCH_PHRASE]);
    expect(inClear.document.original_filename).toBe('statement.pdf');
    expect(certificate.certified_by).toBe('Orrelby & Partners LLP');
    expect(Object.keys(certificate).slice(-3)).toEqual(['certified_by', 'signing_key', 'signature']);
    expect(certificateText).toBe(JSON.stringify(certificate, null, 2));
    expect(await page.locator('#sanitized-sha256').textContent()).toBe(sha256File(saved.path));
    expect(await page.locator('#original-sha256').textContent()).toBe(sha256File(suite.fixtures.statementPdf));

    // Sanitize Another returns to the landing screen with nothing open.
    await page.click('#export-reset');
    await page.waitForSelector('#landing-screen');
    expect(await page.locator('#export-dialog').count()).toBe(0);
    expect(suite.browser.errors).toEqual([]);
  });
});
