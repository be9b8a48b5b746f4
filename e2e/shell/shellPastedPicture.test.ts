/**
 * A typed letter with a pasted photo of a card, in the real desktop shell: the picture is read
 * though the page has a text layer, the sidebar lists the card number and says that a picture was
 * read, and the file saved after the burn shows no stroke of the number.
 */
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { burntPageImage, sourcePage, strokesLeft } from '../support/burntInk';
import { makeHardScans } from '../support/hardScans';
import type { ScanFixture } from '../support/scanFixtures';
import { ocrFirstPage } from '../support/tools';
import { exportAndSave, openSession, startShellEnvironment, waitFor, waitForApp } from './support/shellHarness';
import type { WebDriverSession } from './support/webDriver';

describe('a letter with a pasted picture in the desktop shell', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;
  let letter: ScanFixture;

  beforeAll(async () => {
    letter = (await makeHardScans(mkdtempSync(join(tmpdir(), 'murkel-shell-pasted-'))))[1];
    env = await startShellEnvironment();
    session = await openSession(env.driver);
    await waitForApp(session);
  });

  afterAll(async () => {
    await session?.quit().catch(() => {});
    await env?.stop();
  });

  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const rows = () => session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);");

  it('reads the picture, lists its card number, and the saved burn leaves none of its strokes', async () => {
    await session.sendKeys(await session.findElement('#file-input'), letter.path);
    await waitFor('the note that the picture was read', () => text('#reading-notes').then((t) => t ?? undefined), 240_000);
    expect(await text('#reading-notes')).toMatch(/picture on the page was read/);
    await waitFor('the card number in the sidebar', async () => (await rows()).some((r) => r.includes('6467')), 60_000);
    await waitFor('the reading to end', async () => (await text('#reading-status')) === null, 240_000);

    const saved = await exportAndSave(session, env.home.downloads);
    expect(saved).toBe(join(env.home.downloads, `sanitized_${basename(letter.path)}`));
    expect(existsSync(saved)).toBe(true);

    const burnt = burntPageImage(saved);
    const { ink, left } = strokesLeft(sourcePage(letter.path, burnt.width, burnt.height), burnt, letter.values[0], { width: 612, height: 792 });
    expect(ink).toBeGreaterThan(100);
    expect(left).toBe(0);
    const read = ocrFirstPage(saved);
    expect(read).toMatch(/Dear tenant/);
    expect(read.replace(/\s/g, '')).not.toContain(letter.values[0].value.replace(/\s/g, ''));
  }, 600_000);
});
