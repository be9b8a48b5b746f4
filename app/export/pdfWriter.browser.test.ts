import { PDFDocument, PDFHexString, PDFName, PDFString, PDFDict } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import type { LoadedPdf, PageModel } from '../model/studioState';
import type { Raster } from '../model/raster';
import type { RedactionBox } from '../model/redactionBox';
import { burnBoxesIntoRaster } from './burnRenderer';
import { writeSanitizedPdf } from './pdfWriter';
import { base64ToBytes, pixelsOfPng, runTool } from './testing/browserCommands';
import { makeBlankPdf, makeSourcePdf, openWithPdfjs } from './testing/pdfjsSource';
import { busyPattern, paintedCanvas, readPixels, type Rgba } from './testing/rasterFixtures';

function redaction(page: number, bbox: RedactionBox['bbox'], extra: Partial<RedactionBox> = {}): RedactionBox {
  return {
    id: `b${page}-${bbox.x}`,
    refCode: 'X',
    category: 'custom',
    type: 'custom',
    label: 'Box',
    valuePreview: '',
    bbox,
    active: true,
    page,
    style: 'blackout',
    ...extra,
  };
}

/** The same page rendered and burnt again, in RGBA, with the grey channel spread as the writer packs it. */
async function expectedPage(source: LoadedPdf, page: number, boxes: RedactionBox[]): Promise<Uint8ClampedArray> {
  const raster = await source.pages[page - 1].renderPage(2);
  burnBoxesIntoRaster(raster, boxes.filter((b) => b.page === page && b.active));
  return readPixels(raster);
}

/** Channel-by-channel comparison of RGBA against the RGBA of a decoded image, ignoring alpha. */
function countDifferences(expected: Uint8ClampedArray, actual: Uint8ClampedArray): number {
  let differences = 0;
  for (let i = 0; i < expected.length; i += 4) {
    if (expected[i] !== actual[i] || expected[i + 1] !== actual[i + 1] || expected[i + 2] !== actual[i + 2]) differences++;
  }
  return differences;
}

describe('writeSanitizedPdf on a generated source', async () => {
  const sourceBytes = await makeSourcePdf();
  const source = await openWithPdfjs(sourceBytes);
  const boxes = [
    redaction(1, { x: 10, y: 8, w: 60, h: 5 }),
    redaction(1, { x: 10, y: 14, w: 50, h: 5 }, { style: 'mosaic' }),
    redaction(2, { x: 5, y: 5, w: 90, h: 90 }, { active: false }),
    redaction(2, { x: 5, y: 60, w: 40, h: 10 }),
    redaction(5, { x: 0, y: 0, w: 100, h: 100 }),
  ];
  const calls: [number, number][] = [];
  const output = await writeSanitizedPdf(source, boxes, (page, count) => calls.push([page, count]));

  it('types the output as a PDF and reports each page before it', () => {
    expect(output.type).toBe('application/pdf');
    expect(calls).toEqual([[1, 2], [2, 2]]);
  });

  it('gives the same bytes for the same input', async () => {
    const again = await writeSanitizedPdf(source, boxes);
    expect(new Uint8Array(await again.arrayBuffer())).toEqual(new Uint8Array(await output.arrayBuffer()));
  });

  it('leaves no text and no fonts', async () => {
    const text = await runTool('pdftotext', ['{in}', '-'], output, 'out.pdf');
    expect(text.code).toBe(0);
    expect(text.stdout.trim()).toBe('');
    const fonts = await runTool('pdffonts', ['{in}'], output, 'out.pdf');
    expect(fonts.stdout.trim().split('\n')).toHaveLength(2); // the two header lines only
  });

  it('holds one image per page at scale 2, grey where the page is grey', async () => {
    const list = await runTool('pdfimages', ['-list', '{in}'], output, 'out.pdf');
    const rows = list.stdout.trim().split('\n').slice(2).map((line) => line.trim().split(/\s+/));
    // page num type width height color comp bpc enc
    expect(rows.map((r) => [r[0], r[2], r[3], r[4], r[5], r[6], r[7], r[8]])).toEqual([
      ['1', 'image', '1224', '1584', 'rgb', '3', '8', 'image'],
      ['2', 'image', '1584', '1224', 'gray', '1', '8', 'image'],
    ]);
  });

  it('writes upright pages of the displayed size', async () => {
    const info = await runTool('pdfinfo', ['-f', '1', '-l', '2', '{in}'], output, 'out.pdf');
    expect(info.stdout).toMatch(/Pages:\s+2\n/);
    expect(info.stdout).toMatch(/Page\s+1 size:\s+612 x 792 pts/);
    expect(info.stdout).toMatch(/Page\s+2 size:\s+792 x 612 pts/);
    expect(info.stdout).toMatch(/Page\s+2 rot:\s+0\n/);
  });

  it('writes exactly the eight fixed information entries and nothing else of the source', async () => {
    const json = await runTool('qpdf', ['--json=2', '--json-key=qpdf', '{in}'], output, 'out.pdf');
    const objects = JSON.parse(json.stdout).qpdf[1] as Record<string, { value?: Record<string, unknown>; stream?: { dict: Record<string, unknown> } }>;
    const trailer = objects.trailer.value!;
    // The trailer is the cross-reference stream's dictionary: no document ID, no encryption.
    expect(Object.keys(trailer).sort()).toEqual(['/Filter', '/Index', '/Info', '/Length', '/Root', '/Size', '/Type', '/W']);
    expect(objects[`obj:${trailer['/Info']}`].value).toEqual({
      '/Author': 'u:',
      '/CreationDate': 'u:D:19700101000000Z',
      '/Creator': 'u:Murkel Studio',
      '/Keywords': 'u:',
      '/ModDate': 'u:D:19700101000000Z',
      '/Producer': 'u:Murkel Studio Engine v1.0 (100% Cryptographically Sanitized On-Device)',
      '/Subject': 'u:',
      '/Title': 'u:',
    });
    expect(Object.keys(objects[`obj:${trailer['/Root']}`].value!).sort()).toEqual(['/Pages', '/Type']);
    const pages = Object.values(objects).filter((o) => o.value?.['/Type'] === '/Page');
    expect(pages).toHaveLength(2);
    for (const page of pages) {
      expect(Object.keys(page.value!).sort()).toEqual(['/Contents', '/MediaBox', '/Parent', '/Resources', '/Type']);
      expect(page.value!['/Resources']).toEqual({ '/XObject': { '/Im1': expect.any(String) } });
    }
    const dump = JSON.stringify(objects);
    for (const leak of ['Jane', 'Secret', 'Leaky', 'Quarterly', 'example.invalid', '/Annots', '/Metadata', '/Outlines', '/Font']) {
      expect(dump).not.toContain(leak);
    }
    // The serialised forms themselves: empty texts as <FEFF>, the dates as literal strings.
    const parsed = await PDFDocument.load(await output.arrayBuffer(), { updateMetadata: false });
    const infoDict = parsed.context.lookup(parsed.context.trailerInfo.Info, PDFDict);
    for (const key of ['Title', 'Author', 'Subject', 'Keywords']) {
      const value = infoDict.get(PDFName.of(key));
      expect(value).toBeInstanceOf(PDFHexString);
      expect(value!.toString()).toBe('<FEFF>');
    }
    for (const key of ['CreationDate', 'ModDate']) {
      expect(infoDict.get(PDFName.of(key))).toBeInstanceOf(PDFString);
      expect(infoDict.get(PDFName.of(key))!.toString()).toBe('(D:19700101000000Z)');
    }
  });

  it('burns each box on its own page only', async () => {
    const images = await runTool('pdfimages', ['-png', '{in}', '{out}/img'], output, 'out.pdf');
    const [first, second] = await Promise.all(Object.values(images.files).map(pixelsOfPng));
    // The page-2 box, x 5-45 % and y 60-70 % of the 1584 × 1224 image: x 79..712, y 734..855.
    const blackIn = (page: typeof first) => {
      let black = 0;
      for (let y = 734; y < 856; y++) for (let x = 79; x < 713; x++) if (page.data[(y * page.width + x) * 4] === 0) black++;
      return black;
    };
    expect(blackIn(second)).toBe(634 * 122);
    expect(blackIn(first)).toBe(0);
  });

  it('stores and renders the burnt rasters losslessly', async () => {
    const images = await runTool('pdfimages', ['-png', '{in}', '{out}/img'], output, 'out.pdf');
    const names = Object.keys(images.files);
    expect(names).toEqual(['img-000.png', 'img-001.png']);
    for (const [index, name] of names.entries()) {
      const expected = await expectedPage(source, index + 1, boxes);
      const actual = await pixelsOfPng(images.files[name]);
      expect(actual.data.length / (actual.width * actual.height)).toBe(4);
      expect(countDifferences(expected, actual.data), name).toBe(0);
    }
    // Rendered at 144 dpi by another engine, the image lands pixel for pixel on the device grid.
    const rendered = await runTool('mutool', ['draw', '-q', '-r', '144', '-o', '{out}/page%d.png', '{in}'], output, 'out.pdf');
    for (const [index, name] of Object.keys(rendered.files).entries()) {
      const page = await pixelsOfPng(rendered.files[name]);
      expect([page.width, page.height]).toEqual(index === 0 ? [1224, 1584] : [1584, 1224]);
      expect(countDifferences(await expectedPage(source, index + 1, boxes), page.data), name).toBe(0);
    }
  });
});

describe('writeSanitizedPdf page sizes and failures', () => {
  it('caps a 3000 × 3000 point page at 4000 × 4000 pixels', async () => {
    const output = await writeSanitizedPdf(await openWithPdfjs(await makeBlankPdf(3000, 3000)), []);
    const list = await runTool('pdfimages', ['-list', '{in}'], output, 'out.pdf');
    expect(list.stdout.split('\n')[2].trim().split(/\s+/).slice(3, 5)).toEqual(['4000', '4000']);
    const info = await runTool('pdfinfo', ['{in}'], output, 'out.pdf');
    expect(info.stdout).toMatch(/Page size:\s+3000 x 3000 pts/);
  });

  /** A source whose pages are painted canvases; it records every raster it hands out. */
  function paintedSource(rasters: Raster[], paint = busyPattern, numPages = 2, pageCount = numPages): LoadedPdf {
    const pages: PageModel[] = Array.from({ length: pageCount }, (_, i) => ({
      pageNumber: i + 1,
      width: 30,
      height: 20,
      detectedBoxes: [],
      textItems: [],
      renderPage: async () => {
        // The next page is drawn while one is burnt: never more than one earlier raster is still held.
        expect(rasters.filter((r) => r.width !== 0).length).toBeLessThanOrEqual(1);
        const raster = paintedCanvas(60, 40, paint);
        rasters.push(raster);
        return raster;
      },
    }));
    return { numPages, pages, engine: 'test', close: () => undefined };
  }

  it('holds two page rasters at most and releases every one', async () => {
    const rasters: Raster[] = [];
    await writeSanitizedPdf(paintedSource(rasters, busyPattern, 3), []);
    expect(rasters.map((r) => [r.width, r.height])).toEqual([[0, 0], [0, 0], [0, 0]]);
  });

  it('gives back the page drawn ahead when the progress callback stops the burn', async () => {
    const rasters: Raster[] = [];
    const stop = new DOMException('The burn was cancelled', 'AbortError');
    const written = writeSanitizedPdf(paintedSource(rasters, busyPattern, 3), [], (page) => {
      if (page === 2) throw stop;
    });
    await expect(written).rejects.toBe(stop);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(rasters.length).toBeGreaterThan(1);
    expect(rasters.map((r) => r.width)).toEqual(rasters.map(() => 0));
  });

  it('keeps transparency as a soft mask, losslessly', async () => {
    const translucent = (x: number, y: number): Rgba => [busyPattern(x, y)[0], busyPattern(x, y)[1], busyPattern(x, y)[2], (x * 11) % 256];
    // What the canvas keeps of those pixels (it stores them premultiplied) is what must come out.
    const expected = readPixels(paintedCanvas(60, 40, translucent));
    const output = await writeSanitizedPdf(paintedSource([], translucent, 1), []);
    const list = await runTool('pdfimages', ['-list', '{in}'], output, 'out.pdf');
    expect(list.stdout.split('\n').slice(2, 4).map((l) => l.trim().split(/\s+/)[2])).toEqual(['image', 'smask']);
    const images = await runTool('pdfimages', ['-png', '{in}', '{out}/img'], output, 'out.pdf');
    const [colour, mask] = await Promise.all(Object.values(images.files).map(pixelsOfPng));
    for (let y = 0; y < 40; y++) {
      for (let x = 0; x < 60; x++) {
        const i = (y * 60 + x) * 4;
        expect([colour.data[i], colour.data[i + 1], colour.data[i + 2], mask.data[i]]).toEqual([...expected.subarray(i, i + 4)]);
      }
    }
  });

  it('fails on a missing page and passes a render failure through', async () => {
    await expect(writeSanitizedPdf(paintedSource([], busyPattern, 2, 1), [])).rejects.toThrow('Missing page 2');
    const broken: LoadedPdf = {
      ...paintedSource([]),
      pages: [{ ...paintedSource([]).pages[0], renderPage: () => Promise.reject(new Error('render broke')) }],
    };
    await expect(writeSanitizedPdf(broken, [])).rejects.toThrow('render broke');
  });
});
