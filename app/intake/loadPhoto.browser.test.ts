import { afterEach, describe, expect, it, vi } from 'vitest';
import heicUrl from './fixtures/tiny.heic?url';
import facesPhotoUrl from '@vladmandic/face-api/demo/sample1.jpg?url';
import { runTool } from '../export/testing/browserCommands';
import { createFaceDetector } from '../detect/facesDetector';
import { handleLoadFile, type LoadEnvironment } from './loadFile';
import { CLEAN_FINDING } from '../inspect/exifSegments';
import { scanPhotoMetadata } from './photoIntake';
import { createStore } from './store';
import { createInitialState, type StudioState } from '../model/studioState';

const base64ToBytes = (b64: string) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));

/** A JPEG or PNG whose left half is red and right half blue. */
async function halves(width: number, height: number, type: 'image/jpeg' | 'image/png'): Promise<Blob> {
  const canvas = new OffscreenCanvas(width, height);
  const ctx = canvas.getContext('2d')!;
  ctx.fillStyle = '#ff0000';
  ctx.fillRect(0, 0, width / 2, height);
  ctx.fillStyle = '#0000ff';
  ctx.fillRect(width / 2, 0, width / 2, height);
  return canvas.convertToBlob({ type, quality: 0.9 });
}

async function withExif(jpeg: Blob, args: string[]): Promise<Uint8Array> {
  const run = await runTool('exiftool', [...args, '-o', '{out}/out.jpg', '{in}'], jpeg, 'in.jpg');
  expect(run.code, run.stderr).toBe(0);
  return base64ToBytes(run.files['out.jpg']);
}

function pixel(image: CanvasImageSource, width: number, height: number, x: number, y: number): number[] {
  const canvas = new OffscreenCanvas(width, height);
  const ctx = canvas.getContext('2d')!;
  ctx.drawImage(image, 0, 0);
  return Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3));
}

const isRed = (p: number[]) => p[0] > 200 && p[1] < 60 && p[2] < 60;
const isBlue = (p: number[]) => p[2] > 200 && p[0] < 60 && p[1] < 60;

function env(faceDetector: LoadEnvironment['faceDetector'] = async () => null): LoadEnvironment {
  return { alert: vi.fn<(message: string) => void>(), sha256: async () => 'f'.repeat(64), faceDetector, now: () => 42 };
}

async function load(file: File, e = env()): Promise<StudioState> {
  const store = createStore(createInitialState('light'));
  await handleLoadFile(store, file, e);
  return store.getState();
}

afterEach(() => vi.restoreAllMocks());

describe('photos', () => {
  it('a JPEG with orientation 6 stored 4000 x 3000 opens upright as 3000 x 4000', async () => {
    const stored = await withExif(await halves(4000, 3000, 'image/jpeg'), ['-Orientation#=6']);
    const s = await load(new File([stored as Uint8Array<ArrayBuffer>], 'turned.jpg', { type: 'image/jpeg' }));
    const image = s.photoImageElement!;
    expect([image.naturalWidth, image.naturalHeight]).toEqual([3000, 4000]);
    // Turned a quarter clockwise, the stored left (red) half is now on top.
    expect(isRed(pixel(image, 3000, 4000, 1500, 500))).toBe(true);
    expect(isBlue(pixel(image, 3000, 4000, 1500, 3500))).toBe(true);
    expect(s.doc).toMatchObject({ type: 'image', totalPages: 1, exifStripped: true, gpsDetected: false });
    expect(s.cameraMetadataSegment?.[1]).toBe(0xe1);
    expect(s.photoBlob?.type).toBe('image/jpeg');
    // The clean photo carries no camera segment.
    const clean = new Uint8Array(await s.photoBlob!.arrayBuffer());
    expect((await scanPhotoMetadata(new File([clean], 'c.jpg'))).metadataFound).toEqual([CLEAN_FINDING]);
  });

  it('a JPEG with GPS coordinates is flagged', async () => {
    const tagged = await withExif(await halves(64, 48, 'image/jpeg'), ['-GPSLatitude=51.5', '-GPSLatitudeRef=N', '-Make=TestCam']);
    const s = await load(new File([tagged as Uint8Array<ArrayBuffer>], 'gps.jpg', { type: 'image/jpeg' }));
    expect(s.doc?.gpsDetected).toBe(true);
  });

  it('a PNG is clean, has no segment to keep and is shown as a re-encoded JPEG', async () => {
    const png = new File([await halves(64, 48, 'image/png')], 'plain.png', { type: 'image/png' });
    const scan = await scanPhotoMetadata(png);
    expect([scan.hasGpsData, scan.metadataFound, scan.cleanBlob.type]).toEqual([false, [CLEAN_FINDING], 'image/jpeg']);
    const s = await load(png);
    expect(s.cameraMetadataSegment).toBeNull();
    expect(s.doc?.gpsDetected).toBe(false);
  });

  it('a HEIC opens with its own colours', async () => {
    const bytes = await (await fetch(heicUrl)).arrayBuffer();
    const s = await load(new File([bytes], 'IMG_0001.HEIC', { type: '' }));
    const image = s.photoImageElement!;
    expect([image.naturalWidth, image.naturalHeight]).toEqual([64, 48]);
    expect(isRed(pixel(image, 64, 48, 8, 24))).toBe(true);
    expect(isBlue(pixel(image, 64, 48, 56, 24))).toBe(true);
    expect(s.doc?.name).toBe('IMG_0001.HEIC');
  });

  it.each([
    ['a corrupt HEIC', async () => new File([(await (await fetch(heicUrl)).arrayBuffer()).slice(0, 200)], 'broken.heic'), 'broken.heic is damaged and cannot be opened.'],
    ['a text file named .jpg', async () => new File(['just some words'], 'notes.jpg', { type: 'image/jpeg' }), 'notes.jpg is not a PDF or photo the studio can read.'],
    ['an empty file', async () => new File([], 'empty.jpg', { type: 'image/jpeg' }), 'empty.jpg is empty: there is nothing in it to open.'],
  ])('%s fails the load, keeps the landing state and says why', async (_name, make, text) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const e = env();
    const s = await load(await make(), e);
    expect(s.loadFailure).toBe(text);
    expect(e.alert).not.toHaveBeenCalled();
    expect(s).toMatchObject({ doc: null, photoImageElement: null, photoBlob: null, boxes: [], isProcessing: false, progressText: '' });
  });

  it('the sample photo gets its preset box without running face detection', async () => {
    const detector = vi.fn(async () => null);
    const jpeg = await halves(960, 720, 'image/jpeg');
    const s = await load(new File([jpeg], 'Camera_Family_Photo.jpg', { type: 'image/jpeg' }), env(detector));
    expect(s.boxes.map((b) => b.id)).toEqual(['sample-face']);
    expect(detector).not.toHaveBeenCalled();
    await load(new File([jpeg], 'family.jpg', { type: 'image/jpeg' }), env(detector));
    expect(detector).toHaveBeenCalledTimes(1);
  });

  it('a photo with faces gets face boxes through our own detector', async () => {
    expect('FaceDetector' in window).toBe(false);
    const contexts: string[] = [];
    for (const proto of [HTMLCanvasElement.prototype, OffscreenCanvas.prototype] as { getContext: (...args: unknown[]) => unknown }[]) {
      const original = proto.getContext;
      vi.spyOn(proto, 'getContext').mockImplementation(function (this: unknown, ...args: unknown[]) {
        contexts.push(String(args[0]));
        return original.apply(this, args);
      });
    }
    const bytes = await (await fetch(facesPhotoUrl)).arrayBuffer();
    const s = await load(new File([bytes], 'group.jpg', { type: 'image/jpeg' }), env(createFaceDetector));
    expect(s.boxes.length).toBeGreaterThanOrEqual(1);
    expect(s.boxes.every((b) => b.category === 'faces' && b.style === 'blur' && b.page === 1)).toBe(true);
    expect(s.boxes[0].refCode).toBe('FACE-1');
    const faceapi = await import('@vladmandic/face-api');
    // The package's tf typing leaves out the backend query.
    expect((faceapi.tf as unknown as { getBackend(): string }).getBackend()).toBe('wasm');
    expect(contexts).toContain('2d');
    expect(contexts.filter((kind) => kind.startsWith('webgl'))).toEqual([]);
    for (const b of s.boxes) {
      expect(b.bbox.x + b.bbox.w).toBeLessThanOrEqual(100 + 1e-9);
      expect(b.bbox.y + b.bbox.h).toBeLessThanOrEqual(100 + 1e-9);
    }
  });
});
