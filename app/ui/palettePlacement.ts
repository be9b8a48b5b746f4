/** Preset colours of the colour palette and where the palette opens. */

export const PRESET_COLORS = [
  { label: 'Slate Grey', color: '#475569' },
  { label: 'Deep Navy', color: '#0f172a' },
  { label: 'Corporate Blue', color: '#1e3a8a' },
  { label: 'Dark Red / Warning', color: '#7f1d1d' },
  { label: 'Dark Forest', color: '#064e3b' },
  { label: 'Charcoal', color: '#18181b' },
] as const;

export const PALETTE_WIDTH = 208;
const WINDOW_EDGE = 12;

/** Just below the button, left-aligned with it, but never closer than 12 px to either window edge. */
export function paletteOrigin(
  button: { readonly left: number; readonly bottom: number },
  windowWidth: number,
): { top: number; left: number } {
  const left = Math.max(WINDOW_EDGE, Math.min(button.left, windowWidth - PALETTE_WIDTH - WINDOW_EDGE));
  return { top: button.bottom + 8, left };
}

/** A colour text the system colour chooser can show; anything else shows black there. */
export function chooserValue(color: string): string {
  return /^#[0-9a-f]{6}$/i.test(color) ? color.toLowerCase() : '#000000';
}
