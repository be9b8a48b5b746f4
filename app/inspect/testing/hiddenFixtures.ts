/**
 * Makes files that carry every kind of hidden data the inspector lists, and broken variants of
 * them: pdf-lib builds the PDF, incremental updates are appended by hand and checked with qpdf,
 * exiftool writes the photo's metadata. Runs in Node (unit and end-to-end tests).
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFArray, PDFDocument, PDFHexString, PDFName, PDFString, StandardFonts } from 'pdf-lib';

export const FIXTURE_AUTHOR = 'Jane Example';
export const FIXTURE_LINK = 'https://tracker.example.invalid/open';
export const EARLIER_REVISIONS = 3;

export const XMP_PACKET = `<?xpacket begin="\u{feff}" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmp:CreatorTool="Fixture Writer 2.1">
<dc:creator><rdf:Seq><rdf:li>${FIXTURE_AUTHOR}</rdf:li></rdf:Seq></dc:creator>
<xmp:CreateDate>2024-03-01T09:30:00Z</xmp:CreateDate>
</rdf:Description></rdf:RDF></x:xmpmeta>
<?xpacket end="w"?>`;

/** Cut off inside an open element, as a packet damaged by a careless edit would be. */
export const BROKEN_XMP_PACKET = XMP_PACKET.slice(0, XMP_PACKET.indexOf('<xmp:CreateDate>') + 20);

/** Visible text, text in render mode 3, white text, text left of the page and text an image is drawn over. */
const pageContent = (font: string, image: string) => `BT /${font} 14 Tf 50 740 Td (Board minutes) Tj ET
q BT /${font} 12 Tf 3 Tr 50 700 Td (Hidden layer text) Tj ET Q
q BT /${font} 12 Tf 1 1 1 rg 50 660 Td (White on white) Tj ET Q
BT /${font} 12 Tf -400 620 Td (Left of the page) Tj ET
BT /${font} 12 Tf 60 520 Td (Covered by the logo) Tj ET
q 200 0 0 100 40 480 cm /${image} Do Q
`;

const ONE_PIXEL_PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC',
  'base64',
);

export interface PdfFixtureOptions {
  readonly xmp?: string;
  /** Make the first appended update point back to the last one. */
  readonly loopRevisions?: boolean;
}

/** A one-page PDF with every PDF category, saved once and updated three times. */
export async function makeHiddenPdf(options: PdfFixtureOptions = {}): Promise<Uint8Array> {
  const pdf = await PDFDocument.create({ updateMetadata: false });
  pdf.setTitle('Board minutes');
  pdf.setAuthor(FIXTURE_AUTHOR);
  pdf.setCreator('Fixture Writer 2.1');
  pdf.setCreationDate(new Date(Date.UTC(2024, 2, 1, 9, 30)));
  const page = pdf.addPage([612, 792]);
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  const image = await pdf.embedPng(ONE_PIXEL_PNG);
  const fontName = page.node.newFontDictionary('F1', font.ref).decodeText();
  const imageName = page.node.newXObject('Im1', image.ref).decodeText();
  const ctx = pdf.context;
  page.node.set(PDFName.of('Contents'), ctx.register(ctx.flateStream(pageContent(fontName, imageName))));

  const metadata = ctx.stream(options.xmp ?? XMP_PACKET, { Type: 'Metadata', Subtype: 'XML' });
  pdf.catalog.set(PDFName.of('Metadata'), ctx.register(metadata));
  await pdf.attach(new TextEncoder().encode('name,salary\nJane,1\n'), 'salaries.csv', { mimeType: 'text/csv' });
  pdf.addJavaScript('greeting', 'app.alert("hello");');

  const link = ctx.obj({ Type: 'Annot', Subtype: 'Link', Rect: [50, 100, 200, 120], A: { S: 'URI', URI: PDFString.of(FIXTURE_LINK) } });
  const note = ctx.obj({ Type: 'Annot', Subtype: 'Text', Rect: [300, 700, 320, 720], Contents: PDFHexString.fromText('Remove before sending') });
  page.node.addAnnot(ctx.register(link));
  page.node.addAnnot(ctx.register(note));

  const form = pdf.getForm();
  const name = form.createTextField('applicant.name');
  name.setText('Jane');
  name.addToPage(page, { x: 50, y: 300, width: 200, height: 20 });
  form.createTextField('applicant.phone').addToPage(page, { x: 50, y: 260, width: 200, height: 20 });
  const agree = form.createCheckBox('agree');
  agree.addToPage(page, { x: 50, y: 220, width: 12, height: 12 });
  agree.check();

  const outlines = ctx.nextRef();
  const first = ctx.nextRef();
  const second = ctx.nextRef();
  ctx.assign(first, ctx.obj({ Title: PDFHexString.fromText('Salaries'), Parent: outlines, Next: second, Dest: [page.ref, 'Fit'] }));
  ctx.assign(second, ctx.obj({ Title: PDFHexString.fromText('Appendix'), Parent: outlines, Prev: first, Dest: [page.ref, 'Fit'] }));
  ctx.assign(outlines, ctx.obj({ Type: 'Outlines', First: first, Last: second, Count: 2 }));
  pdf.catalog.set(PDFName.of('Outlines'), outlines);

  const draft = ctx.register(ctx.obj({ Type: 'OCG', Name: PDFHexString.fromText('Draft notes') }));
  const main = ctx.register(ctx.obj({ Type: 'OCG', Name: PDFHexString.fromText('Main') }));
  const off = PDFArray.withContext(ctx);
  off.push(draft);
  pdf.catalog.set(PDFName.of('OCProperties'), ctx.obj({ OCGs: [draft, main], D: { OFF: off } }));

  let bytes = await pdf.save({ useObjectStreams: false, updateFieldAppearances: true });
  const appended: Revision[] = [];
  for (let i = 1; i <= EARLIER_REVISIONS; i++) {
    const revision = appendRevision(bytes, i);
    appended.push(revision);
    bytes = revision.bytes;
  }
  if (options.loopRevisions) {
    // The first update's /Prev now names the last update's section: the chain never ends.
    const last = appended[appended.length - 1];
    bytes.set(new TextEncoder().encode(String(last.xrefOffset).padStart(10, '0')), appended[0].prevDigitsAt);
  }
  return bytes;
}

interface Revision {
  readonly bytes: Uint8Array;
  readonly xrefOffset: number;
  /** Where the ten digits of this update's /Prev lie. */
  readonly prevDigitsAt: number;
}

function latin1(bytes: Uint8Array): string {
  return Buffer.from(bytes).toString('latin1');
}

/** Appends an incremental update that adds one small object, as a program saving an edit would. */
function appendRevision(bytes: Uint8Array, n: number): Revision {
  const text = latin1(bytes);
  const trailers = [...text.matchAll(/trailer\s*<<([\s\S]*?)>>\s*startxref\s+(\d+)/g)];
  const last = trailers[trailers.length - 1];
  const size = Number(/\/Size (\d+)/.exec(last[1])![1]);
  const root = /\/Root (\d+ \d+ R)/.exec(last[1])![1];
  const info = /\/Info (\d+ \d+ R)/.exec(last[1])![1];
  const objectAt = bytes.length + 1;
  const object = `\n${size} 0 obj\n<< /Note (edit ${n}) >>\nendobj\n`;
  const xrefOffset = bytes.length + object.length;
  const head = `${object}xref\n0 1\n0000000000 65535 f \n${size} 1\n${String(objectAt).padStart(10, '0')} 00000 n \ntrailer\n<< /Size ${size + 1} /Root ${root} /Info ${info} /Prev `;
  const tail = `${String(Number(last[2])).padStart(10, '0')} >>\nstartxref\n${xrefOffset}\n%%EOF\n`;
  const out = new Uint8Array(bytes.length + head.length + tail.length);
  out.set(bytes);
  out.set(Buffer.from(head + tail, 'latin1'), bytes.length);
  return { bytes: out, xrefOffset, prevDigitsAt: bytes.length + head.length };
}

/** A minimal ICC profile (header, tag table, one "desc" tag) so the fixture needs no system profile. */
export function makeIccProfile(description: string): Uint8Array {
  const descSize = 12 + description.length + 1 + 67 + 12;
  const size = 128 + 4 + 12 + descSize;
  const out = Buffer.alloc(size);
  out.writeUInt32BE(size, 0);
  out.write('mntr', 12, 'latin1');
  out.write('RGB ', 16, 'latin1');
  out.write('XYZ ', 20, 'latin1');
  out.writeUInt32BE(0x02100000, 8);
  out.write('acsp', 36, 'latin1');
  out.writeUInt32BE(1, 128);
  out.write('desc', 132, 'latin1');
  out.writeUInt32BE(144, 136);
  out.writeUInt32BE(descSize, 140);
  out.write('desc', 144, 'latin1');
  out.writeUInt32BE(description.length + 1, 152);
  out.write(description, 156, 'latin1');
  return out;
}

export const ICC_DESCRIPTION = 'Fixture RGB Profile';

/** A JPEG with EXIF (camera, date, artist), GPS, maker notes, a thumbnail, XMP, IPTC and an ICC profile. */
export function makeHiddenJpeg(dir = mkdtempSync(join(tmpdir(), 'murkel-hidden-'))): Uint8Array {
  const photo = join(dir, 'hidden.jpg');
  const thumb = join(dir, 'thumb.jpg');
  const icc = join(dir, 'profile.icc');
  const maker = join(dir, 'maker.bin');
  execFileSync('convert', ['-size', '64x48', 'xc:#808080', '-quality', '90', photo]);
  execFileSync('convert', ['-size', '16x12', 'xc:#ff0000', thumb]);
  writeFileSync(icc, makeIccProfile(ICC_DESCRIPTION));
  writeFileSync(maker, 'FixtureCam maker data 0123456789');
  execFileSync('exiftool', [
    '-q', '-overwrite_original',
    '-Make=FixtureCam', '-Model=FC-1', '-DateTimeOriginal=2024:03:01 09:30:00', `-Artist=${FIXTURE_AUTHOR}`,
    '-GPSLatitude=51.5007', '-GPSLatitudeRef=N', '-GPSLongitude=0.1246', '-GPSLongitudeRef=W',
    `-XMP-dc:Creator=${FIXTURE_AUTHOR}`, '-XMP-xmp:CreatorTool=FixturePhoto 3',
    `-IPTC:By-line=${FIXTURE_AUTHOR}`, '-IPTC:City=London',
    `-ThumbnailImage<=${thumb}`, `-MakerNotes<=${maker}`, `-ICC_Profile<=${icc}`,
    photo,
  ]);
  return new Uint8Array(readFileSync(photo));
}

/** A HEIC photo with EXIF (camera, GPS) and XMP items, as a phone would save it. */
export function makeHiddenHeic(dir = mkdtempSync(join(tmpdir(), 'murkel-hidden-'))): Uint8Array {
  const photo = join(dir, 'hidden.heic');
  execFileSync('convert', ['-size', '64x48', 'xc:#808080', photo]);
  execFileSync('exiftool', [
    '-q', '-overwrite_original',
    '-Make=HeicCam', '-Model=H-1', '-GPSLatitude=48.85', '-GPSLatitudeRef=N', '-GPSLongitude=2.35', '-GPSLongitudeRef=E',
    `-XMP-dc:Creator=${FIXTURE_AUTHOR}`,
    photo,
  ]);
  return new Uint8Array(readFileSync(photo));
}

/** The JPEG with its first EXIF directory offset pointing far past the segment. */
export function withBadExifOffset(jpeg: Uint8Array): Uint8Array {
  const out = jpeg.slice();
  const at = Buffer.from(out).indexOf('Exif\0\0', 0, 'latin1');
  const tiff = at + 6;
  const little = out[tiff] === 0x49;
  new DataView(out.buffer, out.byteOffset).setUint32(tiff + 4, 0x7fff0000, little);
  return out;
}

/** qpdf's verdict on a file: whether it reads it without errors. */
export function qpdfAccepts(bytes: Uint8Array): boolean {
  const dir = mkdtempSync(join(tmpdir(), 'murkel-qpdf-'));
  const path = join(dir, 'check.pdf');
  writeFileSync(path, bytes);
  try {
    execFileSync('qpdf', ['--check', path], { stdio: 'pipe' });
    return true;
  } catch {
    return false;
  }
}
