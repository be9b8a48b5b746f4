/** Reads the readable facts of an XMP packet (author, creator tool, dates, location) and checks it is well formed. */
import { type HiddenDetail, type ReportBuilder, shortValue } from '../model/hiddenData';

/** Properties worth naming, in display order, with the label the user reads. */
const PROPERTIES: readonly (readonly [string, string])[] = [
  ['dc:creator', 'Author'],
  ['dc:title', 'Title'],
  ['xmp:CreatorTool', 'Creator tool'],
  ['pdf:Producer', 'Producer'],
  ['xmp:CreateDate', 'Created'],
  ['xmp:ModifyDate', 'Modified'],
  ['photoshop:DateCreated', 'Created'],
  ['tiff:Make', 'Camera make'],
  ['tiff:Model', 'Camera model'],
  ['exif:GPSLatitude', 'GPS latitude'],
  ['exif:GPSLongitude', 'GPS longitude'],
];

const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decodeEntities(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#\d+|\w+);/gi, (whole, name: string) => {
    if (name[0] === '#') {
      const code = name[1].toLowerCase() === 'x' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return Number.isFinite(code) ? String.fromCodePoint(code) : whole;
    }
    return ENTITIES[name] ?? whole;
  });
}

/**
 * Fails with a readable reason when the tags do not nest: a packet cut short or edited by hand is
 * reported as unreadable rather than half-read. Comments, processing instructions and CDATA are skipped.
 */
export function checkWellFormed(xml: string): void {
  const open: string[] = [];
  const tag = /<(\/?)([A-Za-z_][\w.:-]*)((?:[^>"']|"[^"]*"|'[^']*')*?)(\/?)>|<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!\[CDATA\[[\s\S]*?\]\]>|<!DOCTYPE[^>]*>/g;
  let last = 0;
  let sawElement = false;
  for (let match = tag.exec(xml); match; match = tag.exec(xml)) {
    if (xml.slice(last, match.index).includes('<')) throw new Error('XMP packet has a broken tag');
    last = tag.lastIndex;
    const [, closing, name, , selfClosing] = match;
    if (!name) continue;
    sawElement = true;
    if (closing) {
      const expected = open.pop();
      if (expected !== name) throw new Error(`XMP packet closes <${name}> where <${expected ?? 'nothing'}> is open`);
    } else if (!selfClosing) {
      open.push(name);
    }
  }
  if (xml.slice(last).includes('<')) throw new Error('XMP packet has a broken tag');
  if (open.length > 0) throw new Error(`XMP packet ends inside <${open[open.length - 1]}>`);
  if (!sawElement) throw new Error('XMP packet holds no elements');
}

function propertyValues(xml: string, name: string): string[] {
  const escaped = name.replace('.', '\\.');
  const values: string[] = [];
  for (const m of xml.matchAll(new RegExp(`${escaped}\\s*=\\s*"([^"]*)"`, 'g'))) values.push(m[1]);
  for (const m of xml.matchAll(new RegExp(`<${escaped}(?:\\s[^>]*)?>([\\s\\S]*?)</${escaped}>`, 'g'))) {
    const items = [...m[1].matchAll(/<rdf:li(?:\s[^>]*)?>([\s\S]*?)<\/rdf:li>/g)].map((li) => li[1]);
    values.push(...(items.length > 0 ? items : [m[1]]));
  }
  return values.map((v) => decodeEntities(v.replace(/<[^>]*>/g, '')).trim()).filter((v) => v !== '');
}

/** The named facts of a packet; fails when the packet is not well formed. */
export function readXmpPacket(xml: string): HiddenDetail[] {
  const start = xml.indexOf('<x:xmpmeta');
  const startRdf = xml.indexOf('<rdf:RDF');
  const body = start >= 0 ? xml.slice(start) : startRdf >= 0 ? xml.slice(startRdf) : '';
  if (!body) throw new Error('XMP packet holds no metadata');
  const end = body.lastIndexOf('<?xpacket');
  checkWellFormed(end > 0 ? body.slice(0, end) : body);
  const details: HiddenDetail[] = [];
  for (const [name, label] of PROPERTIES) {
    for (const value of propertyValues(body, name)) details.push({ label, value: shortValue(value) });
  }
  return details;
}

/** Bytes as UTF-8 text where they are, else one byte per character. */
export function bytesToText(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    let out = '';
    for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return out;
  }
}

/** Adds an XMP packet's facts; location named in it counts as a GPS position. */
export function addXmp(report: ReportBuilder, bytes: Uint8Array): void {
  report.add('xmp');
  report.guard('xmp', () => {
    const details = readXmpPacket(bytesToText(bytes));
    for (const detail of details) report.detail('xmp', detail);
    const lat = details.find((d) => d.label === 'GPS latitude');
    const lon = details.find((d) => d.label === 'GPS longitude');
    if (lat && lon) report.add('gps', 1, { label: 'Coordinates (XMP)', value: `${lat.value}, ${lon.value}` });
  });
}

