/** The samples and start parameters, load failures, the stored theme and the three layouts. */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { chooseFile, download, eventually, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';
import { launchBrowser } from './support/browser';
import { exifTags } from './support/tools';

const suite = useStudioSuite();

const rows = (page: Page) => page.locator('#assistant-sidebar [data-box-row]');
const shown = (page: Page, selector: string) => page.locator(selector).first().isVisible();

function colourAt(path: string, x: number, y: number): number[] {
  const out = execFileSync('convert', [path, '-format', `%[fx:int(255*p{${x},${y}}.r)],%[fx:int(255*p{${x},${y}}.g)],%[fx:int(255*p{${x},${y}}.b)]`, 'info:'], {
    encoding: 'utf8',
  });
  return out.split(',').map(Number);
}

/** Drops files on the landing screen's zone as a drag from the desktop would. */
async function dropFiles(page: Page, files: { path: string; name: string; type: string }[]): Promise<void> {
  const payload = files.map((f) => ({ ...f, base64: readFileSync(f.path).toString('base64') }));
  const transfer = await page.evaluateHandle((items) => {
    const data = new DataTransfer();
    for (const item of items) {
      const bytes = Uint8Array.from(atob(item.base64), (c) => c.charCodeAt(0));
      data.items.add(new File([bytes], item.name, { type: item.type }));
    }
    return data;
  }, payload);
  for (const type of ['dragenter', 'dragover', 'drop']) await page.dispatchEvent('#drop-zone', type, { dataTransfer: transfer });
}

describe('samples', () => {
  it('"Try Sample Document" opens the statement with its four preset boxes; "New File" returns', async () => {
    const page = suite.browser.page;
    await page.goto(suite.server.url);
    await page.getByRole('button', { name: 'Try Sample Document' }).click();
    await waitForWorkspace(page);
    expect(await page.locator('#doc-name').textContent()).toBe('Confidential_Sample_Statement.png');
    await eventually(() => rows(page).count()).toBe(4);
    expect(await page.locator('#page-nav').count()).toBe(0);

    // Burned and saved, the statement's four values are black where the preset boxes lie.
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog', { timeout: 60_000 });
    const saved = await download(page, page.locator('#export-save'), mkdtempSync(join(tmpdir(), 'murkel-sample-')));
    expect(saved.name).toBe('sanitized_Confidential_Sample_Statement.png');
    expect(exifTags(saved.path)['PNG:ImageWidth']).toBe(680);
    for (const [x, y] of [[280, 199], [387, 239], [350, 319], [327, 359]]) {
      expect(colourAt(saved.path, x, y).every((v) => v < 30)).toBe(true);
    }
    // The name and phone are not preset boxes: the paper around them stays white.
    expect(colourAt(saved.path, 420, 275).every((v) => v > 240)).toBe(true);
    await page.getByRole('button', { name: 'Close' }).click();

    await page.click('#new-file');
    await page.waitForSelector('#landing-screen');
  });

  it('a file dropped on the zone opens; of several dropped files only the first', async () => {
    const page = await suite.browser.newPage();
    try {
      await page.goto(suite.server.url);
      await dropFiles(page, [
        { path: suite.fixtures.statementPdf, name: 'statement.pdf', type: 'application/pdf' },
        { path: suite.fixtures.cameraJpeg, name: 'camera.jpg', type: 'image/jpeg' },
      ]);
      await waitForWorkspace(page);
      expect(await page.locator('#doc-name').textContent()).toBe('statement.pdf');
      await eventually(() => rows(page).count()).toBe(6);
    } finally {
      await page.close();
    }
  });

  it.each([
    ['?sample=1', 'Confidential_Sample_Statement.png', 4],
    ['?sample=1&samplePhoto=1', 'Confidential_Sample_Statement.png', 4],
    ['?samplePhoto=1', 'Camera_Family_Photo.jpg', 1],
  ])('the start address %s opens %s by itself', async (query, name, boxes) => {
    const page = await suite.browser.newPage();
    try {
      await page.goto(`${suite.server.url}/${query}`);
      await waitForWorkspace(page);
      expect(await page.locator('#doc-name').textContent()).toBe(name);
      await eventually(() => rows(page).count()).toBe(boxes);
      if (name.endsWith('.jpg')) {
        expect(await rows(page).first().textContent()).toContain('Detected Face');
        expect(await page.locator('#metadata-banner').count()).toBe(1);
      }
    } finally {
      await page.close();
    }
  });
});

describe('files that cannot be opened', () => {
  it('a password-protected PDF asks for its password: a wrong one says so, Cancel returns, the right one opens it', async () => {
    const page = await suite.browser.newPage();
    let alerts = 0;
    page.on('dialog', async (dialog) => {
      alerts++;
      await dialog.dismiss();
    });
    try {
      await page.goto(suite.server.url);
      await chooseFile(page, suite.fixtures.lockedPdf);
      const prompt = page.locator('#password-dialog');
      await prompt.waitFor({ timeout: 30_000 });
      expect(await prompt.textContent()).toContain('locked.pdf is protected by a password');
      // The field has focus: typing goes straight in.
      await page.keyboard.type('wrong');
      await page.keyboard.press('Enter');
      await eventually(() => page.locator('#password-wrong').textContent()).toBe('That password is not right. Try again.');
      await page.keyboard.press('Escape');
      await eventually(() => prompt.count()).toBe(0);
      await eventually(() => page.locator('#browse-files').count()).toBe(1);
      expect(await page.locator('#landing-notice').count()).toBe(0);

      await chooseFile(page, suite.fixtures.lockedPdf);
      await prompt.waitFor({ timeout: 30_000 });
      await page.fill('#password-input', 'secret');
      await page.getByRole('button', { name: 'Open', exact: true }).click();
      await waitForWorkspace(page);
      await eventually(() => page.locator('#assistant-sidebar [data-box-row]').count(), { timeout: 30_000 }).toBe(6);
      expect(alerts).toBe(0);
    } finally {
      await page.close();
    }
  });

  it('a file that cannot be opened returns to the landing screen saying what is wrong; content, not the name, decides', async () => {
    const page = await suite.browser.newPage();
    let dialogs = 0;
    page.on('dialog', async (dialog) => {
      dialogs++;
      await dialog.dismiss();
    });
    const { dir, brokenPdf, cameraJpeg, statementPdf } = suite.fixtures;
    const named = (name: string, bytes: Buffer | string) => {
      const path = join(dir, name);
      writeFileSync(path, bytes);
      return path;
    };
    const notice = () => page.locator('#landing-notice').textContent();
    try {
      await page.goto(suite.server.url);
      for (const [path, text] of [
        [brokenPdf, 'broken.pdf is damaged and cannot be opened.'],
        [named('notes.png', 'just a note, not a picture\n'), 'notes.png is not a PDF or photo the studio can read.'],
        [named('zero.pdf', ''), 'zero.pdf is empty: there is nothing in it to open.'],
        [named('cut.jpg', readFileSync(cameraJpeg).subarray(0, 300)), 'cut.jpg is damaged and cannot be opened.'],
      ] as const) {
        await chooseFile(page, path);
        await eventually(notice, { timeout: 30_000 }).toBe(text);
        expect(await page.locator('#workspace').count()).toBe(0);
      }
      expect(dialogs).toBe(0);

      // A JPEG named .pdf opens as the photo it is, and a PDF named .jpg as the PDF it is.
      await chooseFile(page, named('photo.pdf', readFileSync(cameraJpeg)));
      await waitForWorkspace(page);
      expect(await page.locator('#metadata-banner').count()).toBe(1);
      await page.click('#new-file');
      await chooseFile(page, named('letter.jpg', readFileSync(statementPdf)));
      await waitForWorkspace(page);
      await eventually(() => page.locator('#page-nav').textContent(), { timeout: 30_000 }).toContain('1 / 3');
    } finally {
      await page.close();
    }
  });
});

describe('theme', () => {
  it('starts light and stores it, and keeps the dark theme across a reload', async () => {
    const fresh = await launchBrowser();
    try {
      const page = fresh.page;
      await page.goto(suite.server.url);
      expect(await page.locator('#studio').getAttribute('data-theme')).toBe('light');
      expect(await page.evaluate(() => localStorage.getItem('murkel_theme'))).toBe('light');
      await page.getByTitle('Switch to Dark Mode').click();
      expect(await page.evaluate(() => localStorage.getItem('murkel_theme'))).toBe('dark');
      await page.reload();
      expect(await page.locator('#studio').getAttribute('data-theme')).toBe('dark');
      expect(await page.getByTitle('Switch to Light Mode').count()).toBe(1);
      const background = await page.locator('#studio').evaluate((el) => getComputedStyle(el).backgroundColor);
      expect(background).toBe('rgb(11, 12, 16)');
    } finally {
      await fresh.close();
    }
  });
});

describe('layouts', () => {
  it.each([
    [1280, { sidebar: true, actionBar: false, zoom: true, pill: true }],
    [800, { sidebar: true, actionBar: false, zoom: true, pill: true }],
    [600, { sidebar: false, actionBar: true, zoom: false, pill: false }],
  ])('at %s px', async (width, expected) => {
    const page = await suite.browser.newPage();
    try {
      await page.setViewportSize({ width, height: 850 });
      await page.goto(`${suite.server.url}/?sample=1`);
      await waitForWorkspace(page);
      await eventually(() => rows(page).count().then(() => shown(page, '#mobile-action-bar'))).toBe(expected.actionBar);
      expect(await shown(page, '#assistant-sidebar')).toBe(expected.sidebar);
      expect(await shown(page, '#zoom-controls')).toBe(expected.zoom);
      expect(await shown(page, '#device-pill')).toBe(expected.pill);
      if (!expected.sidebar) {
        // The drawer opens from the action bar and closes once a box is chosen in it.
        await page.getByTitle('Redaction Assistant').click();
        await page.waitForSelector('#assistant-sidebar');
        await rows(page).first().click();
        await eventually(() => page.locator('#assistant-sidebar').count()).toBe(0);
        expect(await page.locator('[data-box-id] [data-box-frame]').count()).toBeGreaterThan(0);
        // The action bar burns and exports in narrow windows.
        await page.getByTitle('Burn Redactions: Permanently destroy sensitive text vectors and image pixels').click();
        await eventually(() => page.locator('#mobile-action-bar').textContent()).toContain('Burned ✓');
        await page.getByTitle('Export & Share Sanitized File').click();
        await page.waitForSelector('#export-dialog');
        expect(await page.locator('#export-subtitle').textContent()).toMatch(/^4 sensitive zones/);
      } else {
        await rows(page).first().click();
        expect(await shown(page, '#assistant-sidebar')).toBe(true);
      }
    } finally {
      await page.close();
    }
  });
});
