/**
 * Documents as users' producers write them (scripts/make-detect-fixtures.sh): every planted value is
 * found, and its box covers the value's word boxes as `pdftotext -bbox-layout` reports them, reaching
 * no more than a character (plus the margin) beyond them.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BoxType } from '../model/redactionBox';
import { runTool } from '../export/testing/browserCommands';
import { openFallbackPdf } from '../intake/fallbackPdf';
import type { LoadedPdf } from '../model/studioState';
import { type ReferencePage, parseBboxLayout } from './testing/referenceWords';
import { coverage, locateValue, toPoints } from './testing/plantedValues';
import { TEXT_OPS } from './glyphGeometry';

interface Planted {
  readonly value: string;
  readonly type: BoxType;
  /**
   * Text pdftotext does not keep as words in reading order (set at an angle, or letter-spaced so wide
   * that its words fall into separate flows): only the finding is checked.
   */
  readonly unplaced?: boolean;
}

const p = (value: string, type: BoxType, unplaced = false): Planted => ({ value, type, unplaced });

const LETTER: readonly Planted[] = [
  p('4111 1111 1111 1111', 'credit_card'),
  p('jane.okafor@example.com', 'email'),
  p('020 7946 0958', 'phone'),
  p('(512) 555-0147', 'phone'),
  p('512.555.0199', 'phone'),
  p('+49 30 901820', 'phone'),
  p('40-47-84', 'bank_account'),
  p('31926819', 'bank_account'),
  p('111000025', 'bank_account'),
  p('NL91ABNA0417164300', 'bank_account'),
  p('GB33 BUKB 2020 1555 5555 55', 'bank_account'),
  p('AB 12 34 56 C', 'nino'),
  p('078-05-1120', 'ssn'),
  p('VISA ENDING 1881', 'credit_card'),
  p('20-45-77', 'bank_account'),
  p('55779911', 'bank_account'),
  p('30.96.26', 'bank_account'),
  p('GB29 NWBK 6016 1331 9268 19', 'bank_account'),
  p('+44 20 7946 0321', 'phone'),
];

const FIXTURES: Readonly<Record<string, readonly Planted[]>> = {
  'office-odt.pdf': LETTER,
  'office-docx.pdf': LETTER,
  'browser.pdf': LETTER,
  'pdftex.pdf': [
    p('5555 5555 5555 4444', 'credit_card'),
    p('r.fitzwilliam@example.org', 'email'),
    p('07700 900123', 'phone'),
    p('12-34-56', 'bank_account'),
    p('87654321', 'bank_account'),
    p('AB 12 34 56 C', 'nino'),
    p('DE89 3704 0044 0532 0130 00', 'bank_account'),
    p('+44 20 7946 0321', 'phone', true),
  ],
  'luatex.pdf': [
    p('(512) 555-0147', 'phone'),
    p('020 7946 0958', 'phone'),
    p('123-45-6789', 'ssn'),
    p('378282246310005', 'credit_card'),
    p('GB29NWBK60161331926819', 'bank_account'),
    p('30-96-26', 'bank_account'),
    p('payroll@northgate.example.co.uk', 'email'),
    p('+49 30 901820', 'phone'),
  ],
  'groff.pdf': [
    p('07700 900 123', 'phone'),
    p('020 7946 0958', 'phone'),
    p('JG 10 37 22 B', 'nino'),
    p('219-09-9999', 'ssn'),
    p('20-45-77', 'bank_account'),
    p('55779911', 'bank_account'),
    p('021000021', 'bank_account'),
    p('000123456789', 'bank_account'),
    p('(212) 555-0188', 'phone'),
    p('h.lindqvist@example.net', 'email'),
  ],
  'form.pdf': [
    p('GB29 NWBK 6016 1331 9268 19', 'bank_account'),
    p('+44 20 7946 0321', 'phone'),
    p('31926819', 'bank_account'),
    p('07700 900456', 'phone'),
    p('4111 1111 1111 1111', 'credit_card'),
  ],
};

// Producers the first fixtures do not use, with values set the ways they set them: labels at the head
// of a column or beside the cell, letter spacing, a group per cell, wraps at a line end, masked cards.
const LAYOUTS: Readonly<Record<string, readonly Planted[]>> = {
  'reportlab.pdf': [
    p('943 476 5919', 'nhs_number'),
    p('401 023 2137', 'nhs_number'),
    p('450 557 7104', 'nhs_number'),
    p('JG 10 37 22 B', 'nino'),
    p('AB 12 34 56 C', 'nino'),
    p('CE 45 67 89 D', 'nino'),
    p('20-45-77', 'bank_account'),
    p('40-47-84', 'bank_account'),
    p('30-96-26', 'bank_account'),
    p('55779911', 'bank_account'),
    p('31926819', 'bank_account'),
    p('87654321', 'bank_account'),
    p('54252334', 'bank_account'),
    p('GB82 WEST 1234 5698 7654 32', 'bank_account'),
    p('4000056655665556', 'credit_card'),
    p('XXXXXXXXXXXX1234', 'credit_card'),
    p('Visa ending in 4242', 'credit_card'),
  ],
  'cairo.pdf': [
    p('(0161) 496 0000', 'phone'),
    p('+44 (0)7700 900000', 'phone'),
    p('accounts@north-river.example.org', 'email'),
    p('20-45-77', 'bank_account'),
    p('12345678', 'bank_account'),
    p('4111 1111 1111 1111', 'credit_card'),
    p('GB29 NWBK 6016 1331 9268 19', 'bank_account'),
    p('01632 960123', 'phone'),
    p('**** **** **** 5678', 'credit_card'),
  ],
  'weasyprint.pdf': [
    p('078-05-1120', 'ssn'),
    p('026009593', 'bank_account'),
    p('000123456789', 'bank_account'),
    p('536224781', 'ssn'),
    p('912-70-1234', 'itin'),
    p('011000015', 'bank_account'),
    p('122105155', 'bank_account'),
    p('4410022331', 'bank_account'),
    p('88001234', 'bank_account'),
    p('**** **** **** 4444', 'credit_card'),
    p('(212) 555-0188', 'phone'),
    p('107185703', 'passport'),
    p('MORGA753116SM9IJ', 'driving_licence'),
    p('485 777 3457', 'nhs_number'),
    p('payroll@acme-widgets.example.com', 'email'),
  ],
  'mupdf.pdf': [
    p('943 476 5919', 'nhs_number'),
    p('07700 900456', 'phone', true),
    p('kin.okafor@example.net', 'email'),
    p('5105 1051 0510 5100', 'credit_card', true),
    p('JG 10 37 22 B', 'nino'),
    p('925076473', 'passport'),
    p('40-47-84', 'bank_account'),
  ],
  'raw.pdf': [
    p('73810554', 'bank_account'),
    p('60-83-71', 'bank_account'),
    p('rhiannon.pryce@example.org', 'email'),
    p('5425 2334 3010 9903', 'credit_card'),
    p('20-45-77', 'bank_account'),
    p('55779911', 'bank_account'),
    p('GB33BUKB20201555555555', 'bank_account'),
    p('020 7946 0321', 'phone'),
    p('0161 496 0123', 'phone'),
    p('JG 10 37 22 B', 'nino'),
  ],
};

/** Text in the same documents that looks like a value and is none: no box may lie over it. */
const TRAPS: Readonly<Record<string, readonly string[]>> = {
  'reportlab.pdf': ['04512345', 'GB 123 4567 89', '912-93-1234', '3,250.00', '28/03/2024', 'INV-2024-000187', '0800 123 4567', '4401234567', '482 913 6620'],
  'cairo.pdf': ['DPS-2024-7781', '1,250.00', '12 Acacia Avenue is', '0808 157 0192'],
  'weasyprint.pdf': ['12-3456789', '1-800-555-1234', '021000021', 'CLM-88213', '$2,400.00', '03/15/2024', '2024-03.'],
  'raw.pdf': ['32.10', '150.00', '02 Dec'],
  'mupdf.pdf': ['Y02345', '4401 2345 6789 0123', '04/03/2024', '145.00', '0300 123 4567', '0800 123 4567', '12 Acacia Avenue.'],
};

async function fixtureBytes(name: string): Promise<Uint8Array> {
  const res = await fetch(new URL(`./fixtures/${name}`, import.meta.url));
  return new Uint8Array(await res.arrayBuffer());
}

interface Opened {
  readonly pdf: LoadedPdf;
  readonly reference: ReferencePage[];
}

/** The page boxes in points over the first place `value` is written, with the pieces it is written in. */
function boxesOver(name: string, value: string) {
  const { pdf, reference } = opened.get(name)!;
  const hits = reference.map((page, i) => ({ page, model: pdf.pages[i], pieces: locateValue(page, value) })).filter((h) => h.pieces);
  if (hits.length === 0) return undefined;
  const { page, model, pieces } = hits[0];
  return { pieces: pieces!, page, boxes: model.detectedBoxes.map((b) => ({ type: b.type, ...toPoints(b.bbox, page.width, page.height) })) };
}

const opened = new Map<string, Opened>();

beforeAll(async () => {
  for (const name of [...Object.keys(FIXTURES), ...Object.keys(LAYOUTS)]) {
    const bytes = await fixtureBytes(name);
    const { stdout } = await runTool('pdftotext', ['-bbox-layout', '{in}', '-'], bytes);
    const pdf = await openFallbackPdf(new File([bytes as Uint8Array<ArrayBuffer>], name), 'blackout');
    opened.set(name, { pdf, reference: parseBboxLayout(stdout) });
  }
}, 120_000);

afterAll(() => {
  for (const { pdf } of opened.values()) pdf.close();
});

const cases = Object.entries({ ...FIXTURES, ...LAYOUTS }).flatMap(([name, planted]) => planted.map((v) => [name, v.value, v] as const));

describe('values planted by real producers', () => {
  it('replays the operator codes the engine numbers them by', async () => {
    const { OPS } = await import('pdfjs-dist');
    for (const [name, code] of Object.entries(TEXT_OPS)) expect([name, OPS[name as keyof typeof OPS]]).toEqual([name, code]);
  });

  it.each(cases)('%s: %s is boxed, and no more than a character beyond it', (name, _value, planted) => {
    const { pdf } = opened.get(name)!;
    if (planted.unplaced) {
      // pdftotext parts such text into odd words; the finding itself is asked for instead.
      const previews = pdf.pages.flatMap((page) => page.detectedBoxes.filter((b) => b.type === planted.type).map((b) => b.valuePreview));
      // A phone's preview shows the number; a card's only its last four digits.
      const tail = planted.value.replace(/\D/g, '').slice(-4);
      const shown = (v: string) => v.replace(/\s/g, '').includes(planted.value.replace(/\s/g, '')) || (planted.type === 'credit_card' && v.endsWith(tail));
      expect(previews.some(shown), previews.join(', ')).toBe(true);
      return;
    }
    const over = boxesOver(name, planted.value);
    expect(over, 'the value is in the reference text').toBeDefined();
    const { page, pieces, boxes } = over!;
    const W = page.width;
    const H = page.height;
    for (const piece of pieces) {
      expect(coverage(piece, boxes), `covered: ${JSON.stringify(piece)}`).toBeGreaterThanOrEqual(0.98);
    }
    // The boxes over the value: across its middle height, not those of the lines above and below.
    const touching = boxes.filter((b) =>
      pieces.some((q) => b.left < q.right && q.left < b.right && b.top < (q.top + q.bottom) / 2 && (q.top + q.bottom) / 2 < b.bottom),
    );
    expect(touching.map((b) => b.type)).toContain(planted.type);
    // Per line of the value: its boxes reach at most one character, plus the margin, past its ends.
    const marginX = 0.002 * W + 0.5;
    const marginY = 0.002 * H + 0.5;
    for (const b of touching) {
      const line = pieces.filter((q) => b.top < q.bottom && q.top < b.bottom);
      const left = Math.min(...line.map((q) => q.left));
      const right = Math.max(...line.map((q) => q.right));
      const top = Math.min(...line.map((q) => q.top));
      const bottom = Math.max(...line.map((q) => q.bottom));
      const ch = Math.max(...line.map((q) => q.charWidth));
      const height = bottom - top;
      expect(b.left, 'left edge').toBeGreaterThanOrEqual(left - ch - marginX);
      expect(b.right, 'right edge').toBeLessThanOrEqual(right + ch + marginX);
      expect(b.top, 'top edge').toBeGreaterThanOrEqual(top - 0.5 * height - marginY);
      expect(b.bottom, 'bottom edge').toBeLessThanOrEqual(bottom + 0.5 * height + marginY);
    }
  });

  const traps = Object.entries(TRAPS).flatMap(([name, values]) => values.map((v) => [name, v] as const));
  it.each(traps)('%s: %s is no value and is not boxed', (name, value) => {
    const over = boxesOver(name, value);
    expect(over, 'the trap is in the reference text').toBeDefined();
    for (const piece of over!.pieces) expect(coverage(piece, over!.boxes), JSON.stringify(piece)).toBeLessThan(0.3);
  });
});
