/** Keeps the page's blur, mosaic and soften previews in step with the boxes and the page's pixels. */
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';
import type { DecodedImage, DocumentInfo } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { isEffectStyle } from './boxEffects';
import { effectPreviews, photoSource, surfaceSource, type PreviewEntry } from './effectPreviews';

interface PreviewInputs {
  readonly doc: DocumentInfo;
  readonly photo: DecodedImage | null;
  /** All boxes of the shown page. */
  readonly pageBoxes: readonly RedactionBox[];
  /** Changes whenever the page's surface is drawn anew. */
  readonly bitmapVersion: number;
  /** The burnt output is shown: boxes are outlines, nothing is previewed. */
  readonly isBurned: boolean;
}

const NONE: ReadonlyMap<string, PreviewEntry> = new Map();

export function useEffectPreviews(surfaceRef: RefObject<HTMLCanvasElement | null>, inputs: PreviewInputs): ReadonlyMap<string, PreviewEntry> {
  const { doc, photo, pageBoxes, bitmapVersion, isBurned } = inputs;
  const [previews, setPreviews] = useState(NONE);
  const made = useRef(NONE);
  const wanted = !isBurned && pageBoxes.some((box) => box.active && isEffectStyle(box.style));

  useLayoutEffect(
    function makePreviews() {
      if (!wanted) {
        made.current = NONE;
        setPreviews(NONE);
        return;
      }
      // A PDF page is read from its surface, drawn at the burn's scale; a photo from itself at its own size.
      // Until the first page is drawn the surface holds nothing of the page at all.
      const surface = bitmapVersion > 0 ? surfaceRef.current : null;
      const source = doc.type === 'image' ? photo && photoSource(photo) : surface && surfaceSource(surface);
      if (!source) return;
      try {
        made.current = effectPreviews(source, bitmapVersion, pageBoxes, made.current);
        setPreviews(made.current);
      } catch (error) {
        console.warn('Box preview failed:', error);
      }
    },
    [surfaceRef, doc, photo, pageBoxes, bitmapVersion, wanted],
  );
  return previews;
}
