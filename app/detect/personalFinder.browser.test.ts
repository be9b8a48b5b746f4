import { describe, expect, it, vi } from 'vitest';
import { findPersonalData } from './personalFinder';
import { TEST_PAGE, pageOf } from './personalTestKit';

describe('personal data off the page thread', () => {
  it('finds names, addresses and dates of birth in the worker, with the lexicon it loads there', async () => {
    // The pass falls back to this thread with a warning when the worker fails: here it must not.
    const warn = vi.spyOn(console, 'warn');
    const page = { ...TEST_PAGE, items: pageOf(['Dear Mr Tomasz Kowalczyk,', '27 Albion Road', 'Hove BN3 4PL', 'Date of birth: 02/11/1975']) };
    const [boxes] = await findPersonalData({ pages: [page], style: 'blackout' });
    expect(boxes.map((b) => [b.type, b.valuePreview])).toEqual([
      ['person_name', 'Tomasz Kowalczyk'],
      ['postal_address', 'Address: 27 Albion Road'],
      ['postal_address', 'Address: Hove BN3 4PL'],
      ['date_of_birth', 'DOB: 02/11/1975'],
    ]);
    expect(warn).not.toHaveBeenCalled();
    warn.mockRestore();
  });
});
