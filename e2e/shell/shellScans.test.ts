/**
 * A scanned statement in the real desktop shell: its page is read on the device (engine, model and
 * worker served by the app's own scheme, no network), the planted values are listed as findings,
 * and the saved burnt PDF no longer shows them to a reader (Debian's tesseract).
 */
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type ScanFixtures, makeScanFixtures } from '../support/scanFixtures';
import { WATCH_READING } from '../support/scanChecks';
import { sha256File } from '../support/tools';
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
  const rows = () => session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);");
  const buttonNamed = (label: string) =>
    waitFor(`the button "${label}"`, () =>
      session
        .execute<ElementRef | null>(
          "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && b.offsetParent !== null) ?? null;",
          label,
        )
        .then((element) => element ?? undefined),
    );

  it('reads the scanned page, lists its values and burns them out of the saved PDF', async () => {
    const scan = fixtures.scans[1];
    await session.execute(WATCH_READING);
    await session.sendKeys(await session.findElement('#file-input'), scan.path);
    await waitFor('the reading to start', () => text('#reading-status').then((t) => t ?? undefined), 60_000);
    await waitFor('the reading to end', async () => (await text('#reading-status')) === null, 240_000);
    const times = await session.execute<{ started?: number; ended?: number }>('return window.__readingTimes;');
    measured.push(`${scan.name}: page read in ${Math.round((times.ended ?? NaN) - (times.started ?? NaN))} ms (render at 300 dpi, model start included)`);

    const listed = (await rows()).join('\n');
    const tails = ['9015', 'GB82 WEST', 'r.holloway@example.net', '07700 900461', 'JG 1', '9999'];
    const missed = tails.filter((t) => !listed.includes(t));
    measured.push(`findings listed: ${(await rows()).length}, missed: ${missed.join(', ') || 'none'}`);
    expect(missed).toEqual([]);

    await session.click(await buttonNamed('Export'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 90_000);
    await session.click(await session.findElement('#export-save'));
    // A PDF of 300 dpi pages takes a while to write out on a loaded machine.
    await waitFor('the save confirmation', async () => (await text('#export-save')) === 'Saved to Downloads', 180_000);
    const saved = join(env.home.downloads, 'sanitized_scan-300.pdf');
    await waitFor('the saved PDF on disk', () => existsSync(saved), 60_000);
    await waitFor('the complete PDF', async () => (await text('#sanitized-sha256')) === sha256File(saved), 60_000);

    const png = join(fixtures.dir, 'shell-burnt');
    execFileSync('pdftoppm', ['-r', '300', '-gray', '-png', '-singlefile', saved, png]);
    const read = execFileSync('tesseract', [`${png}.png`, '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    expect(read).toMatch(/Statement period/);
    const compact = read.replace(/\s/g, '');
    for (const v of scan.values) expect(compact, v.kind).not.toContain(v.value.replace(/\s/g, ''));
  }, 600_000);
});
