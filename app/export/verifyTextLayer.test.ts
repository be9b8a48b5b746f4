import { describe, expect, it } from 'vitest';
import { type TextLayerClaim, readTextLayerClaim, textLayerLeaks, verifyTextLayer } from './verifyTextLayer';

const SIZE = { width: 612, height: 792 };
const claim: TextLayerClaim = { boxes: [{ page: 1, bbox: { x: 50, y: 10, w: 20, h: 3, rotation: 0 } }], valuesChecked: 2 };
const page = (words: { text: string; x: number; y: number; w: number; h: number }[]) => ({ size: SIZE, text: words.map((w) => w.text).join(' '), words });

describe('textLayerLeaks', () => {
  it.each([
    ['words clear of the burnt area', [page([{ text: 'Balance', x: 5, y: 50, w: 10, h: 2 }])], []],
    ['a word inside the burnt area', [page([{ text: 'hidden', x: 55, y: 10.5, w: 5, h: 2 }])], ['page 1 has 1 word of text inside a burnt box']],
    ['the same place on another page', [page([]), page([{ text: 'fine', x: 55, y: 10.5, w: 5, h: 2 }])], []],
  ])('%s', (_name, pages, expected) => {
    expect(textLayerLeaks(pages, claim)).toEqual(expected);
  });

  it('reports a file that cannot be read instead of passing it, and passes on the count of values the burn checked', async () => {
    const failing = await verifyTextLayer(new Blob(['not a pdf']), claim, async () => {
      throw new Error('bad xref');
    });
    expect(failing).toEqual({ kind: 'unreadable', problem: "The file's text could not be read (bad xref)." });
    expect(await verifyTextLayer(new Blob([]), claim, async () => [page([])])).toEqual({ kind: 'clean', valuesChecked: 2 });
  });
});

describe('readTextLayerClaim', () => {
  const check = { result: 'passed', words_written: 3, burnt_areas: [{ page: 1, x: 1, y: 2, w: 3, h: 4, rotation: 0 }], burnt_values_checked: 5 };
  const metrics = (extra: Record<string, unknown>) => ({ redaction_metrics: { total_redactions_applied: 1, ...extra } });

  it('reads a searchable certificate and finds none in an image-only one', () => {
    expect(readTextLayerClaim(metrics({ text_layer_added: true, text_layer_check: check }))).toEqual({
      boxes: [{ page: 1, bbox: { x: 1, y: 2, w: 3, h: 4, rotation: 0 } }],
      valuesChecked: 5,
    });
    expect(readTextLayerClaim(metrics({}))).toBeNull();
  });

  it.each([
    ['no check', { text_layer_added: true }],
    ['areas that are not a list', { text_layer_added: true, text_layer_check: { ...check, burnt_areas: {} } }],
    ['an area without its size', { text_layer_added: true, text_layer_check: { ...check, burnt_areas: [{ page: 1, x: 1, y: 2 }] } }],
    ['added not true', { text_layer_added: 'yes', text_layer_check: check }],
  ])('calls a record with %s malformed', (_name, extra) => {
    expect(typeof readTextLayerClaim(metrics(extra))).toBe('string');
  });
});
