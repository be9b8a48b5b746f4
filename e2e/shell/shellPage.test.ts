/** The real shell through WebDriver: the embedded start page, the scheme, a secure context, storage and the bridge. */
import { rolldown } from 'rolldown';
import { describe, expect, it } from 'vitest';
import { join } from 'node:path';
import { APP_URL, appAssets, openSession, REPO, startShellEnvironment, waitFor, waitForApp, useShellSession } from './support/shellHarness';

/** The start page's own title, then the app's while no document is open. */
const TITLES = ['Murkel Studio — 100% On-Device Document & Photo Sanitizer', 'Murkel Studio'];

/** The page side of the bridge, bundled from its TypeScript source so the test drives the real module. */
async function bridgeBundle(): Promise<string> {
  const bundle = await rolldown({ input: join(REPO, 'app/bridge/index.ts'), logLevel: 'silent' });
  const { output } = await bundle.generate({ format: 'iife', name: 'murkelBridge' });
  await bundle.close();
  return output[0].code;
}

describe('the desktop shell serving the app', () => {
  const shell = useShellSession();

  it('opens the embedded start page at 1280 x 850 and never shrinks below 480 x 600', async () => {
    expect(TITLES).toContain(await shell.session.title());
    const page = await shell.session.execute<{ url: string; lang: string; root: number; inner: [number, number] }>(
      `return { url: location.href, lang: document.documentElement.lang, root: document.querySelectorAll('#root').length, inner: [innerWidth, innerHeight] };`,
    );
    expect(page).toEqual({ url: APP_URL + 'index.html', lang: 'en', root: 1, inner: [1280, 850] });

    await shell.session.setWindowRect({ width: 200, height: 200 });
    await waitFor('the window to settle', async () => {
      const [w, h] = await shell.session.execute<[number, number]>('return [innerWidth, innerHeight];');
      return w < 1280 ? [w, h] : undefined;
    });
    const [w, h] = await shell.session.execute<[number, number]>('return [innerWidth, innerHeight];');
    expect(w).toBeGreaterThanOrEqual(480);
    expect(h).toBeGreaterThanOrEqual(600);
  });

  it('answers any unknown path with the start page and serves typed resources', async () => {
    await shell.session.navigate(APP_URL + 'some/route');
    await waitForApp(shell.session);
    expect(TITLES).toContain(await shell.session.title());
    const answers = await shell.session.execute<Record<string, [number, string | null]>>(`
      const get = async (path) => { const r = await fetch(path); await r.arrayBuffer(); return [r.status, r.headers.get('Content-Type')]; };
      return (async () => ({
        bare: await get('murkel://localhost'),
        manifest: await get('/manifest.webmanifest'),
        favicon: await get('/favicon.png'),
        missingDrop: await get('/__murkel_drops__/1/0') }))();`);
    expect(answers.bare).toEqual([200, 'text/html; charset=utf-8']);
    expect(answers.manifest).toEqual([200, 'application/manifest+json; charset=utf-8']);
    expect(answers.favicon).toEqual([200, 'image/png']);
    expect(answers.missingDrop[0]).toBe(404);
    const manifest = await shell.session.execute<{ name: string; start_url: string }>(`return fetch('/manifest.webmanifest').then((r) => r.json());`);
    expect(manifest).toMatchObject({ name: 'Murkel Studio', short_name: 'Murkel', start_url: '/', display: 'standalone' });
  });

  it('is a secure context: crypto.subtle digests and a module worker loads from the scheme', async () => {
    await shell.session.navigate(APP_URL);
    await waitForApp(shell.session);
    const digest = await shell.session.execute<{ secure: boolean; hex: string }>(`
      return crypto.subtle.digest('SHA-256', new TextEncoder().encode('abc')).then((buffer) => ({
        secure: isSecureContext,
        hex: [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('') }));`);
    expect(digest).toEqual({ secure: true, hex: 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad' });

    const worker = appAssets().find((name) => name.startsWith('pdf.worker') && name.endsWith('.mjs'));
    expect(worker, 'the built app holds the PDF engine worker').toBeDefined();
    const first = await shell.session.execute<unknown>(
      `return new Promise((resolve) => {
        const w = new Worker(arguments[0], { type: 'module' });
        w.onmessage = (event) => { resolve(event.data); w.terminate(); };
        w.onerror = (event) => resolve('error: ' + (event.message || 'failed to load'));
        setTimeout(() => resolve('timeout'), 20000);
      });`,
      `/assets/${worker}`,
    );
    expect(first).toMatchObject({ sourceName: 'worker', targetName: 'main', action: 'ready' });
  });

  it('bridges commands: the native set is permitted but answers not found, anything else is refused', async () => {
    const outcome = await shell.session.execute<Record<string, unknown>>(`
      const settle = (p) => p.then((value) => ({ value }), (failure) => ({ failure }));
      const ipc = window.__MURKEL_IPC__;
      return (async () => ({
        shell: window.__MURKEL__,
        frozen: Object.isFrozen(window.__MURKEL__) && Object.isFrozen(ipc),
        replaced: (() => { try { window.__MURKEL_IPC__ = null; } catch {} return window.__MURKEL_IPC__ !== ipc; })(),
        available: await settle(ipc.invoke('plugin:murkel-native|is_available', {})),
        saveImage: await settle(ipc.invoke('plugin:murkel-native|save_image', { base64Data: '' })),
        unknown: await settle(ipc.invoke('plugin:murkel-native|read_any_file', {})),
        foreignSet: await settle(ipc.invoke('plugin:fs|read_file', { path: '/etc/passwd' })),
        version: await settle(ipc.invoke('plugin:app|version', {})) }))();`);
    expect(outcome.shell).toMatchObject({ shell: 'gtk', name: 'Murkel Studio', version: '1.0.0' });
    expect(outcome.frozen).toBe(true);
    expect(outcome.replaced).toBe(false);
    expect(outcome.available).toEqual({ failure: 'command is_available not found' });
    expect(outcome.saveImage).toEqual({ failure: 'command save_image not found' });
    expect(outcome.unknown).toEqual({ failure: expect.stringContaining('not allowed') });
    expect(outcome.foreignSet).toEqual({ failure: expect.stringContaining('not allowed') });
    expect(outcome.version).toEqual({ value: '1.0.0' });
  });

  it('runs the app bridge against the shell: no native side, so the probe gives none', async () => {
    // The page's policy allows no eval; a WebDriver script is not bound by it.
    await shell.session.execute<null>(`${await bridgeBundle()}\nwindow.murkelBridge = murkelBridge; return null;`);
    const probe = await shell.session.execute<{ inShell: boolean; first: unknown; second: unknown }>(`
      return (async () => ({
        inShell: murkelBridge.isInShell(),
        first: await murkelBridge.nativeAvailability(),
        second: await murkelBridge.nativeAvailability() }))();`);
    expect(probe).toEqual({ inShell: true, first: null, second: null });
  });
});

describe('the desktop shell across restarts', () => {
  it('keeps a local storage value after quitting and starting again', async () => {
    const env = await startShellEnvironment();
    try {
      const first = await openSession(env.driver);
      await waitForApp(first);
      await first.execute<null>(`localStorage.setItem('murkel_theme', 'light'); return null;`);
      await first.quit();

      const second = await openSession(env.driver);
      try {
        await waitForApp(second);
        expect(await second.execute<string | null>(`return localStorage.getItem('murkel_theme');`)).toBe('light');
      } finally {
        await second.quit().catch(() => {});
      }
    } finally {
      await env.stop();
    }
  });
});
