import { describe, expect, it } from 'vitest';
import { type XObjectLookup, scanPageContent } from './contentScan';

const PAGE = [0, 0, 612, 792];
const bytes = (text: string) => new TextEncoder().encode(text);

const form = (content: string, matrix = [1, 0, 0, 1, 0, 0]): XObjectLookup => (name) =>
  name === 'Img' ? { kind: 'image' } : name === 'Fm' ? { kind: 'form', content: bytes(content), matrix: matrix as never, lookup: form('') } : null;

describe('scanPageContent', () => {
  it.each([
    ['plain black text', 'BT /F 12 Tf 50 700 Td (Hello) Tj ET', {}],
    ['render mode 3', 'BT 3 Tr 50 700 Td (x) Tj ET', { invisibleMode: 1 }],
    ['render mode 7 (clip only)', 'BT 7 Tr 50 700 Td [(x) 20 (y)] TJ ET', { invisibleMode: 1 }],
    ['white by gray, RGB and CMYK', 'BT 1 g 50 700 Td (a) Tj ET BT 1 1 1 rg 50 680 Td (b) Tj ET BT 0 0 0 0 k 50 660 Td (c) Tj ET', { whiteOnWhite: 3 }],
    ['a white stroke-only run is not white on white', 'BT 1 g 1 Tr 50 700 Td (a) Tj ET', {}],
    ['q/Q restores the colour and the mode', 'q 1 g 3 Tr Q BT 50 700 Td (a) Tj ET', {}],
    ['text state outlives ET', 'BT 3 Tr ET BT 50 700 Td (a) Tj ET', { invisibleMode: 1 }],
    ['left of the page', 'BT -400 700 Td (a) Tj ET', { outsidePage: 1 }],
    ['moved off the page by cm', '1 0 0 1 0 1000 cm BT 50 50 Td (a) Tj ET', { outsidePage: 1 }],
    ['next lines of a run', 'BT 14 TL 50 20 Td (a) Tj T* (b) Tj (c) \' ET', { outsidePage: 1 }],
    ['an image drawn over the text', 'BT 60 520 Td (a) Tj ET q 200 0 0 100 40 480 cm /Img Do Q', { underImages: 1 }],
    ['an image drawn before the text', 'q 200 0 0 100 40 480 cm /Img Do Q BT 60 520 Td (a) Tj ET', {}],
    ['an image elsewhere on the page', 'BT 60 100 Td (a) Tj ET q 200 0 0 100 40 480 cm /Img Do Q', {}],
    ['an inline image over the text', 'BT 60 520 Td (a) Tj ET q 200 0 0 100 40 480 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \u00ff EI Q', { underImages: 1 }],
    ['hidden text inside a form', 'q /Fm Do Q', { invisibleMode: 1 }, 'BT 3 Tr 10 10 Td (a) Tj ET'],
    ['a form placed off the page', 'q 1 0 0 1 900 0 cm /Fm Do Q', { outsidePage: 1 }, 'BT 10 10 Td (a) Tj ET'],
    ['white headings on a navy band', '0.1 0.1 0.4 rg 40 690 500 30 re f 1 g BT 50 700 Td (Heading) Tj ET', {}],
    ['white text on a white band', '1 g 40 690 500 30 re f BT 50 700 Td (a) Tj ET', { whiteOnWhite: 1 }],
    ['white text beside a dark band, not on it', '0 g 40 690 500 30 re f 1 g BT 50 100 Td (a) Tj ET', { whiteOnWhite: 1 }],
    ['white text on a band painted over in white', '0 g 40 690 500 30 re f 1 g 40 690 500 30 re f BT 50 700 Td (a) Tj ET', { whiteOnWhite: 1 }],
    ['white text on a dark path, not a rectangle', '0 g 40 690 m 540 690 l 540 720 l 40 720 l f 1 g BT 50 700 Td (a) Tj ET', {}],
    ['a stroked box is no ground', '0 g 40 690 500 30 re S 1 g BT 50 700 Td (a) Tj ET', { whiteOnWhite: 1 }],
    ['white text on an image drawn before it', 'q 200 0 0 100 40 480 cm /Img Do Q 1 g BT 60 520 Td (a) Tj ET', {}],
    ['white text on a band placed by cm', 'q 1 0 0 1 0 600 cm 0 g 40 90 500 30 re f Q 1 g BT 50 700 Td (a) Tj ET', {}],
    ['strings holding operator names and brackets', 'BT 50 700 Td (3 Tr \\) [Do]) Tj ET', {}],
    ["the studio's tagged layer, nested in an artifact", '/Artifact BMC /MurkelSearchText BMC BT 3 Tr 50 700 Tm [(a ) -20 (b)] TJ ET EMC EMC', { studioLayer: 1 }],
    ['invisible text after the tag is closed', '/MurkelSearchText BMC EMC BT 3 Tr 50 700 Td (a) Tj ET', { invisibleMode: 1 }],
    ['visible text inside the tag', '/MurkelSearchText BMC BT 50 700 Td (a) Tj ET EMC', {}],
    ['the tag inside a form is not the layer', '/MurkelSearchText BMC q /Fm Do Q EMC', { invisibleMode: 1 }, 'BT 3 Tr 10 10 Td (a) Tj ET'],
    ['another tag with properties', '/Span <</ActualText (x)>> BDC BT 3 Tr 50 700 Td (a) Tj ET EMC', { invisibleMode: 1 }],
  ])('%s', (_, content, expected, formContent = '') => {
    const counts = scanPageContent(bytes(content), form(formContent), PAGE);
    expect(counts).toEqual({ invisibleMode: 0, whiteOnWhite: 0, outsidePage: 0, underImages: 0, ...expected });
  });

  it('a form that draws itself stops at a fixed depth', () => {
    const self: XObjectLookup = () => ({ kind: 'form', content: bytes('BT 3 Tr 1 1 Td (a) Tj ET /Fm Do'), matrix: [1, 0, 0, 1, 0, 0], lookup: self });
    expect(scanPageContent(bytes('/Fm Do'), self, PAGE).invisibleMode).toBe(4);
  });
});
