import { describe, expect, it } from 'vitest';
import { sampleFromQuery } from './startParameters';

describe('sampleFromQuery', () => {
  it.each([
    ['', null],
    ['?sample=1', 'statement'],
    ['?samplePhoto=1', 'photo'],
    ['?sample=1&samplePhoto=1', 'statement'],
    ['?samplePhoto=1&sample=1', 'statement'],
    ['?sample=0&samplePhoto=1', 'photo'],
    ['?sample=true', null],
    ['?sample=01', null],
    ['?samplephoto=1', null],
  ])('%s asks for %s', (search, expected) => {
    expect(sampleFromQuery(search)).toBe(expected);
  });
});
