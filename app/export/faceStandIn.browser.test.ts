/**
 * Faces under blur and mosaic: the face recogniser's descriptor of a burnt face must not lead
 * back to its own original more than to the other faces of the set.
 */
import { beforeAll, describe, expect, it } from 'vitest';
import sample1 from '@vladmandic/face-api/demo/sample1.jpg?url';
import sample2 from '@vladmandic/face-api/demo/sample2.jpg?url';
import sample3 from '@vladmandic/face-api/demo/sample3.jpg?url';
import sample4 from '@vladmandic/face-api/demo/sample4.jpg?url';
import sample5 from '@vladmandic/face-api/demo/sample5.jpg?url';
import sample6 from '@vladmandic/face-api/demo/sample6.jpg?url';
import landmarkWeightsUrl from '@vladmandic/face-api/model/face_landmark_68_model.bin?url';
import recognitionWeightsUrl from '@vladmandic/face-api/model/face_recognition_model.bin?url';
import landmarkManifest from '@vladmandic/face-api/model/face_landmark_68_model-weights_manifest.json';
import recognitionManifest from '@vladmandic/face-api/model/face_recognition_model-weights_manifest.json';
import { standInFaceDetector } from '../detect/facesDetector';
import { faceBox } from '../detect/faces';
import { pixelBox } from '../workspace/boxEffects';
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import { burnBoxesIntoRaster } from './burnRenderer';

type FaceApi = typeof import('@vladmandic/face-api');
type WeightMap = Parameters<FaceApi['nets']['faceRecognitionNet']['loadFromWeightMap']>[0];
let faceapi: FaceApi;

interface Face {
  readonly photo: HTMLCanvasElement;
  readonly box: RedactionBox;
  readonly descriptor: Float32Array;
}
const faces: Face[] = [];

async function weights(url: string, manifest: { weights: unknown }[]): Promise<WeightMap> {
  // The package's tf typing leaves out the weight decoder its runtime has.
  const tf = faceapi.tf as unknown as { io: { decodeWeights(buffer: ArrayBuffer, specs: unknown): WeightMap } };
  return tf.io.decodeWeights(await (await fetch(url)).arrayBuffer(), manifest[0].weights);
}

async function photoCanvas(url: string): Promise<HTMLCanvasElement> {
  const image = new Image();
  image.src = url;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  canvas.getContext('2d', { willReadFrequently: true })!.drawImage(image, 0, 0);
  return canvas;
}

/** The face box's pixels, as the recogniser sees a face: a crop of its own. */
async function descriptorOf(photo: HTMLCanvasElement, box: RedactionBox): Promise<Float32Array> {
  const r = pixelBox(box.bbox, photo.width, photo.height);
  const crop = document.createElement('canvas');
  crop.width = r.width;
  crop.height = r.height;
  crop.getContext('2d')!.drawImage(photo, r.left, r.top, r.width, r.height, 0, 0, r.width, r.height);
  return (await faceapi.computeFaceDescriptor(crop)) as Float32Array;
}

beforeAll(async () => {
  // The studio's own detector readies the runtime on the WASM backend and finds the faces.
  const detector = await standInFaceDetector({ fastMode: true, maxDetectedFaces: 20 });
  faceapi = await import('@vladmandic/face-api');
  faceapi.nets.faceLandmark68Net.loadFromWeightMap(await weights(landmarkWeightsUrl, landmarkManifest));
  faceapi.nets.faceRecognitionNet.loadFromWeightMap(await weights(recognitionWeightsUrl, recognitionManifest));
  for (const url of [sample1, sample2, sample3, sample4, sample5, sample6]) {
    const photo = await photoCanvas(url);
    const found = await detector.detect(photo);
    for (const [index, face] of found.entries()) {
      const box = faceBox(face.boundingBox, index, photo, 'blur', 0);
      faces.push({ photo, box, descriptor: await descriptorOf(photo, box) });
    }
  }
}, 240_000);

/** For each face burnt in the style: is its descriptor nearer its own original than every other face's? */
async function matchedBack(style: BoxStyle, blurRadius?: number): Promise<boolean[]> {
  const matched: boolean[] = [];
  for (const [i, face] of faces.entries()) {
    const burnt = document.createElement('canvas');
    burnt.width = face.photo.width;
    burnt.height = face.photo.height;
    burnt.getContext('2d', { willReadFrequently: true })!.drawImage(face.photo, 0, 0);
    burnBoxesIntoRaster(burnt, [{ ...face.box, style, ...(blurRadius ? { blurRadius } : {}) }]);
    const after = await descriptorOf(burnt, face.box);
    const distances = faces.map((other) => faceapi.euclideanDistance(after, other.descriptor));
    const own = distances[i];
    matched.push(distances.every((d, j) => j === i || own < d));
  }
  return matched;
}

describe('faces under blur and mosaic', () => {
  it('finds a set of faces to compare', () => {
    expect(faces.length).toBeGreaterThanOrEqual(12);
  });

  // By chance alone, one face in the set is nearer its own original than all the others.
  it.each(['blur', 'mosaic'] as const)('%s: burnt faces lead back to their originals no more often than chance', async (style) => {
    const matched = await matchedBack(style);
    expect(matched.filter(Boolean).length).toBeLessThanOrEqual(1);
  });

  it('a light soften, which keeps the face, leads back to most originals: the check can tell', async () => {
    const matched = await matchedBack('soften', 4);
    expect(matched.filter(Boolean).length).toBeGreaterThan(matched.length / 2);
  });
});
