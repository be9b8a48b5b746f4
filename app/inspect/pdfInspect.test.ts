import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';
import { beforeAll, describe, expect, it } from 'vitest';
import { type HiddenReport, countsOf, findingOf } from '../model/hiddenData';
import { inspectPdfBytes } from './pdfInspect';
import { countEarlierRevisions } from './pdfRevisions';
import { BROKEN_XMP_PACKET, EARLIER_REVISIONS, FIXTURE_AUTHOR, FIXTURE_LINK, makeHiddenPdf, qpdfAccepts } from './testing/hiddenFixtures';

let fixture: Uint8Array;
let report: HiddenReport;

// qpdf and the fixture's own build take seconds on a busy machine.
const TOOL_TIMEOUT = 60_000;

beforeAll(async () => {
  fixture = await makeHiddenPdf();
  report = await inspectPdfBytes(fixture);
}, TOOL_TIMEOUT);

const values = (category: Parameters<typeof findingOf>[1]) => findingOf(report, category)!.details.map((d) => `${d.label}=${d.value ?? ''}`);

describe('inspectPdfBytes on a PDF carrying every category', { timeout: TOOL_TIMEOUT }, () => {
  it('is a valid file that the real tools read', () => {
    expect(qpdfAccepts(fixture)).toBe(true);
  });

  it('counts each category', () => {
    expect(countsOf(report)).toEqual({
      info: 4,
      xmp: 1,
      revisions: EARLIER_REVISIONS,
      attachments: 1,
      javascript: 1,
      links: 1,
      formFields: 3,
      annotations: 1,
      bookmarks: 2,
      layers: 2,
      invisibleText: 3,
      textUnderImages: 1,
    });
    expect(report.unreadable).toEqual([]);
  });

  it('names the safe values: author, creator tool, dates, files, addresses, fields, hidden layers', () => {
    expect(values('info')).toEqual(['Title=Board minutes', `Author=${FIXTURE_AUTHOR}`, 'Creator tool=Fixture Writer 2.1', 'Created=2024-03-01 09:30:00']);
    expect(values('xmp')).toEqual([`Author=${FIXTURE_AUTHOR}`, 'Creator tool=Fixture Writer 2.1', 'Created=2024-03-01T09:30:00Z']);
    expect(values('attachments')).toEqual(['salaries.csv=19 bytes']);
    expect(values('links')).toEqual([`page 1=${FIXTURE_LINK}`]);
    expect(values('formFields')).toEqual(['applicant.name=filled', 'applicant.phone=empty', 'agree=filled', 'Summary=2 filled, 1 empty']);
    expect(values('layers')).toEqual(['Draft notes=hidden', 'Main=shown']);
    expect(values('invisibleText')).toEqual(['Invisible render mode=1 text run', 'White on white=1 text run', 'Outside the page=1 text run']);
  });
});

describe('text on a coloured band', () => {
  it('white headings on a dark table band are seen, white text on the bare page is not', async () => {
    const pdf = await PDFDocument.create();
    const font = await pdf.embedFont(StandardFonts.HelveticaBold);
    const page = pdf.addPage([612, 792]);
    page.drawRectangle({ x: 40, y: 690, width: 530, height: 30, color: rgb(0.08, 0.12, 0.35) });
    for (const [x, text] of [[50, 'Date'], [200, 'Description'], [450, 'Amount']] as const) {
      page.drawText(text, { x, y: 700, size: 12, font, color: rgb(1, 1, 1) });
    }
    page.drawText('hidden note', { x: 50, y: 400, size: 12, font, color: rgb(1, 1, 1) });
    const read = await inspectPdfBytes(await pdf.save());
    expect(findingOf(read, 'invisibleText')!.details.map((d) => `${d.label}=${d.value ?? ''}`)).toEqual(['White on white=1 text run']);
  });
});

describe('malformed structures are listed as unreadable and the rest is still read', { timeout: TOOL_TIMEOUT }, () => {
  it.each([
    ['a broken XMP packet', { xmp: BROKEN_XMP_PACKET }, 'xmp', /XMP packet ends inside <xmp:CreateDate>/],
    ['a revision chain whose /Prev loops', { loopRevisions: true }, 'revisions', /loops back on itself/],
  ] as const)('%s', async (_, options, category, reason) => {
    const broken = await inspectPdfBytes(await makeHiddenPdf(options));
    expect(broken.unreadable).toEqual([{ category, reason: expect.stringMatching(reason) }]);
    const others = countsOf(broken);
    expect(others.attachments).toBe(1);
    expect(others.formFields).toBe(3);
    expect(others.info).toBe(4);
  });

  it('a file that is no PDF at all gives a report, not a failure', async () => {
    const garbage = await inspectPdfBytes(new TextEncoder().encode('%PDF-1.7\nthis is not a pdf\n%%EOF\n'));
    expect(garbage.findings.every((f) => f.count === 0)).toBe(true);
    expect(garbage.unreadable.map((u) => u.category)).toContain('revisions');
  });
});

describe('an encrypted PDF that opens without a password', { timeout: TOOL_TIMEOUT }, () => {
  it('counts its entries but shows no enciphered text', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'murkel-enc-'));
    writeFileSync(join(dir, 'in.pdf'), fixture);
    execFileSync('qpdf', ['--encrypt', '', 'owner', '256', '--', join(dir, 'in.pdf'), join(dir, 'out.pdf')]);
    const encrypted = await inspectPdfBytes(new Uint8Array(readFileSync(join(dir, 'out.pdf'))));
    const info = findingOf(encrypted, 'info')!.details;
    expect(info.map((d) => d.label).sort()).toEqual(['Author', 'Created', 'Creator tool', 'Title']);
    expect(info.every((d) => d.value === '(encrypted)')).toBe(true);
    expect(countsOf(encrypted)).toMatchObject({ attachments: 1, formFields: 3, layers: 2 });
  });
});

describe('countEarlierRevisions', { timeout: TOOL_TIMEOUT }, () => {
  it('counts a linearized file written once as no earlier revision', () => {
    const dir = mkdtempSync(join(tmpdir(), 'murkel-lin-'));
    writeFileSync(join(dir, 'in.pdf'), fixture);
    execFileSync('qpdf', ['--linearize', join(dir, 'in.pdf'), join(dir, 'out.pdf')]);
    expect(countEarlierRevisions(new Uint8Array(readFileSync(join(dir, 'out.pdf'))))).toBe(0);
  });

  it('fails on a cross-reference offset that points at nothing', () => {
    const text = new TextDecoder('latin1').decode(fixture);
    const last = text.lastIndexOf('startxref');
    const broken = new TextEncoder().encode(`${text.slice(0, last)}startxref\n12\n%%EOF\n`);
    expect(() => countEarlierRevisions(broken)).toThrow('No cross-reference section at 12');
  });
});
