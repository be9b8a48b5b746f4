/** What a file hides, listed before the burn and gone after it; and a recipient verifying an output against its certificate. */
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import {
  BROKEN_XMP_PACKET,
  FIXTURE_AUTHOR,
  makeHiddenJpeg,
  makeHiddenPdf,
  withBadExifOffset,
} from '../app/inspect/testing/hiddenFixtures';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';
import { exifTags, sha256File } from './support/tools';

const suite = useStudioSuite();
const dir = mkdtempSync(join(tmpdir(), 'murkel-hidden-e2e-'));
const files = { pdf: join(dir, 'minutes.pdf'), brokenPdf: join(dir, 'looped.pdf'), jpeg: join(dir, 'holiday.jpg'), badJpeg: join(dir, 'bad-exif.jpg') };

beforeAll(async () => {
  writeFileSync(files.pdf, await makeHiddenPdf());
  writeFileSync(files.brokenPdf, await makeHiddenPdf({ loopRevisions: true, xmp: BROKEN_XMP_PACKET }));
  const jpeg = makeHiddenJpeg(dir);
  writeFileSync(files.jpeg, jpeg);
  writeFileSync(files.badJpeg, withBadExifOffset(jpeg));
});

/** Opens the card and gives each listed category's count, and the categories listed as unreadable. */
async function hiddenCard(page: Page): Promise<{ counts: Record<string, number>; unreadable: string[]; text: string }> {
  const card = page.locator('#hidden-data-card');
  await eventually(() => card.locator('[data-hidden-pill]').textContent(), { timeout: 30_000 }).not.toBe('Reading…');
  expect(await page.locator('#hidden-data-body').count()).toBe(0);
  await card.getByRole('button', { name: /Hidden in this file/ }).click();
  return page.$eval('#hidden-data-card', (el) => ({
    counts: Object.fromEntries(
      [...el.querySelectorAll('[data-hidden-category]')].map((row) => [
        row.getAttribute('data-hidden-category'),
        Number(row.querySelector('[data-hidden-count]')?.textContent),
      ]),
    ),
    unreadable: [...el.querySelectorAll('[data-hidden-unreadable]')].map((row) => row.getAttribute('data-hidden-unreadable') ?? ''),
    text: el.textContent ?? '',
  }));
}

async function exportAndOpenDialog(page: Page): Promise<void> {
  await page.getByRole('button', { name: /^Export$/ }).first().click();
  await page.waitForSelector('#export-dialog', { timeout: 120_000 });
}

async function proofRows(page: Page): Promise<Record<string, [string, string]>> {
  return page.$$eval('#hidden-data-proof [data-proof-category]', (rows) =>
    Object.fromEntries(
      rows.map((row) => [
        row.getAttribute('data-proof-category'),
        [row.querySelector('[data-proof-before]')?.textContent ?? '', row.querySelector('[data-proof-after]')?.textContent ?? ''],
      ]),
    ),
  );
}

async function verify(page: Page, file: string, certificate: string): Promise<{ verdict: string | null; text: string }> {
  await page.setInputFiles('#verify-file', file);
  await page.setInputFiles('#verify-certificate', certificate);
  const verdict = page.locator('#verify-verdict');
  await verdict.waitFor();
  return { verdict: await verdict.getAttribute('data-verdict'), text: (await verdict.textContent()) ?? '' };
}

describe('hidden data of a PDF', () => {
  it('is listed before the burn, shown removed after it, counted in the certificate, and the output verifies', async () => {
    const page = suite.browser.page;
    const out = mkdtempSync(join(dir, 'out-'));
    await page.goto(suite.server.url);
    await chooseFile(page, files.pdf);
    await waitForWorkspace(page);

    const before = await hiddenCard(page);
    expect(before.counts).toEqual({
      info: 4, xmp: 1, revisions: 3, attachments: 1, javascript: 1, links: 1,
      formFields: 3, annotations: 1, bookmarks: 2, layers: 2, invisibleText: 3, textUnderImages: 1,
    });
    expect(before.text).toContain(FIXTURE_AUTHOR);
    expect(before.text).toContain('salaries.csv');
    expect(before.text).toContain('Draft notes');
    expect(before.unreadable).toEqual([]);

    await exportAndOpenDialog(page);
    expect(await page.locator('#hidden-data-removed').textContent()).toBe(
      'Removed: title, author, creator tool, created, 1 XMP packet, 3 earlier revisions, 1 attachment, 1 script or action, 1 outside link, ' +
        '3 form fields, 1 annotation, 2 bookmarks, 2 layers, 3 invisible text runs, 1 text run under an image',
    );
    const rows = await proofRows(page);
    expect(Object.keys(rows)).toHaveLength(12);
    expect(Object.values(rows).every(([, after]) => after.startsWith('0'))).toBe(true);
    expect(rows.info).toEqual(['4', '0 (fixed entries only)']);

    const saved = await download(page, page.locator('#export-save'), out);
    const proof = await download(page, page.locator('#export-audit'), out);
    const certificate = JSON.parse(readFileSync(proof.path, 'utf8'));
    expect(certificate.redaction_metrics.hidden_data.found_in_original).toEqual(before.counts);
    expect(Object.values(certificate.redaction_metrics.hidden_data.remaining_in_output)).toEqual(new Array(12).fill(0));
    expect(readFileSync(proof.path, 'utf8')).not.toContain(FIXTURE_AUTHOR);

    // A recipient checks the output on the landing screen.
    await page.click('#export-reset');
    await page.waitForSelector('#landing-screen');
    await page.click('#verify-open');
    expect(await page.locator('#verify-dialog').evaluate((d) => (d as HTMLDialogElement).open && d.matches(':modal'))).toBe(true);

    const right = await verify(page, saved.path, proof.path);
    expect(right.verdict).toBe('match');
    expect(await page.locator('[data-fact="pages"]').textContent()).toBe('1');
    expect(await page.locator('[data-fact="boxes"]').textContent()).toBe('0');
    expect(await page.locator('[data-fact="file-sha256"]').textContent()).toBe(sha256File(saved.path));
    // Saved searchable (the default): Verify repeats the check of its text against the burnt boxes.
    expect(certificate.redaction_metrics.text_layer_added).toBe(true);
    expect(await page.locator('[data-fact="text-layer"]').textContent()).toMatch(/^Checked: no word inside a burnt box/);
    // Signed in this very window, so by this studio's own key.
    expect(certificate.signing_key).toMatch(/^[0-9a-f]{64}$/);
    expect(await page.locator('[data-fact="signature"]').textContent()).toBe(`Signed by this studio (key ${certificate.signing_key.slice(0, 16)}…)`);

    const changed = readFileSync(saved.path);
    changed[changed.length - 10] ^= 0x20;
    writeFileSync(join(out, 'changed.pdf'), changed);
    const wrong = await verify(page, join(out, 'changed.pdf'), proof.path);
    expect(wrong.verdict).toBe('mismatch');
    expect(wrong.text).toContain('does NOT match');
    // The verdict's text colour, painted and read back as RGB whatever colour space the style names.
    const [r, g, b] = await page.locator('#verify-verdict p').first().evaluate((p) => {
      const context = document.createElement('canvas').getContext('2d')!;
      context.fillStyle = getComputedStyle(p).color;
      context.fillRect(0, 0, 1, 1);
      return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    });
    expect(r).toBeGreaterThan(g + 80);
    expect(r).toBeGreaterThan(b + 80);

    writeFileSync(join(out, 'broken.json'), '{"document": {"sanitized_sha256": "abc"}}');
    const malformed = await verify(page, saved.path, join(out, 'broken.json'));
    expect(malformed.verdict).toBe('malformed');
    expect(malformed.text).toContain('"document.sanitized_sha256" is not a SHA-256 digest');

    await page.keyboard.press('Escape');
    await eventually(() => page.locator('#verify-dialog').evaluate((d) => (d as HTMLDialogElement).open)).toBe(false);
    expect(await page.evaluate(() => document.activeElement?.id)).toBe('verify-open');
    expect(suite.browser.errors).toEqual([]);
  });

  it('opens a PDF with a looping revision chain and a broken XMP packet, listing both as unreadable', async () => {
    const page = suite.browser.page;
    await page.goto(suite.server.url);
    await chooseFile(page, files.brokenPdf);
    await waitForWorkspace(page);
    const card = await hiddenCard(page);
    expect(card.unreadable.sort()).toEqual(['revisions', 'xmp']);
    expect(card.text).toContain('The revision chain loops back on itself');
    expect(card.counts.attachments).toBe(1);

    await exportAndOpenDialog(page);
    expect(await page.locator('#hidden-data-proof').textContent()).toContain('Not readable in the original: Earlier revisions, XMP metadata.');
  });
});

describe('hidden data of a photo', () => {
  it('lists camera data, position, IPTC, profile, maker note and thumbnail, and the stripped output holds none', async () => {
    const page = suite.browser.page;
    const out = mkdtempSync(join(dir, 'photo-out-'));
    await page.goto(suite.server.url);
    await chooseFile(page, files.jpeg);
    await waitForWorkspace(page);
    const card = await hiddenCard(page);
    expect(card.counts).toMatchObject({ gps: 1, xmp: 1, iptc: 2, icc: 1, makerNotes: 1, thumbnails: 1 });
    expect(card.text).toContain('51.50070° N, 0.12460° W');

    await exportAndOpenDialog(page);
    expect(await page.locator('#hidden-data-removed').textContent()).toMatch(
      /^Removed: \d+ EXIF entries, 1 GPS position, 1 XMP packet, 2 IPTC entries, 1 ICC profile, 1 maker note, 1 thumbnail$/,
    );
    const saved = await download(page, page.locator('#export-save'), out);
    const groups = new Set(Object.keys(exifTags(saved.path)).map((k) => k.split(':')[0]));
    for (const group of ['IFD0', 'GPS', 'XMP-dc', 'IPTC', 'ICC_Profile', 'IFD1']) expect(groups.has(group)).toBe(false);
  });

  it('opens a photo whose EXIF offset is bad, listing EXIF as unreadable', async () => {
    const page = suite.browser.page;
    await page.goto(suite.server.url);
    await chooseFile(page, files.badJpeg);
    await waitForWorkspace(page);
    const card = await hiddenCard(page);
    expect(card.unreadable).toEqual(['exif']);
    expect(card.counts).toMatchObject({ xmp: 1, iptc: 2 });
  });
});
