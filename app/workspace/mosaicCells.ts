/** The mosaic's pixel arithmetic, apart from any drawing surface. */

/**
 * Replaces every block × block cell of an RGBA pixel array (row by row from the top-left
 * corner, the last row and column cut short by the edges) with the cell's per-channel mean,
 * rounded half up.
 */
export function averageCells(pixels: Uint8ClampedArray, width: number, height: number, block: number): void {
  for (let top = 0; top < height; top += block) {
    const bottom = Math.min(height, top + block);
    for (let left = 0; left < width; left += block) {
      const right = Math.min(width, left + block);
      const sums = [0, 0, 0, 0];
      for (let y = top; y < bottom; y++) {
        let i = (y * width + left) * 4;
        for (let x = left; x < right; x++, i += 4) {
          sums[0] += pixels[i];
          sums[1] += pixels[i + 1];
          sums[2] += pixels[i + 2];
          sums[3] += pixels[i + 3];
        }
      }
      const count = (bottom - top) * (right - left);
      // Integer form of round(sum / count) with halves going up, free of floating error.
      const means = sums.map((sum) => Math.floor((2 * sum + count) / (2 * count)));
      for (let y = top; y < bottom; y++) {
        let i = (y * width + left) * 4;
        for (let x = left; x < right; x++, i += 4) {
          pixels[i] = means[0];
          pixels[i + 1] = means[1];
          pixels[i + 2] = means[2];
          pixels[i + 3] = means[3];
        }
      }
    }
  }
}

/**
 * The mosaic cell size: a box's own block size only counts when above a hundredth of the longer
 * side. A size that is not a number counts as absent: as a cell size it would average nothing
 * and leave the box's content as it was.
 */
export function mosaicBlock(rasterWidth: number, rasterHeight: number, mosaicBlockSize: number | undefined): number {
  const own = mosaicBlockSize !== undefined && !Number.isNaN(mosaicBlockSize) ? mosaicBlockSize : 0;
  return Math.max(4, Math.round(Math.max(own, Math.max(rasterWidth, rasterHeight) / 100)));
}

/** Target grid of the blur: about one sample per cell, never below 2 × 2. */
export function blurTarget(
  rasterWidth: number,
  rasterHeight: number,
  boxWidth: number,
  boxHeight: number,
  blurRadius: number | undefined,
): { width: number; height: number } {
  const strength = (blurRadius || 20) / 20;
  const cell = Math.max(8, (Math.max(rasterWidth, rasterHeight) / 45) * strength);
  return {
    width: Math.max(2, Math.round(boxWidth / cell)),
    height: Math.max(2, Math.round(boxHeight / cell)),
  };
}

/** The sizes the blur passes through: halvings down to the target, then doublings back to the box. */
export function blurChain(
  boxWidth: number,
  boxHeight: number,
  target: { width: number; height: number },
): { width: number; height: number }[] {
  const steps: { width: number; height: number }[] = [];
  let width = boxWidth;
  let height = boxHeight;
  while (width > target.width || height > target.height) {
    const nextWidth = Math.max(target.width, Math.floor(width / 2));
    const nextHeight = Math.max(target.height, Math.floor(height / 2));
    if (nextWidth === width && nextHeight === height) break;
    width = nextWidth;
    height = nextHeight;
    steps.push({ width, height });
  }
  while (width < boxWidth || height < boxHeight) {
    width = Math.min(boxWidth, width * 2);
    height = Math.min(boxHeight, height * 2);
    steps.push({ width, height });
  }
  return steps;
}
