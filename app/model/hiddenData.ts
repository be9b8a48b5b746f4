/**
 * What a file carries beyond its visible pages: the categories, the report and its small helpers.
 * The readers that fill the report are in inspect/; the burn's proof is export/hiddenDataProof.ts.
 */

export const PDF_CATEGORIES = [
  'info',
  'xmp',
  'revisions',
  'attachments',
  'javascript',
  'links',
  'formFields',
  'annotations',
  'bookmarks',
  'layers',
  'invisibleText',
  'textUnderImages',
] as const;

export const PHOTO_CATEGORIES = ['exif', 'gps', 'xmp', 'iptc', 'icc', 'makerNotes', 'thumbnails', 'auxiliaryImages'] as const;

export type HiddenCategory = (typeof PDF_CATEGORIES)[number] | (typeof PHOTO_CATEGORIES)[number];
export type HiddenKind = 'pdf' | 'photo';

/** One named piece of a finding; the value is left out where showing it is not safe or not useful. */
export interface HiddenDetail {
  readonly label: string;
  readonly value?: string;
}

export interface HiddenFinding {
  readonly category: HiddenCategory;
  readonly count: number;
  readonly details: readonly HiddenDetail[];
}

/** A part of the file that could not be read; it is listed, and the rest of the report stands. */
export interface UnreadablePart {
  readonly category: HiddenCategory;
  readonly reason: string;
}

export interface HiddenReport {
  readonly kind: HiddenKind;
  /** Every category of the kind, in table order, with count 0 where nothing was found. */
  readonly findings: readonly HiddenFinding[];
  readonly unreadable: readonly UnreadablePart[];
}

export const CATEGORY_HEADINGS: Record<HiddenCategory, string> = {
  info: 'Document information',
  xmp: 'XMP metadata',
  revisions: 'Earlier revisions',
  attachments: 'Embedded files',
  javascript: 'JavaScript and actions',
  links: 'Links to outside addresses',
  formFields: 'Form fields',
  annotations: 'Annotations and comments',
  bookmarks: 'Bookmarks',
  layers: 'Optional-content layers',
  invisibleText: 'Invisible text',
  textUnderImages: 'Text under images',
  exif: 'EXIF camera data',
  gps: 'GPS position',
  iptc: 'IPTC data',
  icc: 'ICC colour profile',
  makerNotes: 'Maker notes',
  thumbnails: 'Embedded thumbnails',
  auxiliaryImages: 'Auxiliary images',
};

/** How one unit of each category is called in a "Removed: …" line: singular and plural. */
const NOUNS: Record<HiddenCategory, readonly [string, string]> = {
  info: ['information entry', 'information entries'],
  xmp: ['XMP packet', 'XMP packets'],
  revisions: ['earlier revision', 'earlier revisions'],
  attachments: ['attachment', 'attachments'],
  javascript: ['script or action', 'scripts and actions'],
  links: ['outside link', 'outside links'],
  formFields: ['form field', 'form fields'],
  annotations: ['annotation', 'annotations'],
  bookmarks: ['bookmark', 'bookmarks'],
  layers: ['layer', 'layers'],
  invisibleText: ['invisible text run', 'invisible text runs'],
  textUnderImages: ['text run under an image', 'text runs under images'],
  exif: ['EXIF entry', 'EXIF entries'],
  gps: ['GPS position', 'GPS positions'],
  iptc: ['IPTC entry', 'IPTC entries'],
  icc: ['ICC profile', 'ICC profiles'],
  makerNotes: ['maker note', 'maker notes'],
  thumbnails: ['thumbnail', 'thumbnails'],
  auxiliaryImages: ['auxiliary image', 'auxiliary images'],
};

export function countNoun(category: HiddenCategory, count: number): string {
  const [one, many] = NOUNS[category];
  return `${count} ${count === 1 ? one : many}`;
}

const MAX_DETAILS = 25;

/** Collects findings while a reader walks a file; unset categories end up with count 0. */
export class ReportBuilder {
  private readonly counts = new Map<HiddenCategory, number>();
  private readonly details = new Map<HiddenCategory, HiddenDetail[]>();
  private readonly problems: UnreadablePart[] = [];

  constructor(private readonly kind: HiddenKind) {}

  add(category: HiddenCategory, count = 1, detail?: HiddenDetail): void {
    this.counts.set(category, (this.counts.get(category) ?? 0) + count);
    if (detail) this.detail(category, detail);
  }

  detail(category: HiddenCategory, detail: HiddenDetail): void {
    const list = this.details.get(category) ?? [];
    // The count tells how many there are; a long list of names would only bury the others.
    if (list.length >= MAX_DETAILS) return;
    list.push(detail);
    this.details.set(category, list);
  }

  unreadable(category: HiddenCategory, reason: string): void {
    if (!this.problems.some((p) => p.category === category && p.reason === reason)) this.problems.push({ category, reason });
  }

  /** Runs one part of a reader; a failure marks that category unreadable instead of ending the walk. */
  guard(category: HiddenCategory, read: () => void): void {
    try {
      read();
    } catch (error) {
      this.unreadable(category, error instanceof Error ? error.message : String(error));
    }
  }

  build(): HiddenReport {
    const categories = this.kind === 'pdf' ? PDF_CATEGORIES : PHOTO_CATEGORIES;
    return {
      kind: this.kind,
      findings: categories.map((category) => ({
        category,
        count: this.counts.get(category) ?? 0,
        details: this.details.get(category) ?? [],
      })),
      unreadable: this.problems,
    };
  }
}

export function findingOf(report: HiddenReport, category: HiddenCategory): HiddenFinding | undefined {
  return report.findings.find((f) => f.category === category);
}

/** The counts alone, by category: what the certificate records (values never leave the studio). */
export function countsOf(report: HiddenReport): Record<string, number> {
  return Object.fromEntries(report.findings.map((f) => [f.category, f.count]));
}

/** Shortens a value for display; long values are cut with an ellipsis. */
export function shortValue(text: string, max = 80): string {
  const clean = text.replace(/[\u0000-\u001f]+/g, ' ').trim();
  return clean.length > max ? `${clean.slice(0, max - 1)}…` : clean;
}

/**
 * The inspector's label for invisible text inside the studio's own searchable-text tag: in a
 * sanitized output it is the layer read from the burnt pixels, expected there and nothing of the
 * original; anywhere else it is invisible text like any other, counted as such.
 */
export const STUDIO_LAYER_LABEL = 'Searchable text the studio wrote from the burnt pixels';
