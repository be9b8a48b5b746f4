/**
 * Print turned round and photographed in perspective, in the real desktop shell: a scan stored
 * upside down, a phone photo of the statement and one of it lying turned 45° on the desk are read,
 * every planted value is listed, and the file saved after the burn shows no stroke of any of them.
 */
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type GreyRaster, burntPageImage, greyOf, sourcePage, strokesLeft } from '../support/burntInk';
import type { ScanFixture } from '../support/scanFixtures';
import { SIDEBAR_ROWS, unlistedValues } from '../support/scanChecks';
import { makeTurnedScans } from '../support/turnedScans';
import { openSession, startShellEnvironment, waitFor, waitForApp } from './support/shellHarness';
import type { ElementRef, WebDriverSession } from './support/webDriver';

describe('turned and photographed print in the desktop shell', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;
  let fixtures: ScanFixture[];

  beforeAll(async () => {
    fixtures = await makeTurnedScans(mkdtempSync(join(tmpdir(), 'murkel-shell-turned-')));
    env = await startShellEnvironment();
  });

  afterAll(async () => {
    await session?.quit().catch(() => {});
    await env?.stop();
  });

  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);

  it.each([
    [2, 'pdf'],
    [3, 'photo'],
    [4, 'pdf'],
    [5, 'photo'],
  ] as const)('case %i: lists every value, and the saved burn leaves none of its strokes', async (index, kind) => {
    const scan = fixtures[index];
    // Each case has a window of its own, so no earlier document is left to discard.
    await session?.quit().catch(() => {});
    session = await openSession(env.driver);
    await waitForApp(session);
    await session.sendKeys(await session.findElement('#file-input'), scan.path);
    await waitFor('the reading to start', async () => (await text('#reading-status')) !== null, 120_000);
    await waitFor('the reading to end', async () => (await text('#reading-status')) === null, 280_000);
    // Each value is listed in a row of its own; polled, not read once, as a loaded machine may draw the rows late.
    let listed: string[] = [];
    const allListed = async () => {
      listed = await session.execute<string[]>(SIDEBAR_ROWS);
      return unlistedValues(listed, scan.values).length === 0;
    };
    await waitFor('every value listed', allListed, 30_000).catch(() => undefined);
    expect(unlistedValues(listed, scan.values), `${scan.name}: ${listed.join(' / ')}`).toEqual([]);

    const exportButton = await session.execute<ElementRef | null>(
      "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Export' && b.offsetParent !== null) ?? null;",
    );
    await session.click(exportButton!);
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    await session.click(await session.findElement('#export-save'));
    const stem = basename(scan.path).replace(/\.[a-z]+$/, '');
    const name = kind === 'photo' ? `sanitized_${stem}.png` : `sanitized_${basename(scan.path)}`;
    await waitFor('where the file went', async () => (await text('#export-outcome'))?.endsWith(name) ?? false, 60_000);
    const saved = join(env.home.downloads, name);
    expect(existsSync(saved)).toBe(true);

    let burnt: GreyRaster;
    let source: GreyRaster;
    if (kind === 'photo') [burnt, source] = [greyOf(saved), greyOf(scan.path)];
    else {
      burnt = burntPageImage(saved);
      source = sourcePage(scan.path, burnt.width, burnt.height);
    }
    const size = kind === 'photo' ? { width: source.width, height: source.height } : { width: 612, height: 792 };
    for (const value of scan.values) {
      const { ink, left } = strokesLeft(source, burnt, value, size);
      expect(ink, value.kind).toBeGreaterThan(100);
      expect(left, `${value.kind}: ${left} of ${ink} ink pixels left in the clear`).toBe(0);
    }
  }, 600_000);
});
