/** User-level steps shared by the flows: choosing files, waiting for the workspace, catching downloads. */
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { expect } from 'vitest';

/** Picks a file through the real chooser opened by "Browse Files". */
export async function chooseFile(page: Page, path: string): Promise<void> {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#browse-files')]);
  await chooser.setFiles(path);
}

/**
 * Waits for the workspace and, unless told otherwise, for the background reading to finish with
 * every page: until then Burn and Export ask first.
 */
export async function waitForWorkspace(page: Page, { untilChecked = true }: { untilChecked?: boolean } = {}): Promise<void> {
  await page.waitForSelector('#workspace', { timeout: 90_000 });
  if (untilChecked) await page.waitForSelector('#reading-status', { state: 'detached', timeout: 300_000 });
}

/** Clicks the control and saves the download it starts into the folder; gives the saved path and offered name. */
export async function download(page: Page, control: Locator, folder: string): Promise<{ path: string; name: string }> {
  const [started] = await Promise.all([page.waitForEvent('download'), control.click()]);
  const name = started.suggestedFilename();
  const path = join(folder, name);
  await started.saveAs(path);
  return { path, name };
}

/** The sidebar's rows by category: each row's text and page number. */
export async function sidebarRows(page: Page): Promise<Record<string, { text: string; page: number }[]>> {
  return page.$$eval('#assistant-sidebar [data-category]', (cards) => {
    const out: Record<string, { text: string; page: number }[]> = {};
    for (const card of cards) {
      const key = card.getAttribute('data-category') ?? '';
      out[key] = [...card.querySelectorAll('[data-box-row]')].map((row) => {
        const text = row.textContent ?? '';
        const tag = [...row.querySelectorAll('*')].map((e) => e.textContent ?? '').find((t) => /^P\d+$/.test(t.trim()));
        return { text, page: Number(tag?.trim().slice(1) ?? NaN) };
      });
    }
    return out;
  });
}

/** The sidebar row whose text contains the value. */
export function rowWith(page: Page, text: string): Locator {
  return page.locator('#assistant-sidebar [data-box-row]', { hasText: text });
}

/** expect.poll with a patience that suits a loaded two-core machine. */
export function eventually<T>(read: () => T | Promise<T>, options: { timeout?: number } = {}) {
  return expect.poll(read, { timeout: 60_000, interval: 100, ...options });
}
