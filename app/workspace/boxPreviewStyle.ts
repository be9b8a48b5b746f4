/** Inline looks of a box's live preview per style; the burn itself is done elsewhere. */
import type { CSSProperties } from 'react';
import type { RedactionBox } from '../model/redactionBox';
import { customFill } from './boxStyleCycle';
import { mosaicCellPx } from './pageLayout';

const DASHED_LIGHT_BORDER = '1px dashed rgba(255, 255, 255, 0.7)';

function mosaicLook(containerWidth: number, containerHeight: number): CSSProperties {
  const cell = mosaicCellPx(containerWidth, containerHeight);
  const line = 'rgba(90, 90, 90, 0.35)';
  return {
    backdropFilter: 'blur(3px) saturate(0.9)',
    WebkitBackdropFilter: 'blur(3px) saturate(0.9)',
    backgroundColor: 'rgba(150, 150, 150, 0.28)',
    backgroundImage: `linear-gradient(to right, ${line} 1px, transparent 1px), linear-gradient(to bottom, ${line} 1px, transparent 1px)`,
    backgroundSize: `${cell}px ${cell}px`,
  };
}

/**
 * A blur, mosaic or soften box shows the pixels the burn will write. Until they are made, a blur
 * or mosaic box is an opaque grey, never the page through a filter: that would show the text the
 * burn will not keep; a soften box, which keeps some of it anyway, shows the page blurred.
 */
function effectLook(box: RedactionBox, effectImage: string | undefined): CSSProperties {
  if (effectImage) {
    return {
      backgroundImage: `url("${effectImage}")`,
      backgroundSize: '100% 100%',
      backgroundRepeat: 'no-repeat',
      // Mosaic cells stay sharp at any zoom, as they will be in the output.
      imageRendering: box.style === 'mosaic' ? 'pixelated' : 'auto',
      border: DASHED_LIGHT_BORDER,
    };
  }
  if (box.style === 'soften') {
    return { backdropFilter: 'blur(12px)', WebkitBackdropFilter: 'blur(12px)', border: DASHED_LIGHT_BORDER };
  }
  return { backgroundColor: '#d4d4d8', border: DASHED_LIGHT_BORDER };
}

/** The fill and border of an active box. */
export function activePreviewStyle(box: RedactionBox, effectImage?: string): CSSProperties {
  switch (box.style) {
    case 'whiteout':
      return { backgroundColor: '#ffffff', border: '1px dashed #9ca3af' };
    case 'custom':
      return { backgroundColor: customFill(box), border: '1px solid rgba(255, 255, 255, 0.2)' };
    case 'blur':
    case 'mosaic':
    case 'soften':
      return effectLook(box, effectImage);
    default:
      return { backgroundColor: '#000000' };
  }
}

/** A dismissed box: outline and faint tint, except custom and mosaic boxes, which keep their fill. */
export function dismissedPreviewStyle(box: RedactionBox, containerWidth: number, containerHeight: number): CSSProperties {
  const outline = { border: '1px dashed #9ca3af' };
  if (box.style === 'custom') return { ...outline, backgroundColor: customFill(box) };
  if (box.style === 'mosaic') return { ...mosaicLook(containerWidth, containerHeight), ...outline };
  return { ...outline, backgroundColor: 'rgba(0, 0, 0, 0.12)' };
}

/** What a burnt box says about itself: it can be edited, and the edit needs a new burn. */
export const BURNED_BOX_TITLE = 'Burnt into the output. Move, resize or restyle it to edit; then Burn again.';

/**
 * A box whose burn is shown beneath it: no fill, which would hide the burnt pixels the user is
 * checking, only a dashed outline to grab.
 */
export function burnedPreviewStyle(): CSSProperties {
  return { backgroundColor: 'transparent', border: '1px dashed #10b981', boxShadow: 'none' };
}
