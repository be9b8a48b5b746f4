import { describe, expect, it, vi } from 'vitest';
import type { TextReader } from '../detect/ocr';
import { readPhoto } from './photoReading';
import { NO_TEXT_SEEN_NOTE } from './readableImage';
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

/** A decoded photo drawn on a canvas of the given size. */
async function drawnPhoto(width: number, height: number, draw: (ctx: OffscreenCanvasRenderingContext2D) => void): Promise<DecodedImage> {
  const canvas = new OffscreenCanvas(width, height);
  draw(canvas.getContext('2d')!);
  const image = new Image();
  image.src = URL.createObjectURL(await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.85 }));
  await image.decode();
  return image;
}

/** A holiday snap: sky, sea, a sun, a hill and a tree, no print anywhere. */
const holiday = () =>
  drawnPhoto(2000, 1300, (ctx) => {
    const sky = ctx.createLinearGradient(0, 0, 0, 1300);
    sky.addColorStop(0, '#7fb2e6');
    sky.addColorStop(0.6, '#d8e8f0');
    sky.addColorStop(1, '#2b5d7a');
    ctx.fillStyle = sky;
    ctx.fillRect(0, 0, 2000, 1300);
    ctx.fillStyle = '#f4d35e';
    ctx.beginPath();
    ctx.arc(1500, 260, 120, 0, Math.PI * 2);
    ctx.fill();
    ctx.fillStyle = '#3d6b35';
    ctx.beginPath();
    ctx.ellipse(500, 1100, 700, 300, 0, 0, Math.PI * 2);
    ctx.fill();
    ctx.fillStyle = '#5a3b22';
    ctx.fillRect(420, 520, 60, 420);
    ctx.fillStyle = '#2f5a2a';
    ctx.beginPath();
    ctx.arc(450, 480, 170, 0, Math.PI * 2);
    ctx.fill();
  });

/** A letter photographed on a desk: a sheet with lines of print on a darker ground. */
const letter = () =>
  drawnPhoto(2400, 1800, (ctx) => {
    ctx.fillStyle = '#6b5a48';
    ctx.fillRect(0, 0, 2400, 1800);
    ctx.fillStyle = '#f2efe6';
    ctx.fillRect(300, 150, 1800, 1500);
    ctx.fillStyle = '#1c1c1c';
    ctx.font = '44px sans-serif';
    ['Dear Mr Holloway, your statement is ready.', 'Sort code 20-45-77 account 41234568', 'Please call us on 020 7946 0018 today.'].forEach((line, i) =>
      ctx.fillText(line, 420, 400 + i * 90),
    );
  });

describe('a photo is read only where it may hold text', () => {
  const openPhoto = (image: DecodedImage) => {
    const doc = { type: 'image', name: 'photo.jpg', totalPages: 1 } as DocumentInfo;
    const store = createStore({ ...createInitialState('light'), doc, sourcePhoto: image });
    const read = vi.fn<TextReader['read']>(async (image) => ({ width: image.width, height: image.height, lines: [] }));
    return { doc, store, read };
  };

  it('leaves a photo without print unread and says so; asked, it reads it whole', async () => {
    const image = await holiday();
    const { doc, store, read } = openPhoto(image);
    await expect(readPhoto(store, doc, image, { read }, false)).resolves.toBe(0);
    expect(read).not.toHaveBeenCalled();
    expect(store.getState().readingNotes).toEqual([NO_TEXT_SEEN_NOTE]);
    expect(store.getState().pagesToCheck).toEqual([]);

    await readPhoto(store, doc, image, { read }, true);
    expect(read).toHaveBeenCalled();
    expect(store.getState().readingNotes).toEqual([]);
  });

  it('reads a photographed letter, only the regions of its print, each at the photo\u2019s resolution', async () => {
    const image = await letter();
    const { doc, store, read } = openPhoto(image);
    await readPhoto(store, doc, image, { read }, false);
    expect(read).toHaveBeenCalled();
    expect(store.getState().readingNotes).toEqual([]);
    const seen = read.mock.calls.map(([cut]) => cut);
    // A line of print is about 950 pixels long in the photo and 630 in the small look: it is read at the photo's size.
    expect(Math.max(...seen.map((cut) => cut.width))).toBeGreaterThan(900);
    // The print and its margins, not the sheet or the desk.
    const area = seen.reduce((sum, cut) => sum + cut.width * cut.height, 0);
    expect(area).toBeLessThan(image.naturalWidth * image.naturalHeight * 0.25);
  });
});
