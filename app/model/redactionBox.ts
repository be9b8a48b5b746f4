/**
 * The redaction box record and its vocabulary, shared by every producer and reader of boxes. The
 * operations that change boxes, and their history, are in workspace/boxOperations.ts.
 */

/**
 * In the order the toolbar offers them. "soften" blurs the real content and so keeps some of it:
 * it is only ever given to zones the user drew, never to a finding and never as the default.
 */
export const BOX_STYLES = ['blackout', 'whiteout', 'custom', 'blur', 'mosaic', 'soften'] as const;
export type BoxStyle = (typeof BOX_STYLES)[number];

// Personal details came after the first five; they are listed last so every earlier key keeps its place.
export const BOX_CATEGORIES = ['financial', 'identity', 'contact', 'faces', 'custom', 'personal'] as const;
export type BoxCategory = (typeof BOX_CATEGORIES)[number];

/** Kinds of finding; only "search" has effects outside its producer. */
export type BoxType =
  | 'ssn'
  | 'nino'
  | 'credit_card'
  | 'bank_account'
  | 'email'
  | 'phone'
  | 'nhs_number'
  | 'passport'
  | 'driving_licence'
  | 'itin'
  | 'face'
  | 'search'
  | 'custom'
  | 'person_name'
  | 'postal_address'
  | 'date_of_birth'
  // The sample documents' preset boxes use their own spellings.
  | 'iban'
  | 'credit-card';

export interface BBox {
  /** Top-left corner and size, in percent of the page's width (x, w) and height (y, h). */
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
  /** Degrees clockwise about the box's centre; absent means 0. */
  readonly rotation?: number;
}

export interface RedactionBox {
  readonly id: string;
  readonly refCode: string;
  readonly category: BoxCategory;
  readonly type: BoxType;
  readonly label: string;
  readonly valuePreview: string;
  readonly bbox: BBox;
  readonly active: boolean;
  /** Page number from 1; 1 for a photo. */
  readonly page: number;
  readonly style: BoxStyle;
  readonly customColor?: string;
  readonly blurRadius?: number;
  readonly mosaicBlockSize?: number;
  /** Set on a finding read from pixels whose value hinges on a character the reader was unsure of. */
  readonly uncertain?: boolean;
}

export const DEFAULT_CUSTOM_COLOR = '#475569';
export const DEFAULT_BLUR_RADIUS = 20;

export function boxRotation(box: { readonly bbox: BBox }): number {
  return box.bbox.rotation ?? 0;
}
