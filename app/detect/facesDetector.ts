/**
 * The face detector: the platform's own where it exists, else a stand-in of the same shape that
 * runs an SSD MobileNet v1 model on the TensorFlow.js WASM backend. Model and WASM files are our
 * own built resources, loaded on the first photo; nothing is fetched from elsewhere and WebGL is
 * never used.
 */
import type { DetectedFaceLike, FaceDetectorFactory, FaceDetectorLike, FaceDetectorOptions } from './faces';

import modelWeightsUrl from '@vladmandic/face-api/model/ssd_mobilenetv1_model.bin?url';
import wasmUrl from '@tensorflow/tfjs-backend-wasm/dist/tfjs-backend-wasm.wasm?url';
import wasmSimdUrl from '@tensorflow/tfjs-backend-wasm/dist/tfjs-backend-wasm-simd.wasm?url';
import wasmThreadedSimdUrl from '@tensorflow/tfjs-backend-wasm/dist/tfjs-backend-wasm-threaded-simd.wasm?url';

/** Minimum score of a reported face; the model's own default. */
const MIN_CONFIDENCE = 0.5;

interface PlatformFaceDetectorConstructor {
  new (options: FaceDetectorOptions): FaceDetectorLike;
}

function platformDetectorClass(): PlatformFaceDetectorConstructor | undefined {
  if (typeof window === 'undefined') return undefined;
  return (window as unknown as { FaceDetector?: PlatformFaceDetectorConstructor }).FaceDetector;
}

/** What we use of the bundled TensorFlow.js, which the package's type declarations leave out. */
interface TfRuntime {
  setWasmPaths(paths: Record<string, string>): void;
  setBackend(name: string): Promise<boolean>;
  ready(): Promise<void>;
  env(): { set(flag: string, value: unknown): void };
  io: { decodeWeights(buffer: ArrayBuffer, specs: unknown): Record<string, unknown> };
}

type FaceApi = typeof import('@vladmandic/face-api');

type RunDetection = (image: CanvasImageSource, maxFaces: number) => Promise<DetectedFaceLike[]>;

let standIn: Promise<RunDetection> | undefined;

async function loadStandIn(): Promise<RunDetection> {
  const faceapi: FaceApi = await import('@vladmandic/face-api');
  // The package's tf namespace is declared narrower than the runtime bundle it exports.
  const tf = faceapi.tf as unknown as TfRuntime;
  tf.setWasmPaths({
    'tfjs-backend-wasm.wasm': wasmUrl,
    'tfjs-backend-wasm-simd.wasm': wasmSimdUrl,
    'tfjs-backend-wasm-threaded-simd.wasm': wasmThreadedSimdUrl,
  });
  if (!(await tf.setBackend('wasm'))) throw new Error('TensorFlow.js WASM backend unavailable');
  await tf.ready();

  const { default: modelManifest } = await import('@vladmandic/face-api/model/ssd_mobilenetv1_model-weights_manifest.json');
  const response = await fetch(modelWeightsUrl);
  if (!response.ok) throw new Error(`face model not found (${response.status})`);
  const weights = tf.io.decodeWeights(await response.arrayBuffer(), modelManifest[0].weights);
  faceapi.nets.ssdMobilenetv1.loadFromWeightMap(weights as Parameters<typeof faceapi.nets.ssdMobilenetv1.loadFromWeightMap>[0]);

  return async (image, maxFaces) => {
    const options = new faceapi.SsdMobilenetv1Options({ minConfidence: MIN_CONFIDENCE, maxResults: maxFaces });
    // The package's input type names the element kinds it accepts; any drawable image works.
    const found = await faceapi.detectAllFaces(image as HTMLImageElement, options);
    return found
      .slice()
      .sort((a, b) => b.score - a.score)
      .map((d) => ({ boundingBox: { x: d.box.x, y: d.box.y, width: d.box.width, height: d.box.height } }));
  };
}

/** The stand-in detector; its model is made ready once, and a failed start is retried on the next photo. */
export async function standInFaceDetector(options: FaceDetectorOptions): Promise<FaceDetectorLike> {
  if (!standIn) {
    standIn = loadStandIn().catch((error: unknown) => {
      standIn = undefined;
      throw error;
    });
  }
  const run = await standIn;
  return { detect: (image) => run(image, options.maxDetectedFaces) };
}

/** The platform's FaceDetector when present, otherwise our stand-in. */
export const createFaceDetector: FaceDetectorFactory = async (options) => {
  const Platform = platformDetectorClass();
  if (Platform) return new Platform(options);
  return standInFaceDetector(options);
};
