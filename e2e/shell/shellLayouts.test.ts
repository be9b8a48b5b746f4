/**
 * A direct-deposit form set by an HTML-to-PDF producer, opened in the real desktop shell: values
 * whose labels sit beside them or at the head of their column, a masked card wrapped in a narrow
 * cell, the identity numbers of their own kinds and the employee's name are listed as findings, with
 * none of its traps.
 */
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { REPO, useShellSession, waitFor } from './support/shellHarness';

describe('a form laid out in tables, in the desktop shell', () => {
  const shell = useShellSession();

  it('lists its labelled, wrapped and identity values', async () => {
    const rows = () => shell.session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);");
    await shell.session.sendKeys(await shell.session.findElement('#file-input'), join(REPO, 'app/detect/fixtures/weasyprint.pdf'));
    await waitFor('the findings', async () => ((await rows()).length >= 15 ? true : undefined), 60_000);
    // Names come from a pass of their own, which may end after the first findings are listed.
    const status = () => shell.session.execute<string | null>("return document.querySelector('#reading-status')?.textContent ?? null;");
    await waitFor('every page checked', async () => ((await status()) === null ? true : undefined), 120_000);
    const listed = (await rows()).join('\n');
    const expected = [
      'SSN: ***-**-1120',
      'SSN: ***-**-4781',
      'ITIN: ***-**-1234',
      'Routing: •••9593',
      'Routing: •••5155',
      'Account: •••6789',
      'Routing: •••0015',
      'Account: •••2331',
      'Account: •••1234',
      'Phone: (212) 555-0188',
      'payroll@acme-widgets.example.com',
      'Card: •••• 4444',
      'Passport: •••703',
      'Licence: •••9IJ',
      'NHS: *** *** 3457',
      'Jordan Avery',
    ];
    expect(expected.filter((t) => !listed.includes(t))).toEqual([]);
    // Nothing else: no row for the form's EIN, its freephone line or its invoice number. (The wrapped
    // card is a box per line, so two rows of one text.)
    expect(new Set(await rows()).size, listed).toBe(expected.length);
  }, 240_000);
});
