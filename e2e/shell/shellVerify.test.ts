/**
 * Verify in the real desktop shell: certificates are read on a worker of the window's own, so one
 * built to stall a parser is answered as malformed while the window keeps running.
 */
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { useShellSession, waitFor } from './support/shellHarness';

describe('Verify in the desktop shell', () => {
  const shell = useShellSession();

  it.each([
    ['nested half a million levels deep', '['.repeat(500_000) + ']'.repeat(500_000), 'nested deeper than 16 levels'],
    ['that is not JSON', '{"document": {"sanitized_sha256": ', 'not valid JSON'],
  ])('says a certificate %s is malformed', async (_name, body, problem) => {
    const dir = mkdtempSync(join(tmpdir(), 'murkel-verify-'));
    const [file, certificate] = [join(dir, 'sanitized.pdf'), join(dir, 'certificate.json')];
    writeFileSync(file, '%PDF-1.7 output');
    writeFileSync(certificate, body);
    const { session } = shell;
    // Which workers start and what is warned of, to tell a reading on the worker from one on the page.
    await session.execute(`if (!window.__verifyWatch) {
      window.__verifyWatch = { workers: [], warnings: [] };
      const Platform = window.Worker;
      window.Worker = class extends Platform { constructor(url, options) { super(url, options); window.__verifyWatch.workers.push(String(url)); } };
      const warn = console.warn.bind(console);
      console.warn = (...args) => { window.__verifyWatch.warnings.push(String(args[0])); warn(...args); };
    }
    window.__verifyWatch.workers = []; window.__verifyWatch.warnings = [];`);
    await session.execute("document.querySelector('#verify-dialog')?.open || document.querySelector('#verify-open').click();");
    await session.sendKeys(await session.findElement('#verify-file'), file);
    await session.sendKeys(await session.findElement('#verify-certificate'), certificate);
    const verdict = await waitFor(
      'the verdict',
      () =>
        session
          .execute<string | null>("const v = document.querySelector('#verify-verdict'); return v ? v.getAttribute('data-verdict') + ': ' + v.textContent : null;")
          .then((v) => (v?.includes(problem) ? v : undefined)),
      60_000,
    );
    expect(verdict).toMatch(/^malformed: /);
    const watch = await session.execute<{ workers: string[]; warnings: string[] }>('return window.__verifyWatch;');
    // One reading per pair of files picked: a second pick reads again.
    expect(watch.workers.length).toBeGreaterThan(0);
    for (const url of watch.workers) expect(url).toContain('certificateWorker');
    expect(watch.warnings).toEqual([]);
  }, 120_000);
});
