/** The real tools the flows check their outputs with. */
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const run = (cmd: string, args: string[]) => execFileSync(cmd, args, { encoding: 'utf8' });

export function sha256File(path: string): string {
  const fromTool = run('sha256sum', [path]).split(/\s+/)[0];
  // Cross-checked in-process, so that a broken tool cannot make the digests agree by accident.
  if (fromTool !== createHash('sha256').update(readFileSync(path)).digest('hex')) throw new Error('sha256 mismatch');
  return fromTool;
}

/** A certificate's salted digest of a text: SHA-256 of the salt followed by the text. */
export function saltedDigest(salt: string, text: string): string {
  return createHash('sha256').update(salt + text, 'utf8').digest('hex');
}

/** What a reader finds on a PDF's first page: drawn at 300 dpi in grey, then read by tesseract. */
export function ocrFirstPage(path: string): string {
  const out = mkdtempSync(join(tmpdir(), 'murkel-ocr-'));
  execFileSync('pdftoppm', ['-r', '300', '-gray', '-png', '-singlefile', path, join(out, 'burnt')]);
  return execFileSync('tesseract', [join(out, 'burnt.png'), '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

export function pdfText(path: string): string {
  return run('pdftotext', [path, '-']);
}

/** Font rows below pdffonts' two header lines. */
export function pdfFontRows(path: string): string[] {
  return run('pdffonts', [path]).split('\n').slice(2).filter((line) => line.trim() !== '');
}

export interface PdfImage {
  readonly page: number;
  readonly width: number;
  readonly height: number;
  readonly type: string;
}

export function pdfImages(path: string): PdfImage[] {
  return run('pdfimages', ['-list', path])
    .split('\n')
    .slice(2)
    .filter((line) => line.trim() !== '')
    .map((line) => {
      const cols = line.trim().split(/\s+/);
      return { page: Number(cols[0]), type: cols[2], width: Number(cols[3]), height: Number(cols[4]) };
    });
}

/** Page sizes in points as pdfinfo reports them. */
export function pdfPageSizes(path: string): [number, number][] {
  const pages = Number(/Pages:\s+(\d+)/.exec(run('pdfinfo', [path]))?.[1]);
  const info = run('pdfinfo', ['-f', '1', '-l', String(pages), path]);
  return [...info.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/g)].map((m) => [Number(m[1]), Number(m[2])]);
}

/** The document information dictionary as qpdf decodes it. */
export function pdfInfoDictionary(path: string): Record<string, string> {
  execFileSync('qpdf', ['--check', path], { encoding: 'utf8' });
  const json = JSON.parse(run('qpdf', ['--json=2', '--json-key=qpdf', path])) as {
    qpdf: [unknown, Record<string, { value?: Record<string, unknown> }>];
  };
  const objects = json.qpdf[1];
  const trailer = objects['trailer']?.value as { '/Info'?: string } | undefined;
  const infoRef = trailer?.['/Info'];
  if (!infoRef) return {};
  const info = objects[`obj:${infoRef}`]?.value ?? {};
  return Object.fromEntries(Object.entries(info).map(([k, v]) => [k.replace(/^\//, ''), String(v).replace(/^[bu]:/, '')]));
}

/** Every tag exiftool finds, grouped, as one record. */
export function exifTags(path: string): Record<string, unknown> {
  return (JSON.parse(run('exiftool', ['-j', '-G1', '-a', path])) as Record<string, unknown>[])[0];
}
