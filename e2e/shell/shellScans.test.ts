/**
 * A scanned statement in the real desktop shell: its page is read on the device (engine, model and
 * worker served by the app's own scheme, no network), the planted values are listed as findings, and
 * the burnt output saved to the download folder no longer shows them to a reader.
 */
import { existsSync } from 'node:fs';
import { basename, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { burntPageImage, sourcePage, strokesLeft } from '../support/burntInk';
import { ocrFirstPage } from '../support/tools';
import { type PlantedValue, type ScanFixtures, SCAN_TURN, lineStart, makeScanFixtures, turned } from '../support/scanFixtures';
import { WATCH_READING } from '../support/scanChecks';
import { openSession, startShellEnvironment, waitFor, waitForApp } from './support/shellHarness';
import type { ElementRef, WebDriverSession } from './support/webDriver';

describe('a scanned statement in the desktop shell', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;
  let fixtures: ScanFixtures;
  const measured: string[] = [];

  beforeAll(async () => {
    fixtures = await makeScanFixtures();
    env = await startShellEnvironment();
    session = await openSession(env.driver);
    await waitForApp(session);
  });

  afterAll(async () => {
    console.info(measured.join('\n'));
    await session?.quit().catch(() => {});
    await env?.stop();
  });

  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const button = (label: string) =>
    session.execute<ElementRef | null>(
      "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && b.offsetParent !== null) ?? null;",
      label,
    );
  const rows = () => session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);");
  it('reads the scanned page and lists its values', async () => {
    const scan = fixtures.scans[1];
    await session.execute(WATCH_READING);
    await session.sendKeys(await session.findElement('#file-input'), scan.path);
    await waitFor('the reading to start', () => text('#reading-status').then((t) => t ?? undefined), 60_000);
    // Export while the page is read stops, says so and, asked to, waits for the reading.
    await session.click((await button('Export'))!);
    const question = await waitFor('the question', () => text('#still-reading-text').then((t) => t ?? undefined), 30_000);
    expect(question).toMatch(/^(Reading|Checking) page 1 of 1 \u2014 the result would miss what is still being read\.$/);
    expect(await text('#assistant-sidebar')).not.toContain('No sensitive entities');
    await session.click(await session.findElement('#still-reading-wait'));
    expect(await text('#export-dialog')).toBeNull();
    await waitFor('the reading to end', async () => (await text('#reading-status')) === null, 240_000);
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    expect(await text('#export-subtitle')).not.toMatch(/^0 sensitive zones/);
    await session.click(await session.findElement('#export-dialog button[aria-label="Close"]'));
    const times = await session.execute<{ started?: number; ended?: number }>('return window.__readingTimes;');
    measured.push(`${scan.name}: page read in ${Math.round((times.ended ?? NaN) - (times.started ?? NaN))} ms (render at 300 dpi, model start included)`);

    const listed = (await rows()).join('\n');
    const tails = ['9015', 'GB82 WEST', 'r.holloway@example.net', '07700 900461', 'JG 1', '9999'];
    const missed = tails.filter((t) => !listed.includes(t));
    measured.push(`findings listed: ${(await rows()).length}, missed: ${missed.join(', ') || 'none'}`);
    expect(missed).toEqual([]);
  }, 600_000);

  // A search over read text boxes what the reader recognised; the box must grow to the word's whole ink.
  let searched: PlantedValue;
  it('boxes a word searched for in the read text', async () => {
    searched = turned(await lineStart(0, 'Northbank'), SCAN_TURN);
    await session.sendKeys(await session.findElement('#find-redact-input'), 'Northbank');
    await waitFor('the match', async () => (await text('#find-redact-count')) === '1 match on 1 page', 30_000);
    await session.click(await session.findElement('#find-redact-all'));
    await waitFor('the search box', async () => (await rows()).some((r) => r.includes('Northbank')), 30_000);
  }, 120_000);

  it('burns the read values and saves a file in which a reader no longer finds them', async () => {
    const scan = fixtures.scans[1];
    const exportButton = await session.execute<ElementRef | null>(
      "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Export' && b.offsetParent !== null) ?? null;",
    );
    expect(exportButton).not.toBeNull();
    await session.click(exportButton!);
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    await session.click(await session.findElement('#export-save'));
    const name = `sanitized_${basename(scan.path)}`;
    await waitFor('where the file went', async () => (await text('#export-outcome')) === `Saved to Fetched files as ${name}`, 60_000);
    const saved = join(env.home.downloads, name);
    expect(existsSync(saved)).toBe(true);

    const read = ocrFirstPage(saved);
    // The unplanted text is still there, so the reader did read the page.
    expect(read).toMatch(/Statement period/);
    for (const v of scan.values) expect(read.replace(/\s/g, ''), v.kind).not.toContain(v.value.replace(/\s/g, ''));
    expect(read).not.toContain('Northbank');

    // Not a stroke of the searched word is left: its ink in the scan, against the burnt page image.
    const burnt = burntPageImage(saved);
    const source = sourcePage(scan.path, burnt.width, burnt.height);
    const { ink, left } = strokesLeft(source, burnt, searched, { width: 612, height: 792 });
    measured.push(`searched word: ${left} of ${ink} ink pixels left`);
    expect(ink).toBeGreaterThan(100);
    expect(left).toBe(0);
  }, 600_000);
});
