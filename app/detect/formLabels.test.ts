import { describe, expect, it } from 'vitest';
import { labelCore } from './formLabels';

describe('form labels', () => {
  it.each([
    ["a  Employee's social security number", 'social security number'],
    ['12b Date of birth (mm/dd/yyyy)', 'Date of birth'],
    ['e Employee’s first name and initial', 'first name and initial'],
    ['Given name(s)', 'Given name'],
    ['Your date of birth:', 'date of birth:'],
    ["Child's surname", 'surname'],
    ['Date of birth', 'Date of birth'],
    ['Name', 'Name'],
    ['A', 'A'],
  ])('%s → %s', (printed, core) => {
    expect(labelCore(printed)).toBe(core);
  });
});
