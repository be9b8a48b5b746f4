/** Faces in a photo become blur boxes a fixed margin larger than the face. */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';

/** A face as a detector reports it: top-left corner and size in the image's pixels. */
export interface DetectedFaceLike {
  readonly boundingBox: { readonly x: number; readonly y: number; readonly width: number; readonly height: number };
}

export interface FaceDetectorLike {
  detect(image: CanvasImageSource): Promise<readonly DetectedFaceLike[]>;
}

export interface FaceDetectorOptions {
  readonly fastMode: boolean;
  readonly maxDetectedFaces: number;
}

/** Makes a detector, or gives null when the platform has none. */
export type FaceDetectorFactory = (options: FaceDetectorOptions) => Promise<FaceDetectorLike | null>;

export interface FacePhoto {
  readonly width: number;
  readonly height: number;
  readonly source: CanvasImageSource;
}

/**
 * How many faces the detector is asked for. A cap the user cannot see would leave faces in the
 * clear with nothing on screen saying so, so it is set far above any group photo and every face
 * the detector reports becomes a box.
 */
export const MAX_FACES = 1000;
const MARGIN_X = 0.15;
const MARGIN_Y = 0.2;
const FACE_BLUR_RADIUS = 20;
const FACE_MOSAIC_BLOCK = 16;

/** Whole percent for previews: nearest whole number, halves up. */
const wholePercent = (value: number): number => Math.floor(value + 0.5);

/** The box for the face at zero-based position `index`, widened by the margins and clamped at the right and bottom. */
export function faceBox(
  face: DetectedFaceLike['boundingBox'],
  index: number,
  photo: { readonly width: number; readonly height: number },
  style: BoxStyle,
  timeMs: number,
): RedactionBox {
  const W = photo.width;
  const H = photo.height;
  const mx = face.width * MARGIN_X;
  const my = face.height * MARGIN_Y;
  const x = Math.max(0, ((face.x - mx) / W) * 100);
  const y = Math.max(0, ((face.y - my) / H) * 100);
  const w = Math.min(100 - x, ((face.width + 2 * mx) / W) * 100);
  const h = Math.min(100 - y, ((face.height + 2 * my) / H) * 100);
  const n = index + 1;
  return {
    id: `face-${index}-${timeMs}`,
    refCode: `FACE-${n}`,
    category: 'faces',
    type: 'face',
    label: `Detected Face #${n}`,
    valuePreview: `Face region (${wholePercent(w)}% \u00d7 ${wholePercent(h)}%)`,
    bbox: { x, y, w, h },
    active: true,
    page: 1,
    style: style === 'blackout' ? 'blur' : style,
    blurRadius: FACE_BLUR_RADIUS,
    mosaicBlockSize: FACE_MOSAIC_BLOCK,
  };
}

/**
 * Boxes for every face the detector finds, in its order. Never fails: a detector that
 * cannot be made or run gives a warning and no boxes.
 */
export async function detectFaces(
  photo: FacePhoto,
  style: BoxStyle,
  createDetector: FaceDetectorFactory,
  now: () => number = Date.now,
): Promise<RedactionBox[]> {
  const { width, height } = photo;
  if (!(width > 0) || !(height > 0)) return [];
  try {
    const detector = await createDetector({ fastMode: true, maxDetectedFaces: MAX_FACES });
    if (!detector) return [];
    const faces = await detector.detect(photo.source);
    const t = Math.floor(now());
    return faces.map((face, i) => faceBox(face.boundingBox, i, photo, style, t));
  } catch (error) {
    console.warn('Native FaceDetector failed or unsupported in this browser', error);
    return [];
  }
}
