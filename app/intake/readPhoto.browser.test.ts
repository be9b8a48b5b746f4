import { describe, expect, it, vi } from 'vitest';
import type { TextReader } from '../detect/ocr';
import { readPhoto } from './readPages';
import { createStore } from './store';
import { createInitialState, type DecodedImage, type DocumentInfo } from '../model/studioState';

/** A decoded photo of random grey pixels. */
async function noisePhoto(): Promise<DecodedImage> {
  const canvas = new OffscreenCanvas(400, 300);
  const ctx = canvas.getContext('2d')!;
  const data = ctx.createImageData(400, 300);
  for (let i = 0; i < data.data.length; i += 4) {
    const v = Math.floor(Math.random() * 256);
    data.data.set([v, v, v, 255], i);
  }
  ctx.putImageData(data, 0, 0);
  const image = new Image();
  image.src = URL.createObjectURL(await canvas.convertToBlob({ type: 'image/png' }));
  await image.decode();
  return image;
}

/** Stands in for a decoded image of the given size that cannot be drawn. */
const undrawable = (width: number, height: number) => ({ naturalWidth: width, naturalHeight: height }) as DecodedImage;

describe('photos that cannot be read', () => {
  it.each([
    ['a 1 \u00d7 100000 strip', async () => undrawable(1, 100000), 'The text in this photo was not read: it is a strip of 1 \u00d7 100000 pixels.'],
    ['an enormous image', async () => undrawable(40000, 30000), 'The text in this photo was not read: it is too large to read (40000 \u00d7 30000 pixels).'],
    ['an image that cannot be drawn', async () => undrawable(800, 600), 'The text in this photo was not read: it could not be drawn.'],
    ['a photo of noise', noisePhoto, 'The text in this photo was not read: it shows no print, only noise.'],
  ])('%s is skipped with a note, the document kept and the reader never asked', async (_, photo, note) => {
    const doc = { type: 'image', name: 'photo.png', totalPages: 1 } as DocumentInfo;
    const store = createStore({ ...createInitialState('light'), doc });
    const read = vi.fn<TextReader['read']>();
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await expect(readPhoto(store, doc, await photo(), { read }, true)).resolves.toBe(0);
    expect(read).not.toHaveBeenCalled();
    const s = store.getState();
    expect(s.doc).toBe(doc);
    expect(s.readingNotes).toEqual([note]);
    expect(s.pagesToCheck).toEqual([]);
    expect(s.readingText).toBe('');
  });
});
