import { describe, expect, it } from 'vitest';
import { detectPage } from './pagePass';
import { pageHasFindingsOffThread } from './pageOffThread';
import type { TextItem } from '../model/textTypes';
import { PAGE, run } from './testing/pageRuns';

const ids = { now: () => 1_700_000_000_000, random: () => 0.5 };

describe('whether a page holds findings', () => {
  it.each<[string, TextItem[]]>([
    ['a value the rules find', [run('Card 4111 1111 1111 1111', 10, 10)]],
    ['a value only the page pass finds', [run('Sort code', 10, 10), run('40-47-84', 10, 12)]],
    ['a value the page pass reshapes', [run('Sort code 12-34-56 12', 10, 10)]],
    ['nothing to find', [run('Opening balance 1,204.50', 10, 10), run('Reference 778812', 10, 12)]],
    ['a trap the rules would take alone', [run('Freephone 0800 123 4567', 10, 10)]],
    ['no text', []],
  ])('agrees with the findings on %s', async (_name, items) => {
    expect(await pageHasFindingsOffThread(items, PAGE, 'blackout')).toBe(detectPage(items, PAGE, 'blackout', ids).length > 0);
  });
});
