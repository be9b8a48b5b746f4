/**
 * The page cannot reach out, other frames cannot use the bridge, and nothing replaces the app: the
 * content security policy, the bridge's frame check and the navigation policy, on the real shell.
 */
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { sleep, useShellSession, waitForApp } from './support/shellHarness';

describe('defence in depth in the desktop shell', () => {
  const shell = useShellSession();
  let server: Server;
  const received: string[] = [];
  let origin = '';

  beforeAll(async () => {
    server = createServer((request, response) => {
      received.push(`${request.method} ${request.url}`);
      response.setHeader('Access-Control-Allow-Origin', '*');
      response.end('{}');
    });
    server.on('upgrade', (request, socket) => {
      received.push(`UPGRADE ${request.url}`);
      socket.destroy();
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  });
  afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

  it('sends the same policy as the start page holds, and keeps every request to 127.0.0.1 from leaving', async () => {
    const policy = await shell.session.execute<{ header: string | null; meta: string | null }>(`
      return fetch('/index.html').then((r) => ({
        header: r.headers.get('Content-Security-Policy'),
        meta: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? null }));`);
    expect(policy.header).toContain("object-src 'none'");
    expect(policy.meta).toBe(policy.header);

    const attempts = await shell.session.execute<Record<string, string>>(
      `const origin = arguments[0];
      const settle = (p) => p.then(() => 'went out', (e) => 'blocked: ' + e);
      return (async () => ({
        fetch: await settle(fetch(origin + '/fetch')),
        image: await new Promise((resolve) => { const i = new Image(); i.onload = () => resolve('loaded'); i.onerror = () => resolve('blocked'); i.src = origin + '/image.png'; }),
        beacon: String(navigator.sendBeacon(origin + '/beacon', 'x')),
        socket: await new Promise((resolve) => {
          try { const s = new WebSocket(origin.replace('http', 'ws') + '/socket'); s.onerror = () => resolve('blocked'); s.onopen = () => resolve('open'); }
          catch (e) { resolve('blocked: ' + e); } }),
        worker: await new Promise((resolve) => {
          const source = 'fetch(' + JSON.stringify(origin + '/worker') + ').then(() => postMessage("went out"), (e) => postMessage("blocked"))';
          try { const w = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' }))); w.onmessage = (e) => resolve(e.data); w.onerror = () => resolve('blocked'); }
          catch (e) { resolve('blocked: ' + e); } }),
      }))();`,
      origin,
    );
    await sleep(1000);
    expect(received).toEqual([]);
    expect(attempts.fetch).toMatch(/^blocked/);
    expect(attempts.image).toBe('blocked');
    expect(attempts.socket).toMatch(/^blocked/);
    expect(attempts.worker).toMatch(/^blocked/);
  });

  it('answers the bridge only from its own top-frame script', async () => {
    const outcome = await shell.session.execute<Record<string, unknown>>(`
      const settle = (p) => p.then((value) => ({ value }), (failure) => ({ failure: String(failure) }));
      const frame = document.createElement('iframe');
      frame.srcdoc = '<p>inner</p>';
      document.body.appendChild(frame);
      return (async () => {
        await new Promise((resolve) => { frame.onload = resolve; setTimeout(resolve, 3000); });
        const inner = frame.contentWindow && frame.contentWindow.webkit && frame.contentWindow.webkit.messageHandlers.murkel;
        const message = { command: 'plugin:app|version', args: '{}', options: '{}' };
        const result = {
          topFrame: await settle(window.__MURKEL_IPC__.invoke('plugin:app|version', {})),
          direct: await settle(window.webkit.messageHandlers.murkel.postMessage(message)),
          srcdoc: inner ? await settle(inner.postMessage(message)) : { failure: 'no handler in the frame' },
          nul: await settle(window.__MURKEL_IPC__.invoke('plugin:app|version\\u0000x', {})),
          outside: await settle(window.__MURKEL_IPC__.invoke('plugin:app|versi\\u00f3n', {})),
        };
        frame.remove();
        return result;
      })();`);
    expect(outcome.topFrame).toEqual({ value: '1.0.0' });
    expect(outcome.direct).toEqual({ failure: expect.stringContaining('not allowed') });
    expect(outcome.srcdoc).toEqual({ failure: expect.stringMatching(/not allowed|no handler/) });
    expect(outcome.nul).toEqual({ failure: expect.stringContaining('names hold only letters') });
    expect(outcome.outside).toEqual({ failure: expect.stringContaining('names hold only letters') });
  });

  it.each([
    ['about:blank', `location.href = 'about:blank';`],
    ['an object URL that does not exist', `location.href = 'blob:' + location.origin + '/00000000-0000-4000-8000-000000000000';`],
    ['a page made from an object URL', `location.href = URL.createObjectURL(new Blob(['<p>not the app</p>'], { type: 'text/html' }));`],
  ])('keeps the app in the window when the page goes to %s', async (_name, script) => {
    await shell.session.execute(`window.__stillHere = true; ${script} return null;`);
    await sleep(1500);
    await waitForApp(shell.session);
    const page = await shell.session.execute<{ href: string; stillHere: boolean; root: number }>(
      `return { href: location.href, stillHere: window.__stillHere === true, root: document.querySelectorAll('#root').length };`,
    );
    expect(page).toEqual({ href: expect.stringMatching(/^murkel:\/\/localhost\//), stillHere: true, root: 1 });
  });
});
