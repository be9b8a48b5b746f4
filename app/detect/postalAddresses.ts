/**
 * Postal addresses, anchored on what only an address carries: a UK postcode (every valid format), a
 * US "City, ST 12345" line or a Canadian "City, ON A1A 1A1" one. The anchor's line is boxed with the street lines above it in the same
 * block (close below one another, starting at the same left edge), each line on its own, so a
 * letter's address block goes whole and a sentence mentioning a street does not.
 */
import { CELL_BREAK, type LineCell, type PageLine } from './pageLines';
import { labelCore } from './formLabels';
import { type PersonalMatch, personalPreview } from './personalKinds';

/** UK postcodes: outward code in its six shapes (and GIR 0AA), a space or none, inward code. */
const UK_POSTCODE =
  /\b(?:GIR ?0AA|(?:[A-PR-UWYZ](?:\d{1,2}|[A-HK-Y]\d{1,2}|\d[A-HJKPSTUW]|[A-HK-Y]\d[ABEHMNPRV-Y])) ?\d[ABD-HJLNP-UW-Z]{2})\b/g;
const US_STATES =
  'AL|AK|AZ|AR|CA|CO|CT|DE|DC|FL|GA|HI|ID|IL|IN|IA|KS|KY|LA|ME|MD|MA|MI|MN|MS|MO|MT|NE|NV|NH|NJ|NM|NY|NC|ND|OH|OK|OR|PA|RI|SC|SD|TN|TX|UT|VT|VA|WA|WV|WI|WY|PR|GU|VI';
/** A US city line: a capitalised place name, a comma, a state code and a ZIP or ZIP+4. */
/** A place name: up to four capitalised words, accented letters too (Montréal, Saint-Jérôme). */
const PLACE = String.raw`[A-Z\u00C0-\u00DE][A-Za-z\u00C0-\u017F.'-]*(?: [A-Z\u00C0-\u00DE][A-Za-z\u00C0-\u017F.'-]*){0,3}`;
const US_CITY_LINE = new RegExp(String.raw`(?<![\w\u00C0-\u017F])${PLACE},? (?:${US_STATES}) \d{5}(?:-\d{4})?\b`, 'g');
/** A Canadian city line: a place name, a province or territory code and a postal code ("Toronto, ON M5V 3L9"). */
const CA_CITY_LINE = new RegExp(
  String.raw`(?<![\w\u00C0-\u017F])${PLACE},? (?:AB|BC|MB|NB|NL|NS|NT|NU|ON|PE|QC|SK|YT) [ABCEGHJ-NPRSTVXY]\d[ABCEGHJ-NPRSTV-Z] ?\d[ABCEGHJ-NPRSTV-Z]\d\b`,
  'g',
);
/** What stands before a code that is a reference, not a postcode. */
const REFERENCE_BEFORE = /\b(?:ref(?:erence)?|invoice|inv|no|number|id|code|account|acct|policy|claim|member|order|case)\.?\s*[:#]?\s*$/i;
/** A label that may open an address cell; it is not part of the address. */
const ADDRESS_LABEL = /^(?:(?:home|postal|correspondence|billing|delivery|property|current|previous|registered|residential|mailing)\s+)?address(?:\s+line\s*\d)?\s*[:-]?\s*/i;
/** An address label alone, as forms print it over the field: the block starts below it. */
const ADDRESS_LABEL_ONLY = /^(?:(?:[a-z]+\s+)?address(?:\s+and\s+(?:zip|post)\s?code)?|post\s?code|zip(?:\s+code)?)\s*:?$/i;
/** A word that only a street or a building's line carries. */
const STREET_WORD =
  /\b(?:street|st|road|rd|avenue|ave|lane|ln|close|drive|way|court|place|square|gardens|grove|crescent|terrace|hill|row|walk|mews|boulevard|blvd|parkway|flat|apartment|apt|unit|suite|house|cottage|farm)\b/i;
const MAX_LABELLED_LINES = 5;
/** Where a street address starts inside a longer line: a house number and a capitalised word, or a flat. */
const STREET_START = /\b(?:(?:flat|apartment|apt|unit|suite)\s+\d+\w?,?\s+)?\d{1,5}[A-Za-z]?,?\s+[A-Z][A-Za-z'-]+/g;
/** Lines above an address that belong to another block: a company, a salutation, a person's title. */
const NOT_ADDRESS_LINE =
  /\b(?:ltd|limited|plc|llp|llc|inc|corp(?:oration)?|bank|council|trust|group|holdings|solicitors|department|dear|re|tel|telephone|phone|fax|e-?mail|www)\b|@|:\s*$|^(?:mr|mrs|ms|miss|mx|dr|prof)\.?\s/i;
/** A form field's label at the start of a line. */
const FIELD_LABEL = /^[A-Za-z][A-Za-z .'()/-]{0,30}:/;
/** An address cell is short; a longer line is prose that mentions one. */
const MAX_ADDRESS_WORDS = 12;
const MAX_LINES_ABOVE = 4;
/** Lines of one block sit closer than this many line heights. */
const BLOCK_GAP = 1.1;

interface Anchor {
  readonly line: number;
  readonly cell: LineCell;
  /** The anchor's own range in the line's text. */
  readonly start: number;
  readonly end: number;
}

function cellAt(line: PageLine, offset: number): LineCell {
  return line.cells.find((c) => c.start <= offset && offset < c.end) ?? line.cells[line.cells.length - 1];
}

function anchorsOf(lines: readonly PageLine[]): Anchor[] {
  const out: Anchor[] = [];
  lines.forEach((line, l) => {
    for (const m of line.text.matchAll(UK_POSTCODE)) {
      const start = m.index ?? 0;
      if (REFERENCE_BEFORE.test(line.text.slice(Math.max(0, start - 24), start))) continue;
      // A postcode stands alone or ends a run of words; one glued to more capitals is a code of another kind.
      if (/[A-Z0-9]/.test(line.text[start + m[0].length] ?? '')) continue;
      out.push({ line: l, cell: cellAt(line, start), start, end: start + m[0].length });
    }
    // The city patterns are slow to scan with: only lines with a ZIP's or a postal code's digits need them.
    const cityLines = [
      ...(/\d{5}/.test(line.text) ? line.text.matchAll(US_CITY_LINE) : []),
      ...(/[A-Z]\d[A-Z] ?\d/.test(line.text) ? line.text.matchAll(CA_CITY_LINE) : []),
    ];
    for (const m of cityLines) {
      const start = m.index ?? 0;
      out.push({ line: l, cell: cellAt(line, start), start, end: start + m[0].length });
    }
  });
  return out;
}

/** Single characters parted by spaces or cell breaks: a code written one character a box. */
const COMB_RUN = /(?<!\S)\S(?:[ \t]+\S){4,6}(?!\S)/g;
const WHOLE_POSTCODE = new RegExp(`^(?:${UK_POSTCODE.source})$`);

/** Postcodes written one character a box, as forms ask: they stand alone, with no block around them. */
function combPostcodes(lines: readonly PageLine[]): [line: number, start: number, end: number][] {
  const out: [number, number, number][] = [];
  lines.forEach((line, l) => {
    for (const m of line.text.matchAll(COMB_RUN)) {
      if (WHOLE_POSTCODE.test(m[0].replace(/[ \t]+/g, ''))) out.push([l, m.index ?? 0, (m.index ?? 0) + m[0].length]);
    }
  });
  return out;
}

const wordCount = (text: string) => text.split(/\s+/).filter(Boolean).length;

/** The range of the address in the anchor's cell: the whole cell when it is short, else from a street start. */
function anchorRange(line: PageLine, anchor: Anchor): [number, number] {
  const cellText = line.text.slice(anchor.cell.start, anchor.cell.end);
  const label = ADDRESS_LABEL.exec(cellText);
  const from = anchor.cell.start + (label ? label[0].length : 0);
  const body = line.text.slice(from, anchor.cell.end);
  const lead = body.length - body.trimStart().length;
  const trail = body.length - body.trimEnd().length;
  if (wordCount(body) <= MAX_ADDRESS_WORDS) return [from + lead, anchor.cell.end - trail];
  // In prose: from the last street start before the anchor, else the anchor alone.
  const before = line.text.slice(from, anchor.start);
  const starts = [...before.matchAll(STREET_START)].filter((m) => before.length - (m.index ?? 0) < 90);
  const start = starts.length ? from + (starts[starts.length - 1].index ?? 0) : anchor.start;
  return [start, anchor.end];
}

/** A line above that continues the block: close, aligned, short, and not of another block. */
function blockLineAbove(lines: readonly PageLine[], k: number, below: PageLine, cell: LineCell): LineCell | undefined {
  const above = lines[k];
  const height = below.bottom - below.top;
  if (below.top - above.bottom > height * BLOCK_GAP) return undefined;
  const hit = above.cells.find((c) => Math.abs(c.left - cell.left) < height * 1.5);
  if (!hit) return undefined;
  const text = above.text.slice(hit.start, hit.end).trim();
  if (text === '' || wordCount(text) > 8 || NOT_ADDRESS_LINE.test(text) || /[.!?]$/.test(text)) return undefined;
  // A form's other fields ("Patient: …", "Date of birth: …") end the block; an address label does not.
  if (FIELD_LABEL.test(text) && !ADDRESS_LABEL.test(text)) return undefined;
  return hit;
}

/**
 * A line that has nothing where the block stands: another column's line, set between the block's lines
 * where fields of several heights stand side by side. The block's walk passes over it.
 */
function besideBlock(lines: readonly PageLine[], k: number, from: PageLine, cell: LineCell, direction: 'above' | 'below' = 'above'): boolean {
  const other = lines[k];
  const height = from.bottom - from.top;
  const gap = direction === 'above' ? from.top - other.bottom : other.top - from.bottom;
  if (gap > height * BLOCK_GAP) return false;
  return !other.cells.some((c) => c.left < cell.right + height && c.right > cell.left - height);
}

/** A line below that continues the block: close, aligned with it, short and not of another block. */
function blockLineBelow(lines: readonly PageLine[], k: number, above: PageLine, left: number): LineCell | undefined {
  const below = lines[k];
  const height = above.bottom - above.top;
  if (below.top - above.bottom > height * BLOCK_GAP) return undefined;
  const hit = below.cells.find((c) => Math.abs(c.left - left) < height * 1.5);
  if (!hit) return undefined;
  const text = below.text.slice(hit.start, hit.end).trim();
  if (text === '' || wordCount(text) > 8 || NOT_ADDRESS_LINE.test(text) || /[.!?]$/.test(text) || FIELD_LABEL.test(text)) return undefined;
  return hit;
}

/**
 * The lines under an address label that stands alone ("Home address"), as a form prints a field: the
 * block is an address when one of its lines is a street's (a house number, or a word like Road).
 */
function labelledBlocks(lines: readonly PageLine[]): { line: number; cell: LineCell }[][] {
  const blocks: { line: number; cell: LineCell }[][] = [];
  lines.forEach((line, l) => {
    for (const labelCell of line.cells) {
      const label = line.text.slice(labelCell.start, labelCell.end);
      if (!/address/i.test(label) || /code|zip/i.test(label) || !ADDRESS_LABEL_ONLY.test(labelCore(label))) continue;
      const block: { line: number; cell: LineCell }[] = [];
      let above = line;
      for (let k = l + 1; k < lines.length && block.length < MAX_LABELLED_LINES; k += 1) {
        if (besideBlock(lines, k, above, labelCell, 'below')) continue;
        const hit = blockLineBelow(lines, k, above, labelCell.left);
        if (!hit) break;
        block.push({ line: k, cell: hit });
        above = lines[k];
      }
      const texts = block.map((b) => lines[b.line].text.slice(b.cell.start, b.cell.end));
      if (texts.some((t) => STREET_WORD.test(t) || new RegExp(STREET_START.source).test(t))) blocks.push(block);
    }
  });
  return blocks;
}

/** Every postal address on the page's lines, one match per line of each address. */
export function findPostalAddresses(lines: readonly PageLine[]): PersonalMatch[] {
  const out: PersonalMatch[] = [];
  const push = (l: number, start: number, end: number) => {
    if (end <= start || out.some((m) => m.line === l && m.start < end && start < m.end)) return;
    out.push({ kind: 'address', line: l, start, end, preview: personalPreview('address', lines[l].text.slice(start, end).replaceAll(CELL_BREAK, ' ')) });
  };
  for (const anchor of anchorsOf(lines)) {
    const line = lines[anchor.line];
    const [start, end] = anchorRange(line, anchor);
    push(anchor.line, start, end);
    // Only an address laid out as a block has lines above; one inside prose has none.
    if (start !== anchor.cell.start && wordCount(line.text.slice(anchor.cell.start, anchor.cell.end)) > MAX_ADDRESS_WORDS) continue;
    let below = line;
    let cell = anchor.cell;
    let taken = 0;
    for (let k = anchor.line - 1; k >= 0 && taken < MAX_LINES_ABOVE; k -= 1) {
      if (besideBlock(lines, k, below, cell)) continue;
      const hit = blockLineAbove(lines, k, below, cell);
      if (!hit) break;
      const text = lines[k].text.slice(hit.start, hit.end);
      if (ADDRESS_LABEL_ONLY.test(labelCore(text))) break;
      const label = ADDRESS_LABEL.exec(text.trimStart());
      const lead = text.length - text.trimStart().length + (label ? label[0].length : 0);
      push(k, hit.start + lead, hit.end - (text.length - text.trimEnd().length));
      taken += 1;
      below = lines[k];
      cell = hit;
    }
  }
  for (const [line, start, end] of combPostcodes(lines)) push(line, start, end);
  for (const block of labelledBlocks(lines)) {
    for (const { line, cell } of block) {
      const text = lines[line].text.slice(cell.start, cell.end);
      push(line, cell.start + (text.length - text.trimStart().length), cell.end - (text.length - text.trimEnd().length));
    }
  }
  return out.sort((a, b) => a.line - b.line || a.start - b.start);
}
