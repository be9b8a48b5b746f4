import { expect, it } from 'vitest';
import * as detect from './index';

it('exports every operation other modules import from detection', () => {
  const names = [
    'detectInTextItem',
    'isValidCardNumber',
    'isValidIban',
    'isServiceNumber',
    'padBox',
    'makeWordLocator',
    'extractPageText',
    'detectPageBoxes',
    'mergeOverlappingBoxes',
    'searchText',
    'addSearchBoxes',
  ];
  for (const name of names) expect(typeof (detect as Record<string, unknown>)[name], name).toBe('function');
});
