import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BoxStyle } from '../model/redactionBox';
import { detectFaces, type DetectedFaceLike, type FaceDetectorFactory } from './faces';

const face = (x: number, y: number, width: number, height: number): DetectedFaceLike => ({ boundingBox: { x, y, width, height } });
const photo = (width = 1000, height = 1000) => ({ width, height, source: {} as CanvasImageSource });
const detecting = (faces: DetectedFaceLike[]): FaceDetectorFactory => async () => ({ detect: async () => faces });

afterEach(() => vi.restoreAllMocks());

describe('detectFaces', () => {
  it('widens a face by the margins and builds the face box', async () => {
    const [box] = await detectFaces(photo(), 'blackout', detecting([face(0, 0, 100, 100)]), () => 1234.7);
    const { bbox, ...rest } = box;
    expect(Object.keys(bbox)).toEqual(['x', 'y', 'w', 'h']);
    [0, 0, 13, 14].forEach((v, i) => expect(Object.values(bbox)[i]).toBeCloseTo(v, 10));
    expect(rest).toEqual({
      id: 'face-0-1234',
      refCode: 'FACE-1',
      category: 'faces',
      type: 'face',
      label: 'Detected Face #1',
      valuePreview: 'Face region (13% \u00d7 14%)',
      active: true,
      page: 1,
      style: 'blur',
      blurRadius: 20,
      mosaicBlockSize: 16,
    });
  });

  it('clamps only at the right and bottom edges', async () => {
    const [box] = await detectFaces(photo(), 'blackout', detecting([face(900, 100, 100, 100)]));
    expect(box.bbox.x).toBeCloseTo(88.5, 10);
    expect(box.bbox.w).toBeCloseTo(11.5, 10);
    expect(box.bbox.y).toBeCloseTo(8, 10);
    expect(box.bbox.h).toBeCloseTo(14, 10);
    const [corner] = await detectFaces(photo(), 'blackout', detecting([face(950, 950, 100, 100)]));
    expect(corner.bbox.x + corner.bbox.w).toBeCloseTo(100, 10);
    expect(corner.bbox.y + corner.bbox.h).toBeCloseTo(100, 10);
  });

  it('keeps every face, twelve of twelve, in the detector order, numbered from 1', async () => {
    const twelve = Array.from({ length: 12 }, (_, i) => face(i * 80, 10, 40, 40));
    const boxes = await detectFaces(photo(), 'blackout', detecting(twelve), () => 9);
    expect(boxes.map((b) => b.refCode)).toEqual(Array.from({ length: 12 }, (_, i) => `FACE-${i + 1}`));
    expect(boxes[11].id).toBe('face-11-9');
  });

  it.each([
    ['blackout', 'blur'],
    ['mosaic', 'mosaic'],
    ['whiteout', 'whiteout'],
    ['custom', 'custom'],
    ['blur', 'blur'],
  ] as [BoxStyle, BoxStyle][])('style %s gives %s', async (style, expected) => {
    const [box] = await detectFaces(photo(), style, detecting([face(10, 10, 10, 10)]));
    expect(box.style).toBe(expected);
    expect('customColor' in box).toBe(false);
  });

  it('asks for fast mode and far more faces than a group photo holds, and never asks for a zero-sized photo', async () => {
    const factory = vi.fn(detecting([]));
    expect(await detectFaces(photo(0, 10), 'blackout', factory)).toEqual([]);
    expect(factory).not.toHaveBeenCalled();
    await detectFaces(photo(), 'blackout', factory);
    expect(factory).toHaveBeenCalledWith({ fastMode: true, maxDetectedFaces: 1000 });
  });

  it('gives no boxes and logs nothing without a detector', async () => {
    const warn = vi.spyOn(console, 'warn');
    expect(await detectFaces(photo(), 'blackout', async () => null)).toEqual([]);
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    ['creating', (async () => { throw new Error('no model'); }) as FaceDetectorFactory],
    ['running', (async () => ({ detect: async () => { throw new Error('bad image'); } })) as FaceDetectorFactory],
  ])('a failure while %s the detector is a warning and no boxes', async (_name, factory) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(await detectFaces(photo(), 'blackout', factory)).toEqual([]);
    expect(warn).toHaveBeenCalledWith('Native FaceDetector failed or unsupported in this browser', expect.any(Error));
  });
});
