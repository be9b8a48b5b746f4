/** Reference word boxes from `pdftotext -bbox-layout`, an engine independent of the studio's own. */

export interface ReferenceWord {
  readonly text: string;
  /** Box on the displayed page in points, y down. */
  readonly xMin: number;
  readonly yMin: number;
  readonly xMax: number;
  readonly yMax: number;
}

export interface ReferencePage {
  readonly width: number;
  readonly height: number;
  readonly words: readonly ReferenceWord[];
}

const decode = (s: string): string =>
  s
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&#(\d+);/g, (_, n: string) => String.fromCodePoint(Number(n)))
    .replace(/&amp;/g, '&');

/** Pages and words of the tool's XHTML output, in its reading order. */
export function parseBboxLayout(xhtml: string): ReferencePage[] {
  const pages: ReferencePage[] = [];
  const pageRe = /<page width="([\d.]+)" height="([\d.]+)">([\s\S]*?)<\/page>/g;
  for (const [, w, h, body] of xhtml.matchAll(pageRe)) {
    const words: ReferenceWord[] = [];
    const wordRe = /<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)<\/word>/g;
    for (const [, x0, y0, x1, y1, text] of body.matchAll(wordRe)) {
      words.push({ text: decode(text), xMin: Number(x0), yMin: Number(y0), xMax: Number(x1), yMax: Number(y1) });
    }
    pages.push({ width: Number(w), height: Number(h), words });
  }
  return pages;
}
