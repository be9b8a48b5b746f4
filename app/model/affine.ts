/**
 * PDF transforms [a b c d e f], which map (x, y) to (a·x + c·y + e, b·x + d·y + f). Shared by
 * detect's glyph geometry and inspect's content scan, which sit side by side above the model.
 */

export type AffineMatrix = [number, number, number, number, number, number];

/** The transform that applies `first`, then `then`: `first × then` in the PDF reference's notation. */
export function compose(first: readonly number[], then: readonly number[]): AffineMatrix {
  return [
    first[0] * then[0] + first[1] * then[2],
    first[0] * then[1] + first[1] * then[3],
    first[2] * then[0] + first[3] * then[2],
    first[2] * then[1] + first[3] * then[3],
    first[4] * then[0] + first[5] * then[2] + then[4],
    first[4] * then[1] + first[5] * then[3] + then[5],
  ];
}

/** The point (x, y) under the transform. */
export function applyTo(m: readonly number[], x: number, y: number): [number, number] {
  return [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];
}
