/**
 * A scanned statement in the real desktop shell: its page is read on the device (engine, model and
 * worker served by the app's own scheme, no network) and the planted values are listed as findings.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type ScanFixtures, makeScanFixtures } from '../support/scanFixtures';
import { WATCH_READING } from '../support/scanChecks';
import { openSession, startShellEnvironment, waitFor, waitForApp } from './support/shellHarness';
import type { WebDriverSession } from './support/webDriver';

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
  it('reads the scanned page and lists its values', async () => {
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
  }, 600_000);
});
