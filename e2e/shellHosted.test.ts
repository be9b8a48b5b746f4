/**
 * The page as the desktop shell hosts it, emulated in Chromium: the shell's objects are present but
 * answer no native command, files dropped on the window arrive as the shell's drop event, and a
 * photo saved by download says where it went.
 */
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { download, eventually, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';

const suite = useStudioSuite();

/** A page whose shell objects behave as this desktop shell's do: every command is refused. */
async function shellHostedPage(): Promise<{ page: Page; invoked: () => Promise<string[]> }> {
  const page = await suite.browser.newPage();
  await page.addInitScript(() => {
    const calls: string[] = [];
    Object.assign(window, {
      __MURKEL__: {},
      __murkelCalls: calls,
      __MURKEL_IPC__: {
        invoke: (command: string) => {
          calls.push(command);
          return Promise.reject(`Command ${command} not found`);
        },
      },
    });
  });
  return { page, invoked: () => page.evaluate(() => (window as unknown as { __murkelCalls: string[] }).__murkelCalls) };
}

describe('hosted by the desktop shell', () => {
  it('opens a file dropped on the window through the shell drop event', async () => {
    const { page } = await shellHostedPage();
    try {
      await page.route('**/__murkel_drops__/**', (route) =>
        route.fulfill({ status: 200, contentType: 'application/pdf', body: readFileSync(suite.fixtures.statementPdf) }),
      );
      await page.goto(suite.server.url);
      await page.waitForSelector('#landing-screen');
      await page.evaluate(() => {
        window.dispatchEvent(
          new CustomEvent('murkel:file-drop', { detail: { files: [{ name: 'dropped.pdf', url: '/__murkel_drops__/1/0' }], x: 10, y: 10 } }),
        );
      });
      await waitForWorkspace(page);
      expect(await page.locator('#doc-name').textContent()).toBe('dropped.pdf');
      await eventually(() => page.locator('#assistant-sidebar [data-box-row]').count()).toBe(6);
    } finally {
      await page.close();
    }
  });

  it('says where each download went, or why it failed, as the shell reports it; only the availability probe is invoked', async () => {
    const { page, invoked } = await shellHostedPage();
    const outcome = (detail: Record<string, unknown>) =>
      page.evaluate((d) => window.dispatchEvent(new CustomEvent('murkel:download-outcome', { detail: d })), detail);
    try {
      await page.goto(`${suite.server.url}/?samplePhoto=1`);
      await waitForWorkspace(page);
      await eventually(() => page.title()).toBe('Camera_Family_Photo.jpg — Murkel Studio');
      await page.getByRole('button', { name: /^Export$/ }).first().click();
      await page.waitForSelector('#export-dialog', { timeout: 60_000 });
      const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-shell-')));
      expect(saved.name).toBe('sanitized_Camera_Family_Photo.png');
      // Until the shell answers, nothing claims the file is on disk.
      expect(await page.locator('#export-save').textContent()).toBe('Saving…');
      await outcome({ suggestedName: saved.name, ok: true, path: '/home/user/Downloads/sanitized_Camera_Family_Photo (1).png' });
      await eventually(() => page.locator('#export-save').textContent()).toBe('Saved to Downloads');
      expect(await page.locator('#export-outcome').textContent()).toBe('Saved to Downloads as sanitized_Camera_Family_Photo (1).png');
      await eventually(() => page.locator('#export-save').textContent(), { timeout: 5_000 }).toBe('Save Image');

      const proof = await download(page, page.locator('#export-audit'), mkdtempSync(join(tmpdir(), 'murkel-shell-')));
      await outcome({ suggestedName: proof.name, ok: false, error: 'the disk is full' });
      await eventually(() => page.locator('#export-outcome').textContent()).toBe(
        'Could not save Murkel_Certificate_sanitized_Camera_Family_Photo.json: the disk is full.',
      );
      expect(await invoked()).toEqual(['plugin:murkel-native|is_available']);
    } finally {
      await page.close();
    }
  });

  it('takes the window menu: Open shows the chooser, Undo and Redo act on the boxes outside text fields', async () => {
    const { page } = await shellHostedPage();
    const menu = (command: string) =>
      page.evaluate((c) => window.dispatchEvent(new CustomEvent('murkel:menu-command', { detail: { command: c } })), command);
    try {
      await page.goto(`${suite.server.url}/?sample=1`);
      await waitForWorkspace(page);
      const burnLabel = () => page.getByRole('button', { name: /^Burn \(\d+\)$/ }).first().textContent();
      await eventually(burnLabel).toBe('Burn (4)');
      await page.getByRole('button', { name: /^Clear/ }).first().click();
      await eventually(burnLabel).toBe('Burn (0)');
      await menu('undo');
      await eventually(burnLabel).toBe('Burn (4)');
      await menu('redo');
      await eventually(burnLabel).toBe('Burn (0)');

      const chooser = page.waitForEvent('filechooser', { timeout: 10_000 });
      await menu('open');
      await (await chooser).setFiles(suite.fixtures.statementPdf);
      // The boxes were cleared and not exported: opening another file asks first.
      await page.locator('#discard-dialog').waitFor();
      expect(await page.locator('#discard-title').textContent()).toContain('Discard the boxes on Confidential_Sample_Statement.png?');
      await page.getByRole('button', { name: 'Discard', exact: true }).click();
      await eventually(() => page.title(), { timeout: 60_000 }).toBe('statement.pdf — Murkel Studio');
    } finally {
      await page.close();
    }
  });
});
