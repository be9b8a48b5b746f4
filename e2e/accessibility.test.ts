/** axe-core over every state a reviewer passes through, in both themes: no serious or critical WCAG 2.1 A/AA violation. */
import { describe, expect, it } from 'vitest';
import { SEARCH_PHRASE } from './support/fixtures';
import { seriousViolations } from './support/axe';
import { chooseFile, eventually, rowWith, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';

const suite = useStudioSuite();

describe('accessibility of the studio', () => {
  it.each(['light', 'dark'] as const)('in the %s theme, landing, workspace, selection, palette, find and export pass axe', async (theme) => {
    const page = suite.browser.page;
    await page.goto(suite.server.url);
    await page.evaluate((t) => localStorage.setItem('murkel_theme', t), theme);
    await page.reload();
    await page.waitForSelector(`#studio[data-theme="${theme}"]`);
    const found: string[] = [];
    found.push(...(await seriousViolations(page, 'landing')));

    await chooseFile(page, suite.fixtures.statementPdf);
    await waitForWorkspace(page);
    await eventually(() => page.locator('#assistant-sidebar [data-box-row]').count(), { timeout: 30_000 }).toBe(6);
    // One finding dismissed, so its dimmed row is measured too.
    await rowWith(page, '07700').getByTitle('Active (Click to disable)').click();
    found.push(...(await seriousViolations(page, 'workspace with findings')));

    await rowWith(page, 'Social Security').locator('[data-row-choose]').click();
    await page.waitForSelector('[data-label-bar]');
    found.push(...(await seriousViolations(page, 'selected box')));

    await page.getByRole('button', { name: 'Color', exact: true }).click();
    await page.waitForSelector('#preset-palette');
    found.push(...(await seriousViolations(page, 'preset palette')));
    await page.keyboard.press('Escape');
    await eventually(() => page.locator('#preset-palette').count()).toBe(0);

    await page.fill('#find-redact-input', SEARCH_PHRASE);
    await eventually(() => page.locator('#find-redact-count').textContent()).toBe('2 matches on 2 pages');
    found.push(...(await seriousViolations(page, 'find panel')));

    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 120_000 });
    found.push(...(await seriousViolations(page, 'export dialog')));
    // Burned: the canvas shows its badge and the toolbar "Burned ✓" behind the dialog.
    await page.keyboard.press('Escape');
    await eventually(() => page.locator('#export-dialog').count()).toBe(0);
    found.push(...(await seriousViolations(page, 'burned workspace')));

    expect(found).toEqual([]);
  });
});
