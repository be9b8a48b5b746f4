import { describe, expect, it } from 'vitest';
import type { GreyImage, TextReader } from '../detect/ocr';
import { warmUpReaders } from './readerWarmUp';

function fakeReader(fails = false): TextReader & { readonly seen: GreyImage[] } {
  const seen: GreyImage[] = [];
  return {
    seen,
    read: (image) => {
      seen.push(image);
      return fails ? Promise.reject(new Error('no engine')) : Promise.resolve({ width: image.width, height: image.height, lines: [] });
    },
  };
}

describe('warmUpReaders', () => {
  it('has each reader read one page-sized image and keeps a failure quiet', async () => {
    const [a, b, failing] = [fakeReader(), fakeReader(), fakeReader(true)];
    warmUpReaders([a, b, failing]);
    await Promise.resolve();
    expect([a.seen.length, b.seen.length, failing.seen.length]).toEqual([1, 1, 1]);
    expect([a.seen[0].width, a.seen[0].height, a.seen[0].pixels.length]).toEqual([1224, 1584, 1224 * 1584]);
  });
});
