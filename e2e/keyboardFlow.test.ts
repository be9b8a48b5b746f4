/** The whole road with keys alone: open, review every finding, dismiss one, add and move a zone, burn, save, close. */
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { eventually, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';

const suite = useStudioSuite();

/** What has focus: its id, role, name and whether it sits in the export dialog. */
function focused(page: Page) {
  return page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    return {
      id: el?.id ?? '',
      tag: el?.tagName ?? '',
      label: el?.getAttribute('aria-label') ?? el?.textContent?.trim() ?? '',
      row: el?.closest('[data-box-row]')?.getAttribute('data-box-row') ?? null,
      chooser: el?.hasAttribute('data-row-choose') ?? false,
      boxId: el?.hasAttribute('data-box-frame') ? (el.closest('[data-box-id]')?.getAttribute('data-box-id') ?? null) : null,
      inDialog: !!el?.closest('#export-dialog'),
      isBody: el === document.body || el === null,
    };
  });
}
type Focus = Awaited<ReturnType<typeof focused>>;

/** Presses Tab (or Shift+Tab) until focus satisfies the test; fails after `max` presses. */
async function tabTo(page: Page, test: (f: Focus) => boolean, { back = false, max = 60 } = {}): Promise<Focus> {
  for (let i = 0; i < max; i++) {
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
    const now = await focused(page);
    if (test(now)) return now;
  }
  throw new Error(`focus did not arrive within ${max} presses; it is on ${JSON.stringify(await focused(page))}`);
}

/** The box's frame on the page, in page percent. */
function boxPlace(page: Page, id: string) {
  return page.locator(`[data-box-id="${id}"]`).evaluate((el) => {
    const s = (el as HTMLElement).style;
    return [s.left, s.top, s.width, s.height].map((v) => Math.round(parseFloat(v) * 100) / 100);
  });
}

describe('keyboard only', () => {
  it('opens a file, reaches every finding, dismisses one, adds and moves a zone, burns, saves and closes the dialog', async () => {
    const page = suite.browser.page;
    const out = mkdtempSync(join(tmpdir(), 'murkel-keys-'));
    await page.goto(suite.server.url);
    await page.waitForSelector('#landing-screen');

    // Open: Tab to "Browse Files" and press Enter; the chooser answers with the statement.
    // Waiting starts first: the browser takes the chooser over only once the wait is in place.
    const choosing = page.waitForEvent('filechooser');
    await tabTo(page, (f) => f.id === 'browse-files');
    await page.keyboard.press('Enter');
    const chooser = await choosing;
    await chooser.setFiles(suite.fixtures.statementPdf);
    await waitForWorkspace(page);
    await eventually(() => page.locator('#assistant-sidebar [data-box-row]').count(), { timeout: 30_000 }).toBe(6);

    // Every finding is reached in the list, each on its own named button.
    const rows = await page.locator('#assistant-sidebar [data-box-row]').evaluateAll((els) => els.map((e) => e.getAttribute('data-box-row')));
    const reached = new Set<string>();
    while (reached.size < rows.length) {
      // Between two rows lie the row's own controls and, between categories, the next card's header.
      const at = await tabTo(page, (f) => f.chooser, { max: reached.size === 0 ? 60 : 12 });
      expect(at.label).toMatch(/, page \d/);
      reached.add(at.row!);
    }
    expect([...reached].sort()).toEqual([...rows].sort());

    // Dismiss the mobile number: from its row's button, Shift+Tab reaches its toggle; Space flips it.
    // The list may have ended on that very row: then focus is there already.
    const onMobile = (f: Focus) => f.chooser && f.label.includes('07700');
    if (!onMobile(await focused(page))) await tabTo(page, onMobile, { back: true });
    const toggle = await tabTo(page, () => true, { back: true });
    expect(toggle.label).toBe('Active (Click to disable)');
    await page.keyboard.press('Space');
    await eventually(async () => (await focused(page)).label).toBe('Disabled (Click to enable)');
    await eventually(() => page.locator('#live-region, [data-live-region]').first().textContent()).toContain('dismissed');

    // Draw Zone from the keyboard: a zone at the page centre takes focus, then moves and grows by keys.
    await tabTo(page, (f) => f.label === 'Draw Zone', { back: true });
    await page.keyboard.press('Enter');
    await eventually(async () => (await focused(page)).boxId).not.toBeNull();
    const zone = await focused(page);
    expect(zone.label).toBe('Custom Redaction #1, page 1, active');
    expect(await boxPlace(page, zone.boxId!)).toEqual([40, 45, 20, 10]);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Shift+ArrowDown');
    await page.keyboard.press('Control+ArrowRight');
    await eventually(() => boxPlace(page, zone.boxId!)).toEqual([42, 55, 21, 10]);
    expect((await focused(page)).boxId).toBe(zone.boxId);
    // Four key gestures after the zone was added: four undo steps bring it back to the centre.
    for (let i = 0; i < 4; i++) await page.keyboard.press('Control+z');
    await eventually(() => boxPlace(page, zone.boxId!)).toEqual([40, 45, 20, 10]);
    for (let i = 0; i < 4; i++) await page.keyboard.press('Control+y');
    await eventually(() => boxPlace(page, zone.boxId!)).toEqual([42, 55, 21, 10]);

    // Burn: 5 active findings and the zone.
    const burn = await tabTo(page, (f) => /^Burn \(\d+\)$/.test(f.label), { back: true });
    expect(burn.label).toBe('Burn (6)');
    await page.keyboard.press('Enter');
    await eventually(async () => (await focused(page)).label, { timeout: 120_000 }).toBe('Burned ✓');

    // Export: the dialog takes focus, keeps Tab and Shift+Tab inside, saves, and gives focus back on Escape.
    await tabTo(page, (f) => f.label === 'Export');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#export-dialog');
    await eventually(async () => (await focused(page)).inDialog).toBe(true);
    for (const key of [...Array(20).fill('Tab'), ...Array(10).fill('Shift+Tab')]) {
      await page.keyboard.press(key);
      const f = await focused(page);
      // Past the last control the browser may hold focus itself for a moment; never a control behind the dialog.
      expect(f.inDialog || f.isBody, `${key} left the dialog for ${JSON.stringify(f)}`).toBe(true);
    }
    await tabTo(page, (f) => f.id === 'export-save');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    expect(download.suggestedFilename()).toBe('sanitized_statement.pdf');
    await download.saveAs(join(out, download.suggestedFilename()));
    await page.keyboard.press('Escape');
    await eventually(() => page.locator('#export-dialog').count()).toBe(0);
    expect((await focused(page)).label).toBe('Export');
    expect(suite.browser.errors).toEqual([]);
  });
});
