/**
 * Photos in the real desktop shell: faces found by the in-page detector (model and WASM served by
 * the app's own scheme), a HEIC decoded by the WASM decoder, and a photo with faces burnt and saved.
 */
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openSession, REPO, startShellEnvironment, waitFor, waitForApp } from './support/shellHarness';
import type { ElementRef, WebDriverSession } from './support/webDriver';
import { exifTags, sha256File } from '../support/tools';

const FACES_PHOTO = join(REPO, 'node_modules/@vladmandic/face-api/demo/sample1.jpg');
/** Face centres of that photo, in its 1920 × 1280 pixels, and a spot of plain background. */
const FACE_CENTRES: readonly (readonly [number, number])[] = [[530, 490], [940, 530], [1580, 290]];
const BACKGROUND: readonly [number, number] = [40, 1200];
const HEIC_PHOTO = join(REPO, 'app/intake/fixtures/tiny.heic');

/** Collects the page's warnings, errors and uncaught failures, checked by the last test. */
const INSTALL_COLLECTOR = `
  if (!window.__consoleSeen) {
    const seen = (window.__consoleSeen = []);
    const describe = (v) => (v instanceof Error ? v.name + ': ' + v.message : typeof v === 'object' ? JSON.stringify(v) : String(v));
    for (const level of ['warn', 'error']) {
      const original = console[level].bind(console);
      console[level] = (...args) => { seen.push(level + ': ' + args.map(describe).join(' ')); original(...args); };
    }
    addEventListener('error', (e) => seen.push('uncaught: ' + e.message));
    addEventListener('unhandledrejection', (e) => seen.push('unhandled rejection: ' + describe(e.reason)));
  }
  return true;`;

/** Size of the drawn page and the colour a quarter in from its left and its right edge. */
const PAGE_PIXELS = `
  const canvas = document.querySelector('#workspace [data-page] canvas');
  if (!canvas || canvas.width === 0) return null;
  const at = (x) => [...canvas.getContext('2d').getImageData(Math.floor(x), Math.floor(canvas.height / 2), 1, 1).data];
  const left = at(canvas.width / 4);
  return left[3] === 0 ? null : { width: canvas.width, height: canvas.height, left, right: at((canvas.width * 3) / 4) };`;

/** Page times of choosing a file and of its face rows appearing, without the driver's polling. */
const WATCH_TIMES = `
  const times = (window.__photoTimes = {});
  document.querySelector('#file-input').addEventListener('change', () => (times.chosen = performance.now()), { once: true });
  const watcher = new MutationObserver(() => {
    const rows = [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].filter((r) => r.textContent.startsWith('Detected Face #'));
    if (rows.length > 0) { times.listed = performance.now(); watcher.disconnect(); }
  });
  watcher.observe(document.body, { childList: true, subtree: true });
  return true;`;

/** Mean absolute difference (0 to 255) of a 16 × 16 square of two images around a point. */
function squareDifference(a: string, b: string, [x, y]: readonly [number, number]): number {
  const args = ['-metric', 'MAE', '-extract', `16x16+${x - 8}+${y - 8}`, a, b, 'null:'];
  // compare writes its figure to stderr and exits 1 when the images differ at all.
  const report = spawnSync('compare', args, { encoding: 'utf8' }).stderr;
  const normalised = /\(([\d.e-]+)\)/.exec(report)?.[1];
  if (normalised === undefined) throw new Error(`compare gave no figure: ${report}`);
  return Number(normalised) * 255;
}

describe('photos in the desktop shell', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;
  const measured: string[] = [];

  beforeAll(async () => {
    env = await startShellEnvironment();
    session = await openSession(env.driver);
    await waitForApp(session);
    await session.execute(INSTALL_COLLECTOR);
  });

  afterAll(async () => {
    console.info(measured.join('\n'));
    await session?.quit().catch(() => {});
    await env?.stop();
  });

  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const faceRows = () =>
    session.execute<string[]>(
      "return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent).filter((t) => t.startsWith('Detected Face #'));",
    );
  const buttonNamed = (label: string) =>
    waitFor(`the button "${label}"`, () =>
      session
        .execute<ElementRef | null>(
          "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && b.offsetParent !== null) ?? null;",
          label,
        )
        .then((element) => element ?? undefined),
    );

  it('finds the faces of a chosen photo, burns them and saves the photo at its size', async () => {
    await session.execute(WATCH_TIMES);
    await session.sendKeys(await session.findElement('#file-input'), FACES_PHOTO);
    const rows = await waitFor('face boxes in the sidebar', () => faceRows().then((r) => r.length >= FACE_CENTRES.length && r), 60_000);
    const times = await session.execute<{ chosen?: number; listed?: number }>('return window.__photoTimes;');
    measured.push(`photo chosen to its ${rows.length} face boxes listed (decode, model start, detection): ${Math.round((times.listed ?? NaN) - (times.chosen ?? NaN))} ms`);
    expect(rows.length).toBe(FACE_CENTRES.length);

    // The photo is also read for text; Export waits for that.
    await waitFor('the reading to end', async () => (await text('#reading-status')) === null, 240_000);
    await session.click(await buttonNamed('Export'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 60_000);
    expect(await text('#export-subtitle')).toMatch(/^3 sensitive zones permanently destroyed in \d+ms$/);
    await session.click(await session.findElement('#export-save'));
    // The button says where the file went; the line below it names the file.
    await waitFor('the save confirmation', async () => (await text('#export-save')) === 'Saved to Fetched files');
    expect(await text('#export-outcome')).toBe('Saved to Fetched files as sanitized_sample1.png');
    const saved = join(env.home.downloads, 'sanitized_sample1.png');
    await waitFor('the saved photo on disk', () => existsSync(saved));
    await waitFor('the complete photo', async () => (await text('#sanitized-sha256')) === sha256File(saved));

    const tags = exifTags(saved);
    expect([tags['File:FileType'], tags['PNG:ImageWidth'], tags['PNG:ImageHeight']]).toEqual(['PNG', 1920, 1280]);
    // Each face is blurred away; the background is kept as it was.
    const faces = FACE_CENTRES.map((centre) => squareDifference(FACES_PHOTO, saved, centre));
    const background = squareDifference(FACES_PHOTO, saved, BACKGROUND);
    measured.push(`saved photo against the original, mean difference: faces ${faces.map((d) => d.toFixed(1)).join(', ')}; background ${background.toFixed(1)}`);
    for (const difference of faces) expect(difference).toBeGreaterThan(4);
    expect(background).toBeLessThan(4);
  });

  it('opens a HEIC photo into the workspace', async () => {
    await session.click(await session.findElement('#export-reset'));
    await waitFor('the landing screen', () => text('#browse-files').then((t) => t !== null));
    const started = Date.now();
    await session.sendKeys(await session.findElement('#file-input'), HEIC_PHOTO);
    const page = await waitFor(
      'the HEIC page',
      () =>
        session
          .execute<{ width: number; height: number; left: number[]; right: number[] } | null>(PAGE_PIXELS)
          .then((p) => p ?? undefined),
      60_000,
    );
    measured.push(`HEIC chosen to page drawn (driver polling included): ${Date.now() - started} ms`);
    // 64 × 48 pixels, left half red and right half blue: proportions and colours as decoded.
    expect(page.width / page.height).toBeCloseTo(64 / 48, 1);
    expect(page.left[0]).toBeGreaterThan(150);
    expect(page.left[2]).toBeLessThan(80);
    expect(page.right[2]).toBeGreaterThan(150);
    expect(page.right[0]).toBeLessThan(80);
  });

  it('leaves no warning or error in the page along the way', async () => {
    const seen = await session.execute<string[]>('return window.__consoleSeen;');
    measured.push(`page warnings and errors: ${seen.length ? seen.join(' | ') : 'none'}`);
    expect(seen).toEqual([]);
  });
});
