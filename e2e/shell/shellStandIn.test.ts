/**
 * Blur and mosaic in the real desktop shell: the canvas previews each face box with the very
 * pixels the burn then writes into the saved photo.
 */
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openSession, REPO, startShellEnvironment, waitFor, waitForApp } from './support/shellHarness';
import type { ElementRef, WebDriverSession } from './support/webDriver';
import { sha256File } from '../support/tools';

const FACES_PHOTO = join(REPO, 'node_modules/@vladmandic/face-api/demo/sample1.jpg');
const PHOTO_SIZE = { width: 1920, height: 1280 };

/** Each face box's preview image and its frame in percent of the photo, once every preview is made. */
const PREVIEWS = `
  const frames = [...document.querySelectorAll('#workspace [data-box-id]')];
  const shown = frames.map((wrapper) => {
    const image = /url\\("(data:image\\/png;base64,[^"]+)"\\)/.exec(wrapper.querySelector('[data-box-frame]').style.backgroundImage);
    const s = wrapper.style;
    return image && { url: image[1], bbox: [s.left, s.top, s.width, s.height].map(parseFloat) };
  });
  return frames.length > 0 && shown.every(Boolean) ? shown : null;`;

interface Preview {
  readonly url: string;
  readonly bbox: readonly [number, number, number, number];
}

/** 8-bit RGB pixels of an image file or of PNG bytes, decoded by ImageMagick. */
function rgbOf(input: string | Buffer, crop?: string): Buffer {
  const args = typeof input === 'string' ? [input] : ['png:-'];
  return execFileSync('convert', [...args, ...(crop ? ['-crop', crop, '+repage'] : []), '-depth', '8', 'rgb:-'], {
    input: typeof input === 'string' ? undefined : input,
    maxBuffer: 1 << 26,
  });
}

describe('blur and mosaic previews in the desktop shell', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;
  const measured: string[] = [];
  const shots = join(REPO, 'build/screenshots');

  beforeAll(async () => {
    env = await startShellEnvironment();
    session = await openSession(env.driver);
    await waitForApp(session);
    mkdirSync(shots, { recursive: true });
  });

  afterAll(async () => {
    console.info(measured.join('\n'));
    await session?.quit().catch(() => {});
    await env?.stop();
  });

  const text = (css: string) => session.execute<string | null>('return document.querySelector(arguments[0])?.textContent ?? null;', css);
  const button = (label: string) =>
    waitFor(`the button "${label}"`, () =>
      session
        .execute<ElementRef | null>(
          "return [...document.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === arguments[0] && b.offsetParent !== null) ?? null;",
          label,
        )
        .then((element) => element ?? undefined),
    );

  /** Burns, saves, and compares every box of the saved photo with its preview. */
  async function previewsMatchTheBurn(style: string) {
    const previews = await waitFor(`the ${style} previews`, () => session.execute<Preview[] | null>(PREVIEWS).then((p) => p ?? undefined), 60_000);
    const shot = await session.command<string>('GET', '/screenshot');
    writeFileSync(join(shots, `stand-in-${style}.png`), Buffer.from(shot, 'base64'));

    // Export asks first while the photo's text is still being read: the test exports what is checked.
    await waitFor('the reading to end', async () => (await text('#reading-status')) === null, 240_000);
    await session.click(await button('Export'));
    await waitFor('the export dialog', () => text('#export-subtitle').then((t) => t ?? undefined), 60_000);
    await session.click(await session.findElement('#export-save'));
    // Each save adds a file; the one of this burn is known by its digest.
    const digest = await text('#sanitized-sha256');
    const saved = await waitFor('the saved photo on disk', () =>
      readdirSync(env.home.downloads)
        .map((name) => join(env.home.downloads, name))
        .find((path) => !path.endsWith('.part') && sha256File(path) === digest),
    );

    let differing = 0;
    for (const preview of previews) {
      const [x, y, w, h] = preview.bbox;
      const left = Math.round((x * PHOTO_SIZE.width) / 100);
      const top = Math.round((y * PHOTO_SIZE.height) / 100);
      const width = Math.round((w * PHOTO_SIZE.width) / 100);
      const height = Math.round((h * PHOTO_SIZE.height) / 100);
      const shown = rgbOf(Buffer.from(preview.url.split(',')[1], 'base64'));
      const burnt = rgbOf(saved, `${width}x${height}+${left}+${top}`);
      expect(shown.length).toBe(burnt.length);
      for (let i = 0; i < shown.length; i++) if (shown[i] !== burnt[i]) differing++;
    }
    measured.push(`${style}: ${previews.length} face boxes, ${differing} channel values differ between the previews and the saved photo`);
    expect(differing).toBe(0);
    await session.click(await session.findElement('#export-dialog button[aria-label="Close"]'));
  }

  it('previews the faces blurred exactly as the burn writes them', async () => {
    await session.sendKeys(await session.findElement('#file-input'), FACES_PHOTO);
    await previewsMatchTheBurn('blur');
  });

  it('previews them as a mosaic exactly as the burn writes them', async () => {
    await session.click(await button('Mosaic'));
    await session.click(await button('Apply to All'));
    await previewsMatchTheBurn('mosaic');
  });
});
