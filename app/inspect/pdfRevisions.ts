/**
 * Counts a PDF's saves by following its chain of cross-reference sections from the end of the file
 * (each incremental update adds one and points back to the one before with /Prev). A chain that
 * loops or points nowhere fails with a readable reason instead of running on.
 */

/** How far from the end the last "startxref" may lie. */
const TAIL = 4096;
/** No real file has more saves than this; a longer chain is treated as broken. */
const MAX_SECTIONS = 10_000;

function latin1(bytes: Uint8Array, start: number, end: number): string {
  let out = '';
  for (let i = Math.max(0, start); i < Math.min(end, bytes.length); i += 8192) {
    out += String.fromCharCode(...bytes.subarray(i, Math.min(end, bytes.length, i + 8192)));
  }
  return out;
}

function lastStartXref(bytes: Uint8Array): number {
  const tail = latin1(bytes, bytes.length - TAIL, bytes.length);
  const matches = [...tail.matchAll(/startxref\s+(\d+)/g)];
  if (matches.length === 0) throw new Error('The file has no cross-reference start');
  return Number(matches[matches.length - 1][1]);
}

/** The /Prev of the section at the offset (null for the first save), or a failure when none is there. */
function previousOf(bytes: Uint8Array, offset: number): number | null {
  if (offset >= bytes.length) throw new Error(`A revision points past the end of the file (${offset})`);
  // Enough to hold a table's trailer after a long table would be too much; the trailer is found by search.
  const head = latin1(bytes, offset, offset + 64).replace(/^\s+/, '');
  let dictionary: string;
  if (head.startsWith('xref')) {
    const rest = latin1(bytes, offset, offset + 4_000_000);
    const trailer = rest.indexOf('trailer');
    if (trailer < 0) throw new Error(`The revision at ${offset} has no trailer`);
    const end = rest.indexOf('startxref', trailer);
    dictionary = rest.slice(trailer, end < 0 ? trailer + 4096 : end);
  } else if (/^\d+\s+\d+\s+obj/.test(head)) {
    const rest = latin1(bytes, offset, offset + 65536);
    const stream = rest.indexOf('stream');
    dictionary = rest.slice(0, stream < 0 ? rest.length : stream);
  } else {
    throw new Error(`No cross-reference section at ${offset}`);
  }
  const prev = /\/Prev\s+(\d+)/.exec(dictionary);
  return prev ? Number(prev[1]) : null;
}

/** The number of saves before the last one (0 for a file written once). */
export function countEarlierRevisions(bytes: Uint8Array): number {
  const seen = new Set<number>();
  let offset: number | null = lastStartXref(bytes);
  while (offset !== null) {
    if (seen.has(offset)) throw new Error('The revision chain loops back on itself');
    if (seen.size >= MAX_SECTIONS) throw new Error('The revision chain is too long');
    seen.add(offset);
    offset = previousOf(bytes, offset);
  }
  // A linearized file opens with a first-page section that points on to the main one: one save, two sections.
  const linearized = /\/Linearized\s/.test(latin1(bytes, 0, 2048));
  return Math.max(0, seen.size - 1 - (linearized ? 1 : 0));
}
