import { describe, expect, it } from 'vitest';
import { concealedForms } from './searchableResult';
import { burntValueForms } from './textLayerCheck';
import { type TextLayerClaim, readTextLayerClaim, textLayerLeaks, verifyTextLayer } from './verifyTextLayer';

const SALT = 'ab'.repeat(16);
const SIZE = { width: 612, height: 792 };

async function claim(): Promise<TextLayerClaim> {
  return {
    boxes: [{ page: 1, bbox: { x: 50, y: 10, w: 20, h: 3, rotation: 0 } }],
    salt: SALT,
    forms: await concealedForms(SALT, burntValueForms(['4111 1111 1111 1111', 'jane@example.org'])),
  };
}

const page = (text: string, words = [{ text, x: 5, y: 50, w: 20, h: 2 }]) => ({ size: SIZE, text, words });

describe('textLayerLeaks', () => {
  it.each([
    ['a clean page and figure', [page('Closing balance 2,481.97')], ['Closing balance 2,481.97'], []],
    ['a value in the page text, spaced otherwise', [page('Card 4111-1111 1111.1111')], [], ['page 1 holds a burnt value in its text']],
    ['a value in another case', [page('mail JANE@EXAMPLE.ORG')], [], ['page 1 holds a burnt value in its text']],
    ['a value in a figure\'s alternative text only', [page('nothing')], ['x', 'ref 4111111111111111'], ['the alternative text of figure 2 holds a burnt value']],
    ['a word inside a burnt area', [page('ok', [{ text: 'hidden', x: 55, y: 10.5, w: 5, h: 2 }])], [], ['page 1 has 1 word of text inside a burnt box']],
    ['part of a value only', [page('card ending 1111, mail jane@')], [], []],
  ])('%s', async (_name, pages, altTexts, expected) => {
    expect(textLayerLeaks({ pages, altTexts }, await claim())).toEqual(expected);
  });

  it('reports a file that cannot be read instead of passing it', async () => {
    const verdict = await verifyTextLayer(new Blob(['not a pdf']), await claim(), async () => {
      throw new Error('bad xref');
    });
    expect(verdict).toEqual({ kind: 'unreadable', problem: "The file's text could not be read (bad xref)." });
  });
});

describe('readTextLayerClaim', () => {
  const check = { result: 'passed', words_written: 3, burnt_areas: [{ page: 1, x: 1, y: 2, w: 3, h: 4, rotation: 0 }], value_salt: SALT, burnt_value_forms: [{ form: 'digits', length: 16, digest: 'ff' }] };
  const metrics = (extra: Record<string, unknown>) => ({ redaction_metrics: { total_redactions_applied: 1, ...extra } });

  it('reads a searchable certificate and finds none in an image-only one', () => {
    expect(readTextLayerClaim(metrics({ text_layer_added: true, text_layer_check: check }))).toEqual({
      boxes: [{ page: 1, bbox: { x: 1, y: 2, w: 3, h: 4, rotation: 0 } }],
      salt: SALT,
      forms: [{ form: 'digits', length: 16, digest: 'ff' }],
    });
    expect(readTextLayerClaim(metrics({}))).toBeNull();
  });

  it.each([
    ['no check', { text_layer_added: true }],
    ['a salt that is not hexadecimal', { text_layer_added: true, text_layer_check: { ...check, value_salt: 'xyz' } }],
    ['an area without its size', { text_layer_added: true, text_layer_check: { ...check, burnt_areas: [{ page: 1, x: 1, y: 2 }] } }],
    ['a form of another kind', { text_layer_added: true, text_layer_check: { ...check, burnt_value_forms: [{ form: 'words', length: 3, digest: 'ff' }] } }],
    ['added not true', { text_layer_added: 'yes', text_layer_check: check }],
  ])('calls a record with %s malformed', (_name, extra) => {
    expect(typeof readTextLayerClaim(metrics(extra))).toBe('string');
  });
});
