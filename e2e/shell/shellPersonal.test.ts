/**
 * A letter in the real desktop shell: its people's names, address and date of birth are listed under
 * their own category a moment after the open (the pass runs in a worker served by the app's scheme),
 * and the burnt output saved to the download folder no longer shows them to a reader.
 */
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ocrFirstPage } from '../support/tools';
import { REPO, openSession, startShellEnvironment, waitFor, waitForApp } from './support/shellHarness';
import type { ElementRef, WebDriverSession } from './support/webDriver';

const LETTER = join(REPO, 'app/detect/fixtures/personal-cairo.pdf');
const PLANTED = ['Ewa Kowalczyk', 'Albion Road', 'BN3 4PL', 'Tomasz Kowalczyk', '3rd March 1979', 'Priya Natarajan', 'Hiroshi Tanaka'];

describe('names and addresses in the desktop shell', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;

  beforeAll(async () => {
    env = await startShellEnvironment();
    session = await openSession(env.driver);
    await waitForApp(session);
  });

  afterAll(async () => {
    await session?.quit().catch(() => {});
    await env?.stop();
  });

  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const personalRows = () =>
    session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-category=\"personal\"] [data-box-row]')].map((r) => r.textContent);");

  it('lists the letter\'s names, address lines and date of birth under their own category', async () => {
    await session.sendKeys(await session.findElement('#file-input'), LETTER);
    const rows = await waitFor('the personal findings', async () => ((await personalRows()).length >= 7 ? personalRows() : undefined), 60_000);
    const listed = rows.join('\n');
    for (const value of ['Ewa Kowalczyk', 'Tomasz Kowalczyk', 'Priya Natarajan', 'Hiroshi Tanaka', 'BN3 4PL', '3rd March 1979']) expect(listed).toContain(value);
    expect(listed).not.toContain('Northgate');
  }, 120_000);

  it('burns them and saves a file in which a reader no longer finds them', async () => {
    await waitFor('every page checked', async () => (await text('#reading-status')) === null, 120_000);
    const exportButton = await session.execute<ElementRef | null>(
      "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Export' && b.offsetParent !== null) ?? null;",
    );
    expect(exportButton).not.toBeNull();
    await session.click(exportButton!);
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 120_000);
    await session.click(await session.findElement('#export-save'));
    const name = 'sanitized_personal-cairo.pdf';
    await waitFor('where the file went', async () => (await text('#export-outcome'))?.endsWith(name), 60_000);
    const saved = join(env.home.downloads, name);
    expect(existsSync(saved)).toBe(true);

    const read = ocrFirstPage(saved);
    // What was not planted is still there, so the reader did read the page.
    expect(read).toMatch(/Tenancy review/);
    for (const value of PLANTED) expect(read, value).not.toContain(value);
  }, 300_000);
});
