/**
 * A letter printed to PDF by a browser, opened as a user would: its planted values are listed, a phrase
 * search boxes the phrase alone, and after the burn OCR still reads the letter's sentences but none
 * of the values.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { chooseFile, download, eventually, rowWith, waitForWorkspace } from './support/studio';
import { useStudioSuite } from './support/studioSuite';

const suite = useStudioSuite();
const LETTER = resolve(__dirname, '../app/detect/fixtures/browser.pdf');

describe('a letter from a real producer', () => {
  it('lists every planted value, boxes only the values and burns them away', async () => {
    const page = suite.browser.page;
    const out = mkdtempSync(join(tmpdir(), 'murkel-producer-'));
    await page.goto(suite.server.url);
    await chooseFile(page, LETTER);
    await waitForWorkspace(page);

    const planted = [
      'Card: •••• 1111',
      'jane.okafor@example.com',
      'Phone: 020 7946 0958',
      'Phone: (512) 555-0147',
      'Phone: 512.555.0199',
      'Phone: +49 30 901820',
      'Phone: +44 20 7946 0321',
      'Sort code: ••-••-84',
      'Account: •••6819',
      'Routing: •••0025',
      'Sort code: ••-••-77',
      'Account: •••9911',
      'Sort code: ••-••-26',
      'IBAN: NL91ABNA04...',
      'IBAN: GB33 BUKB ...',
      'IBAN: GB29 NWBK ...',
      'NINO: AB 1...',
      'SSN: ***-**-1120',
      'Card: •••• 1881',
    ];
    for (const value of planted) await eventually(() => rowWith(page, value).count(), { timeout: 30_000 }).toBeGreaterThan(0);
    // The freephone number is a service, not a person's.
    expect(await rowWith(page, '0800').count()).toBe(0);

    // A search for a word of a long sentence boxes that word, not the sentence.
    await page.locator('#find-redact-input').fill('deducted');
    await eventually(() => page.locator('#find-redact-count').textContent()).toBe('1 match on 1 page');
    await page.locator('#find-redact-all').click();
    await eventually(() => rowWith(page, 'deducted').count()).toBe(1);
    const sheet = (await page.locator('[data-page]').first().boundingBox())!;
    const searchBox = (await page.locator('[data-box-id^="search-"] [data-box-frame]').first().boundingBox())!;
    expect(searchBox.width / sheet.width).toBeLessThan(0.12);

    const burn = page.getByRole('button', { name: /^Burn \(\d+\)/ });
    await burn.click();
    await eventually(() => page.getByRole('button', { name: /Burned ✓/ }).count(), { timeout: 180_000 }).toBeGreaterThan(0);
    await page.getByRole('button', { name: /^Export$/ }).first().click();
    await page.waitForSelector('#export-dialog');
    const saved = await download(page, page.locator('#export-save'), out);

    execFileSync('pdfimages', ['-png', '-f', '1', '-l', '1', saved.path, join(out, 'p')]);
    const [image] = readdirSync(out).filter((f) => f.startsWith('p-'));
    const read = execFileSync('tesseract', [join(out, image), 'stdout'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const squeezed = read.replace(/\s+/g, '');
    // The sentences around the values survive the burn (the word right after a box is left out: the
    // reader sometimes runs the box's edge into it)...
    for (const kept of ['adepositofEUR500.00', 'wasreceivedon', 'thebalanceof', 'Reachthetenant', 'thetenancy', 'withintendaysofthisletter']) {
      expect(squeezed).toContain(kept);
    }
    // ...and the values, and the searched word, do not.
    for (const gone of ['41111111', 'jane.okafor', '79460958', '555-0147', '5125550199', '901820', '40-47-84', '31926819', '111000025', 'NL91ABNA', 'BUKB', '078-05-1120', '1881', '55779911', '30.96.26', 'NWBK', '79460321', 'deducted']) {
      expect(squeezed).not.toContain(gone);
    }
  });
});
