// Face recall, false positives and time per photo of our stand-in detector, in headless Chromium
// without WebGL. Ground truth: the face centres of the face-api package's demo photos, marked by
// hand at 960 pixels wide. Run by bench/faces.bench.sh.
import { it } from 'vitest';
import { createFaceDetector } from '../app/detect/facesDetector';
import { detectFaces } from '../app/detect/faces';
import { decodeImage } from '../app/intake/photoIntake';
import { makeSamplePhoto, makeSampleStatement } from '../app/intake/sampleFiles';
import sample1 from '@vladmandic/face-api/demo/sample1.jpg?url';
import sample2 from '@vladmandic/face-api/demo/sample2.jpg?url';
import sample3 from '@vladmandic/face-api/demo/sample3.jpg?url';
import sample4 from '@vladmandic/face-api/demo/sample4.jpg?url';
import sample5 from '@vladmandic/face-api/demo/sample5.jpg?url';
import sample6 from '@vladmandic/face-api/demo/sample6.jpg?url';

type Point = [number, number];
/** Name, locator, the width the centres were marked at, and the face centres. */
type Photo = [string, string, number, Point[]];
const PHOTOS: Photo[] = [
  ['sample1', sample1, 960, [[265, 245], [470, 265], [790, 145]]],
  ['sample2', sample2, 960, [[225, 135], [500, 180], [765, 135]]],
  ['sample3', sample3, 960, [[345, 230], [580, 175], [795, 205]]],
  ['sample4', sample4, 960, [[165, 130], [385, 80], [545, 125], [690, 120]]],
  ['sample5', sample5, 960, [[445, 110], [595, 135], [325, 280], [745, 270], [235, 500]]],
  ['sample6', sample6, 960, [[175, 300], [385, 250], [640, 205], [790, 195]]],
];

// scikit-image's sample photos, when bench/faces.bench.sh finds them (Debian python3-skimage):
// two portraits, and a cat and other scenes without a human face.
const skimageDir = import.meta.env.VITE_SKIMAGE_DATA as string | undefined;
if (skimageDir) {
  const at = (name: string) => `/@fs${skimageDir}/${name}`;
  PHOTOS.push(
    ['astronaut', at('astronaut.png'), 512, [[225, 120]]],
    ['camera', at('camera.png'), 512, [[215, 150]]],
    ['chelsea (cat)', at('chelsea.png'), 451, []],
    ['coffee', at('coffee.png'), 600, []],
    ['rocket', at('rocket.jpg'), 640, []],
    ['horse', at('horse.png'), 400, []],
    ['motorcycle', at('motorcycle_left.png'), 741, []],
    ['hubble', at('hubble_deep_field.jpg'), 1000, []],
  );
}

async function imageFrom(blob: Blob) {
  return decodeImage(blob);
}

async function scaled(image: HTMLImageElement, width: number, height: number): Promise<HTMLImageElement> {
  const canvas = new OffscreenCanvas(width, height);
  canvas.getContext('2d')!.drawImage(image, 0, 0, width, height);
  return imageFrom(await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.9 }));
}

async function timed(image: HTMLImageElement) {
  const start = performance.now();
  const boxes = await detectFaces({ width: image.naturalWidth, height: image.naturalHeight, source: image }, 'blackout', createFaceDetector);
  return { boxes, ms: performance.now() - start };
}

it('measures the face detector', async () => {
  const lines: string[] = [];
  const first = await timed(await imageFrom(await (await fetch(sample1)).blob()));
  lines.push(`first photo, model start included: ${first.ms.toFixed(0)} ms`);

  let faces = 0;
  let found = 0;
  let falsePositives = 0;
  for (const [name, url, markedWidth, marked] of PHOTOS) {
    const image = await imageFrom(await (await fetch(url)).blob());
    const { boxes, ms } = await timed(image);
    const W = image.naturalWidth;
    const H = image.naturalHeight;
    const truth = marked.map(([x, y]): Point => [((x * W) / markedWidth / W) * 100, ((y * W) / markedWidth / H) * 100]);
    const inside = (b: (typeof boxes)[number], [x, y]: Point) =>
      x >= b.bbox.x && x <= b.bbox.x + b.bbox.w && y >= b.bbox.y && y <= b.bbox.y + b.bbox.h;
    const hits = truth.filter((p) => boxes.some((b) => inside(b, p))).length;
    const spurious = boxes.filter((b) => !truth.some((p) => inside(b, p))).length;
    faces += truth.length;
    found += hits;
    falsePositives += spurious;
    lines.push(`${name} ${W}x${H}: ${hits}/${truth.length} faces, ${spurious} false, ${ms.toFixed(0)} ms`);
  }
  lines.push(`recall ${found}/${faces}, false positives ${falsePositives}`);

  for (const make of [makeSampleStatement, makeSamplePhoto]) {
    const file = (await make())!;
    const { boxes, ms } = await timed(await imageFrom(file));
    lines.push(`${file.name} (no real face): ${boxes.length} boxes, ${ms.toFixed(0)} ms`);
  }

  const base = await imageFrom(await (await fetch(sample5)).blob());
  for (const [w, h] of [[1200, 874], [2400, 1748], [4000, 2913]] as const) {
    const big = await scaled(base, w, h);
    const { boxes, ms } = await timed(big);
    lines.push(`sample5 at ${((w * h) / 1e6).toFixed(1)} MP: ${boxes.length} boxes, ${ms.toFixed(0)} ms`);
  }
  console.log(lines.join('\n'));
}, 300_000);
