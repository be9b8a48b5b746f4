import { PDFDocument, StandardFonts } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import { handleLoadFile, type LoadEnvironment } from '../intake/loadFile';
import { openPdf } from '../intake/openPdf';
import { createStore } from '../intake/store';
import { createInitialState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { createTesseractReader } from '../detect/tesseractReader';
import { burnRedactions, type BurnEnvironment } from './burnRedactions';
import { defaultSearchableEnvironment, searchableVersion } from './searchableResult';
import { runTool } from './testing/browserCommands';
import { inspectData } from '../inspect/inspectFile';
import { STUDIO_LAYER_LABEL, findingOf } from '../model/hiddenData';
import { residue } from './hiddenDataProof';
import type { ReadPage, TextReader } from '../detect/ocr';
import { addTextLayer, layerFont } from './textLayerWriter';
import { verifySanitizedFile } from './verifyCertificate';
import * as pdfjs from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;

/** The page's text as pdf.js gives it to search and copy: runs in order, a break where it marks one. */
async function pdfjsText(blob: Blob): Promise<string> {
  const doc = await pdfjs.getDocument({ data: new Uint8Array(await blob.arrayBuffer()), verbosity: 0 }).promise;
  const content = await (await doc.getPage(1)).getTextContent();
  const text = content.items.map((item) => ('str' in item ? item.str + (item.hasEOL ? '\n' : '') : '')).join('');
  await doc.destroy();
  return text;
}

const CARD = '4111 1111 1111 1111';
const IBAN = 'GB29 NWBK 6016 1331 9268 19';
const loadEnv = { alert: () => undefined, sha256: async () => 'f'.repeat(64), faceDetector: async () => null, now: () => 1 } as unknown as LoadEnvironment;
const burnEnv: BurnEnvironment = {
  now: () => 0,
  currentDate: () => new Date(Date.UTC(2026, 4, 1)),
  openPdf,
  salt: () => '0'.repeat(32),
  signer: async () => null,
};

/** A one-page statement: a heading and an amount to keep, a card number and an IBAN to burn. */
async function statementFile(): Promise<File> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  const bold = await pdf.embedFont(StandardFonts.HelveticaBold);
  const page = pdf.addPage([612, 792]);
  page.drawText('Quarterly Statement', { x: 72, y: 700, size: 22, font: bold });
  page.drawText(`Card number ${CARD}`, { x: 72, y: 640, size: 14, font });
  page.drawText(`IBAN ${IBAN}`, { x: 72, y: 610, size: 14, font });
  page.drawText('Closing balance 2,481.97', { x: 72, y: 580, size: 14, font });
  return new File([(await pdf.save()) as Uint8Array<ArrayBuffer>], 'statement.pdf', { type: 'application/pdf' });
}

/** A box over the value's words of the loaded page, found by the value's first and last words. */
function boxOverValue(items: readonly { str: string; leftPct: number; topPct: number; widthPct: number; heightPct: number }[], prefix: string): RedactionBox {
  const item = items.find((i) => i.str.startsWith(prefix));
  if (!item) throw new Error(`no item ${prefix}`);
  const share = prefix.length / item.str.length;
  const x = item.leftPct + item.widthPct * share;
  return {
    id: prefix,
    refCode: prefix,
    category: 'financial',
    type: 'custom',
    label: prefix,
    valuePreview: 'Zone',
    bbox: { x, y: item.topPct - 0.5, w: item.leftPct + item.widthPct - x + 0.5, h: item.heightPct + 1 },
    active: true,
    page: 1,
    style: 'blackout',
  };
}

/** The statement burnt with boxes of the user's own drawing, so the check must find the values from the source's text under them. */
async function burntStatement() {
  const store = createStore(createInitialState('light'));
  await handleLoadFile(store, await statementFile(), loadEnv);
  const items = store.getState().sourcePdf!.pages[0].textItems;
  store.setState((s) => ({ ...s, boxes: [boxOverValue(items, 'Card number '), boxOverValue(items, 'IBAN ')] }));
  const imageOnly = await burnRedactions(store, {}, burnEnv);
  if (!imageOnly) throw new Error('burn failed');
  return imageOnly;
}

/** A reader that "reads" the given words at fixed pixel places, whatever the image shows. */
function plantingReader(words: readonly { text: string; x0: number; y0: number }[]): TextReader {
  return {
    read: async (image): Promise<ReadPage> => ({
      width: image.width,
      height: image.height,
      lines: words.map((w) => ({ words: [{ text: w.text, confidence: 95, symbols: [], bbox: { x0: w.x0, y0: w.y0, x1: w.x0 + 300, y1: w.y0 + 30 } }] })),
    }),
  };
}

describe('searchableVersion', () => {
  it('writes the burnt pages as searchable text: the kept words are found by pdftotext, the burnt values nowhere', async () => {
    const imageOnly = await burntStatement();
    expect(imageOnly.burnt?.values.join(' ')).toContain('4111');

    const progress: string[] = [];
    // The export's own model for the pages it rendered.
    const reader = createTesseractReader('fast');
    let ended = 0;
    const readers = () => ({ readers: [reader], end: () => (ended += 1) });
    const searchable = await searchableVersion(imageOnly, { progress: (page, count) => progress.push(`${page}/${count}`) }, defaultSearchableEnvironment(readers));
    expect(progress).toEqual(['1/1']);
    expect(ended).toBe(1);
    expect(searchable.redactedSha256).not.toBe(imageOnly.redactedSha256);

    const text = (await runTool('pdftotext', ['-layout', '{in}', '-'], searchable.blob)).stdout;
    expect(text).toMatch(/Quarterly\s+Statement/);
    expect(text).toContain('2,481.97');
    expect(text).toMatch(/Card\s+number/);
    const digits = text.replace(/\D/g, '');
    for (const value of [CARD, IBAN]) expect(digits).not.toContain(value.replace(/\D/g, '').slice(0, 8));
    expect(text).not.toContain('NWBK');

    // What a copy or a search in pdf.js sees: whole lines with their spaces, in reading order.
    const copied = await pdfjsText(searchable.blob);
    expect(copied.split('\n').map((line) => line.trim())).toEqual(['Quarterly Statement', 'Card number', 'IBAN', 'Closing balance 2,481.97']);

    const fonts = (await runTool('pdffonts', ['{in}'], searchable.blob)).stdout;
    expect(fonts).toContain('Helvetica');
    // Tagged for screen readers, titled from the file name, and a file qpdf finds sound.
    const info = (await runTool('pdfinfo', ['{in}'], searchable.blob)).stdout;
    expect(info).toMatch(/^Title:\s+sanitized_statement$/m);
    expect(info).toMatch(/^Tagged:\s+yes$/m);
    expect((await runTool('qpdf', ['--check', '{in}'], searchable.blob)).code).toBe(0);
    const tree = (await runTool('qpdf', ['--qdf', '--object-streams=disable', '{in}', '{out}/q.pdf'], searchable.blob)).files['q.pdf'];
    const qdf = atob(tree);
    expect(qdf).toMatch(/\/S \/Figure/);
    expect(qdf).toMatch(/\/Lang \(en\)/);
    expect(qdf).toContain('/Artifact BMC');

    const certificate = JSON.parse(searchable.certificateJson) as { document: Record<string, unknown>; redaction_metrics: Record<string, unknown> };
    expect(certificate.document.sanitized_sha256).toBe(searchable.redactedSha256);
    const metricKeys = Object.keys(certificate.redaction_metrics);
    expect(metricKeys.slice(-3)).toEqual(['text_layer_added', 'text_layer_method', 'text_layer_check']);
    expect(Object.keys(JSON.parse(imageOnly.certificateJson).redaction_metrics)).toEqual(metricKeys.slice(0, -3));

    // The inspector names the layer as the studio's own, and the proof counts none of it as left-over hidden text.
    const report = await inspectData(new Uint8Array(await searchable.blob.arrayBuffer()));
    expect(findingOf(report, 'invisibleText')?.details.map((d) => d.label)).toEqual([STUDIO_LAYER_LABEL]);
    expect(searchable.hiddenData?.ownTitle).toBe('sanitized_statement');
    expect(residue(report, 'pdf', 'sanitized_statement')).toEqual([]);
  });

  it('fails when the layer would hold a burnt value read outside its box, and leaves the image-only result as it was', async () => {
    const imageOnly = await burntStatement();
    const planted = plantingReader([{ text: '4111111111111111', x0: 150, y0: 1400 }]);
    let ended = 0;
    await expect(searchableVersion(imageOnly, {}, defaultSearchableEnvironment(() => ({ readers: [planted], end: () => (ended += 1) })))).rejects.toThrow(
      'Searchable text check failed: page 1 holds a burnt value in its text',
    );
    expect(imageOnly.textLayer).toBeUndefined();
    expect(ended).toBe(1);
  });

  it('Verify repeats the check: a clean searchable file passes; a doctored layer fails on its changed digest, and on a word in a box', async () => {
    const imageOnly = await burntStatement();
    const reader = createTesseractReader('fast');
    const searchable = await searchableVersion(imageOnly, {}, defaultSearchableEnvironment(() => ({ readers: [reader], end: () => undefined })));
    const certificate = new Blob([searchable.certificateJson], { type: 'application/json' });
    const clean = await verifySanitizedFile(searchable.blob, certificate);
    expect(clean).toMatchObject({ kind: 'match', textLayer: { kind: 'clean' } });
    // The certificate names how many values were checked, never the values or anything to test guesses against.
    const check = JSON.parse(searchable.certificateJson).redaction_metrics.text_layer_check;
    expect(Object.keys(check)).toEqual(['result', 'words_written', 'burnt_areas', 'burnt_values_checked']);
    expect(check.burnt_values_checked).toBeGreaterThan(0);

    const doc = await PDFDocument.load(await searchable.blob.arrayBuffer());
    const card = searchable.burnt!.boxes[0].bbox;
    addTextLayer(doc, doc.getPage(0), await layerFont(doc), [
      { words: [{ text: 'Card 4111-1111-1111-1111', x: 10, y: 80, w: 30, h: 2 }] },
      // In a line with a word outside the box: a reader may give the line as one run.
      { words: [{ text: 'Card', x: 11.8, y: card.y + 0.5, w: 5, h: 2 }, { text: 'hidden', x: card.x + 1, y: card.y + 0.5, w: 5, h: 2 }] },
    ]);
    const doctored = new Blob([(await doc.save()) as Uint8Array<ArrayBuffer>], { type: 'application/pdf' });
    const verdict = await verifySanitizedFile(doctored, certificate);
    expect(verdict).toMatchObject({
      kind: 'mismatch',
      textLayer: { kind: 'leaks', problems: ['page 1 has 1 word of text inside a burnt box'] },
    });
  });
});
