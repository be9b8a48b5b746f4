/** The quick style cycle shared by the canvas's label bar and the sidebar's rows. */
import { DEFAULT_CUSTOM_COLOR, type BoxStyle, type RedactionBox } from '../model/redactionBox';

/** "blackout" to "whiteout", "whiteout" to "blur", anything else back to "blackout". */
export function nextCycledStyle(style: BoxStyle): BoxStyle {
  if (style === 'blackout') return 'whiteout';
  if (style === 'whiteout') return 'blur';
  return 'blackout';
}

/** The fill of a "custom" box: its own colour, or the studio's default when it has none. */
export function customFill(box: Pick<RedactionBox, 'customColor'>): string {
  return box.customColor ?? DEFAULT_CUSTOM_COLOR;
}
