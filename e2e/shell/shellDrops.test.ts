/**
 * A real file drag under Xvfb, from a GTK drag source of our own moved by xdotool: the dropped file
 * reaches the page through app/bridge/shellDrops.ts, and a drop elsewhere leaves the app on screen.
 */
import { spawn, type ChildProcess } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { rolldown } from 'rolldown';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  killTree,
  openSession,
  pageToScreen,
  REPO,
  sleep,
  startShellEnvironment,
  waitFor,
  waitForApp,
  X11_HELPER,
  xdotool,
} from './support/shellHarness';
import type { WebDriverSession } from './support/webDriver';

const SOURCE = { x: 1350, y: 100 };

/** A small valid PDF, so that the studio itself, which also listens for window drops, opens it quietly. */
async function statementPdf(): Promise<Buffer> {
  const doc = await PDFDocument.create();
  const page = doc.addPage([300, 200]);
  page.drawText('Dropped statement', { x: 20, y: 100, size: 14, font: await doc.embedFont(StandardFonts.Helvetica) });
  return Buffer.from(await doc.save());
}

async function dropsBundle(): Promise<string> {
  const bundle = await rolldown({ input: join(REPO, 'app/bridge/shellDrops.ts'), logLevel: 'silent' });
  const { output } = await bundle.generate({ format: 'iife', name: 'murkelDrops' });
  await bundle.close();
  return output[0].code;
}

// A drop zone on the left that takes drags as the landing screen's does; nothing takes them on the right.
// The bundle goes in as part of the WebDriver script: the page's policy allows no eval.
const FIXTURE = `
  const zone = document.createElement('div');
  zone.style.cssText = 'position:fixed;left:0;top:0;width:500px;height:100%;z-index:2147483647;background:#dfe';
  zone.addEventListener('dragover', (e) => e.preventDefault());
  zone.addEventListener('drop', (e) => { e.preventDefault(); window.__pageDrops.push(e.dataTransfer.files.length); });
  document.body.appendChild(zone);
  window.__marker = 'still here';
  window.__pageDrops = [];
  window.__received = [];
  murkelDrops.subscribeToShellFileDrops(async (file) => {
    const bytes = new Uint8Array(await file.arrayBuffer());
    window.__received.push({ name: file.name, type: file.type, size: file.size, base64: btoa(String.fromCharCode(...bytes)) });
  });
  return null;`;

describe('file drops on the desktop window', () => {
  let env: Awaited<ReturnType<typeof startShellEnvironment>>;
  let session: WebDriverSession;
  let source: ChildProcess | undefined;
  let content: Buffer;
  const display = () => env.screen.display;

  /** Presses on the drag source, moves in small steps to the page point and releases there. */
  const dragTo = async (pageX: number, pageY: number) => {
    const target = await pageToScreen(session, display(), pageX, pageY);
    const start = { x: SOURCE.x + 100, y: SOURCE.y + 100 };
    await xdotool(display(), 'mousemove', '--sync', String(start.x), String(start.y));
    await xdotool(display(), 'mousedown', '1');
    const steps = 25;
    for (let i = 1; i <= steps; i++) {
      const x = Math.round(start.x + ((target.x - start.x) * i) / steps);
      const y = Math.round(start.y + ((target.y - start.y) * i) / steps);
      await xdotool(display(), 'mousemove', String(x), String(y));
      await sleep(30);
    }
    for (const wiggle of [3, -3, 0]) {
      await xdotool(display(), 'mousemove', String(target.x + wiggle), String(target.y));
      await sleep(150);
    }
    await xdotool(display(), 'mouseup', '1');
  };

  const page = () =>
    session.execute<{ href: string; marker: string; received: { name: string; type: string; size: number; base64: string }[]; pageDrops: number[] }>(
      `return { href: location.href, marker: window.__marker, received: window.__received, pageDrops: window.__pageDrops };`,
    );

  beforeAll(async () => {
    env = await startShellEnvironment();
    const file = join(env.home.root, 'statement 1.pdf');
    content = await statementPdf();
    writeFileSync(file, content);
    source = spawn(X11_HELPER, ['drag-source', String(SOURCE.x), String(SOURCE.y), file], { env: env.home.env, stdio: ['ignore', 'pipe', 'ignore'] });
    await new Promise<void>((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the drag source did not start')), 15_000);
      source?.stdout?.on('data', (chunk: Buffer) => {
        if (chunk.toString().includes('ready')) {
          clearTimeout(timer);
          resolve();
        }
      });
    });
    session = await openSession(env.driver);
    await waitForApp(session);
    await session.execute(`${await dropsBundle()}\n${FIXTURE}`);
  });

  afterAll(async () => {
    await session?.quit().catch(() => {});
    await killTree(source);
    await env?.stop();
  });

  it('delivers a file dropped on the drop zone to the page with its name, type and bytes', async () => {
    await dragTo(250, 300);
    const { received } = await waitFor('the dropped file', async () => {
      const state = await page();
      return state.received.length > 0 ? state : undefined;
    });
    expect(received).toEqual([
      { name: 'statement 1.pdf', type: 'application/pdf', size: content.length, base64: content.toString('base64') },
    ]);
    // The studio below the test's drop zone subscribes to the same drops and opens the file.
    await waitFor('the studio to open the dropped file', () =>
      session.execute<boolean>(`return document.getElementById('root').innerText.includes('statement 1.pdf');`),
    );
  });

  it('keeps the app on screen when the file is dropped where nothing takes it', async () => {
    await dragTo(1100, 700);
    await sleep(1500);
    const state = await page();
    expect(state.href).toMatch(/^murkel:\/\/localhost\//);
    expect(state.marker).toBe('still here');
  });
});
