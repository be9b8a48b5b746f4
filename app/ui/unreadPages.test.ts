import { describe, expect, it } from 'vitest';
import { type UnreadPage, unreadPagesNotice, unreadPagesOf } from './unreadPages';

describe('unreadPagesNotice', () => {
  it.each<[string, UnreadPage[], string[]]>([
    ['every page read', [], []],
    [
      'one scanned page',
      [{ page: 2, status: 'missing' }],
      ['Page 2 has no text layer: nothing on it was checked automatically. Draw zones over what must go.'],
    ],
    [
      'several scanned pages and one whose text could not be placed',
      [
        { page: 1, status: 'missing' },
        { page: 3, status: 'unplaced' },
        { page: 4, status: 'missing' },
        { page: 6, status: 'missing' },
      ],
      [
        'Pages 1, 4 and 6 have no text layer: nothing on them was checked automatically. Draw zones over what must go.',
        'The text of page 3 could not be placed: nothing on it was checked automatically. Draw zones over what must go.',
      ],
    ],
  ])('%s', (_name, unread, expected) => {
    expect(unreadPagesNotice(unread)).toEqual(expected);
  });

  it('takes the pages that carry a status, in page order', () => {
    expect(unreadPagesOf([{ pageNumber: 1 }, { pageNumber: 2, textLayer: 'missing' }, { pageNumber: 3, textLayer: 'unplaced' }])).toEqual([
      { page: 2, status: 'missing' },
      { page: 3, status: 'unplaced' },
    ]);
  });
});
