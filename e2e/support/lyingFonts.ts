/**
 * A PDF whose fonts lie: a solicitor's completion statement laid out as an HTML table and printed
 * to PDF by Debian's Chromium (its fonts embedded as TrueType subsets with ToUnicode maps), whose
 * maps are then rewritten so that the drawn digits stand for letters, "@" for a letter, and some
 * letters for others. The page shows the card number, the e-mail and the sort code plainly; its
 * text says none of them and holds no odd character. Where each value lies comes from poppler's
 * word boxes of the print before its maps were rewritten.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { PDFDict, PDFDocument, PDFName, PDFRawStream, PDFRef } from 'pdf-lib';
import { CHROMIUM_FLAGS } from './browser';
import type { PlantedValue, ScanFixture } from './scanFixtures';

/** The printed values (fictitious; the card passes its check digit). */
const CARD = '5425 2334 3010 9903';
const EMAIL = 'm.okafor@example.org';
const SORT_CODE = '40-47-84';

const STATEMENT = `<!doctype html><html><head><meta charset="utf-8"><style>
@page { size: A4; margin: 20mm 18mm }
body { font-family: 'DejaVu Serif'; font-size: 11pt; color: #111 }
h1 { font-size: 17pt; margin: 0 0 4pt } .sub { color: #444; margin: 0 0 16pt }
table { border-collapse: collapse; width: 100%; margin-bottom: 14pt }
td { padding: 5pt 6pt; border-bottom: 0.6pt solid #999 } td:first-child { width: 42% }
</style></head><body>
<h1>Harrow &amp; Fenwick Solicitors</h1>
<p class="sub">Completion statement for the sale of 12 Orchard Row, Lewes</p>
<table>
<tr><td>Client</td><td>Mrs Miriam Okafor</td></tr>
<tr><td>Card used for the search fees</td><td>${CARD}</td></tr>
<tr><td>Client e-mail</td><td>${EMAIL}</td></tr>
<tr><td>Sort code</td><td>${SORT_CODE}</td></tr>
<tr><td>Completion date</td><td>Friday the twelfth of April</td></tr>
</table>
<p>Please keep this statement with the deeds. The balance was sent by bank transfer on completion.</p>
</body></html>`;

const A4 = { width: 595.28, height: 841.89 };

/** How the rewritten maps read each drawn character: digits become letters, "@" a letter, some letters swap. */
const LIES: Record<string, string> = (() => {
  const table: Record<string, string> = { '@': 'q' };
  '0123456789'.split('').forEach((d, i) => (table[d] = 'kmxrvhndwf'[i]));
  for (const [a, b] of ['ae', 'ou', 'st', 'rl', 'cm']) {
    table[a] = b;
    table[b] = a;
    table[a.toUpperCase()] = b.toUpperCase();
    table[b.toUpperCase()] = a.toUpperCase();
  }
  return table;
})();

const lie = (text: string) => [...text].map((c) => LIES[c] ?? c).join('');

const utf16Hex = (text: string) => [...text].flatMap((c) => {
  const units: number[] = [];
  for (let i = 0; i < c.length; i += 1) units.push(c.charCodeAt(i));
  return units.map((u) => u.toString(16).padStart(4, '0'));
}).join('').toUpperCase();

const fromUtf16Hex = (hex: string) => {
  const units: number[] = [];
  for (let i = 0; i + 4 <= hex.length; i += 4) units.push(parseInt(hex.slice(i, i + 4), 16));
  return String.fromCharCode(...units);
};

/** Every code → text pair of a ToUnicode CMap: its bfchar entries and its bfrange entries spelled out. */
function cmapPairs(cmap: string): [string, string][] {
  const pairs: [string, string][] = [];
  for (const block of cmap.matchAll(/beginbfchar([\s\S]*?)endbfchar/g)) {
    for (const m of block[1].matchAll(/<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>/g)) pairs.push([m[1], fromUtf16Hex(m[2])]);
  }
  for (const block of cmap.matchAll(/beginbfrange([\s\S]*?)endbfrange/g)) {
    for (const m of block[1].matchAll(/<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>\s*(<[0-9a-fA-F]+>|\[[^\]]*\])/g)) {
      const [lo, hi] = [parseInt(m[1], 16), parseInt(m[2], 16)];
      const width = m[1].length;
      const targets = m[3].startsWith('[') ? [...m[3].matchAll(/<([0-9a-fA-F]+)>/g)].map((t) => fromUtf16Hex(t[1])) : null;
      for (let code = lo; code <= hi; code += 1) {
        const first = targets ? targets[code - lo] : fromUtf16Hex(m[3].slice(1, -1));
        if (first === undefined) continue;
        const text = targets ? first : first.slice(0, -1) + String.fromCharCode(first.charCodeAt(first.length - 1) + code - lo);
        pairs.push([code.toString(16).padStart(width, '0').toUpperCase(), text]);
      }
    }
  }
  return pairs;
}

/** The CMap with its mappings replaced by lying ones, its head and code space kept. */
function lyingCmap(cmap: string): string {
  const pairs = cmapPairs(cmap);
  const head = cmap.slice(0, cmap.indexOf('endcodespacerange') + 'endcodespacerange'.length);
  const blocks: string[] = [];
  for (let i = 0; i < pairs.length; i += 100) {
    const chunk = pairs.slice(i, i + 100);
    blocks.push(`${chunk.length} beginbfchar\n${chunk.map(([code, text]) => `<${code}> <${utf16Hex(lie(text))}>`).join('\n')}\nendbfchar`);
  }
  return `${head}\n${blocks.join('\n')}\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n`;
}

/** Rewrites every font's ToUnicode map in the file. */
async function rewriteMaps(bytes: Uint8Array): Promise<Uint8Array> {
  const pdf = await PDFDocument.load(bytes);
  const context = pdf.context;
  let rewritten = 0;
  for (const [, object] of context.enumerateIndirectObjects()) {
    if (!(object instanceof PDFDict) || object.get(PDFName.of('Type')) !== PDFName.of('Font')) continue;
    const ref = object.get(PDFName.of('ToUnicode'));
    if (!(ref instanceof PDFRef)) continue;
    const stream = context.lookup(ref);
    if (!(stream instanceof PDFRawStream)) continue;
    const filter = stream.dict.get(PDFName.of('Filter'));
    const raw = filter === PDFName.of('FlateDecode') ? inflateSync(stream.contents) : Buffer.from(stream.contents);
    context.assign(ref, context.flateStream(lyingCmap(raw.toString('latin1'))));
    rewritten += 1;
  }
  if (rewritten === 0) throw new Error('the printed statement has no ToUnicode map to rewrite');
  return pdf.save();
}

/** Poppler's word boxes of a PDF's first page, in points. */
function wordBoxes(path: string): { text: string; x0: number; y0: number; x1: number; y1: number }[] {
  const html = execFileSync('pdftotext', ['-bbox', '-f', '1', '-l', '1', path, '-'], { encoding: 'utf8' });
  const decode = (s: string) => s.replace(/&amp;/g, '&').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"');
  return [...html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map((m) => ({
    text: decode(m[5]),
    x0: Number(m[1]),
    y0: Number(m[2]),
    x1: Number(m[3]),
    y1: Number(m[4]),
  }));
}

/** Where a value of one or more words lies on the page, in percent, from the words that spell it in order. */
function placed(words: ReturnType<typeof wordBoxes>, kind: PlantedValue['kind'], value: string): PlantedValue {
  const parts = value.split(' ');
  const at = words.findIndex((_, i) => parts.every((p, j) => words[i + j]?.text === p));
  if (at < 0) throw new Error(`"${value}" is not printed in the statement`);
  const run = words.slice(at, at + parts.length);
  const x0 = Math.min(...run.map((w) => w.x0));
  const y0 = Math.min(...run.map((w) => w.y0));
  const x1 = Math.max(...run.map((w) => w.x1));
  const y1 = Math.max(...run.map((w) => w.y1));
  return { kind, value, x: (x0 / A4.width) * 100, y: (y0 / A4.height) * 100, w: ((x1 - x0) / A4.width) * 100, h: ((y1 - y0) / A4.height) * 100 };
}

/** Makes the statement in the folder: printed, then its fonts' maps rewritten. Its text is checked to say none of the values. */
export async function makeLyingFontStatement(dir: string): Promise<ScanFixture> {
  const html = join(dir, 'completion-statement.html');
  const honest = join(dir, 'completion-statement-printed.pdf');
  writeFileSync(html, STATEMENT);
  execFileSync('chromium', [
    ...CHROMIUM_FLAGS,
    `--user-data-dir=${mkdtempSync(join(dir, 'chromium-'))}`,
    '--no-pdf-header-footer',
    `--print-to-pdf=${honest}`,
    `file://${html}`,
  ], { stdio: 'ignore' });
  const words = wordBoxes(honest);
  const values = [placed(words, 'credit_card', CARD), placed(words, 'email', EMAIL), placed(words, 'bank_account', SORT_CODE)];
  const path = join(dir, 'completion-statement.pdf');
  writeFileSync(path, await rewriteMaps(readFileSync(honest)));
  const text = execFileSync('pdftotext', [path, '-'], { encoding: 'utf8' });
  for (const v of values) if (text.includes(v.value)) throw new Error(`the rewritten maps still give "${v.value}"`);
  return { name: 'a printed statement whose fonts map the drawn digits and letters to other letters', path, values };
}
