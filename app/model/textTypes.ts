/**
 * Positioned page text: what detection and search work on. Positions are percent of the displayed
 * page. Intake's PDF engines and OCR make it; detect/ reads it.
 */

export interface WordBox {
  /** Offset of the word's first UTF-16 code unit in the item's `str`. */
  readonly start: number;
  /** Offset just past the word (half-open range). */
  readonly end: number;
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export interface TextItem {
  readonly str: string;
  readonly leftPct: number;
  readonly topPct: number;
  readonly widthPct: number;
  readonly heightPct: number;
  /** Only items from the native PDF engine carry word boxes. */
  readonly words?: readonly WordBox[];
  /** The engine's name for the font that draws the run, where the engine tells it. */
  readonly font?: string;
}

export interface PctBox {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export type WordLocator = (start: number, length: number) => PctBox | undefined;

/** Whether a page's text could be read and placed; detect/textLayer.ts tells it from the page's items. */
/**
 * "missing": the page has no text at all (a scan, or a page of drawings); "unplaced": it has text, but
 * none of it could be put on the page. Absent where text was read and placed.
 */
export type TextLayerStatus = 'missing' | 'unplaced';
