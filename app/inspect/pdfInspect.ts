/**
 * What a PDF carries beyond its visible pages, read from its objects with pdf-lib without changing
 * anything. Each category is read on its own: one that fails is listed as unreadable and the rest stand.
 */
import { PDFDict, PDFDocument, PDFName, PDFObject, PDFRef } from 'pdf-lib';
import { scanPageContent, type Matrix, type XObjectLookup } from './contentScan';
import { type HiddenCategory, type HiddenReport, PDF_CATEGORIES, ReportBuilder, STUDIO_LAYER_LABEL, shortValue } from '../model/hiddenData';
import { MAX_NODES, PdfObjects, readablePdfDate } from './pdfObjects';
import { countEarlierRevisions } from './pdfRevisions';
import { addXmp } from './xmpPacket';

const INFO_LABELS: Record<string, string> = {
  Title: 'Title',
  Author: 'Author',
  Subject: 'Subject',
  Keywords: 'Keywords',
  Creator: 'Creator tool',
  Producer: 'Producer',
  CreationDate: 'Created',
  ModDate: 'Modified',
};

/** Actions that run something, reach outside the file or send data; moves inside the document are left out. */
const ACTIVE_ACTIONS = new Set(['JavaScript', 'Launch', 'SubmitForm', 'ImportData', 'ResetForm', 'GoToR', 'GoToE', 'Hide', 'Rendition', 'Sound', 'Movie', 'SetOCGState']);

/** The PDF's hidden data; a file pdf-lib cannot parse at all is listed as unreadable throughout. */
export async function inspectPdfBytes(bytes: Uint8Array): Promise<HiddenReport> {
  const report = new ReportBuilder('pdf');
  report.guard('revisions', () => report.add('revisions', countEarlierRevisions(bytes)));
  let doc: PDFDocument;
  try {
    doc = await PDFDocument.load(bytes, { ignoreEncryption: true, updateMetadata: false, throwOnInvalidObject: false });
  } catch (error) {
    const reason = `The PDF's objects could not be read: ${error instanceof Error ? error.message : String(error)}`;
    for (const category of PDF_CATEGORIES) if (category !== 'revisions') report.unreadable(category, reason);
    return report.build();
  }
  const o = new PdfObjects(doc.context, doc.isEncrypted);
  const catalog = doc.catalog as PDFDict;
  report.guard('info', () => readInfo(o, report));
  report.guard('xmp', () => {
    const metadata = o.get(catalog, 'Metadata');
    const xml = metadata && o.streamBytes(metadata);
    if (xml) addXmp(report, xml);
  });
  report.guard('attachments', () => readAttachments(o, catalog, report));
  report.guard('javascript', () => readDocumentActions(o, catalog, report));
  report.guard('formFields', () => readFormFields(o, catalog, report));
  report.guard('bookmarks', () => readBookmarks(o, catalog, report));
  report.guard('layers', () => readLayers(o, catalog, report));
  readPages(doc, o, report);
  return report.build();
}

function readInfo(o: PdfObjects, report: ReportBuilder): void {
  const info = o.dict(o.context.trailerInfo.Info);
  if (!info) return;
  for (const [key, value] of info.entries()) {
    const name = key.decodeText();
    const text = o.text(value)?.trim();
    if (!text) continue;
    const isDate = name === 'CreationDate' || name === 'ModDate';
    report.add('info', 1, { label: INFO_LABELS[name] ?? name, value: shortValue(isDate ? readablePdfDate(text) : text) });
  }
}

function readAttachments(o: PdfObjects, catalog: PDFDict, report: ReportBuilder): void {
  const tree = o.child(o.child(catalog, 'Names'), 'EmbeddedFiles');
  for (const { key, value } of o.nameTreeValues(tree)) addEmbeddedFile(o, o.dict(value), key, report);
}

function addEmbeddedFile(o: PdfObjects, entry: PDFDict | undefined, fallback: string, report: ReportBuilder): void {
  const name = o.text(o.get(entry, 'UF')) ?? o.text(o.get(entry, 'F')) ?? fallback;
  const file = o.child(o.child(entry, 'EF'), 'F');
  const size = o.number(o.child(file, 'Params'), 'Size') ?? o.number(file, 'Length');
  report.add('attachments', 1, { label: shortValue(name || 'Unnamed file', 60), value: size === undefined ? undefined : `${size} bytes` });
}

/** Counts one action and its /Next chain: active ones as scripts and actions, web addresses as links. */
function addAction(o: PdfObjects, action: PDFObject | undefined, where: string, report: ReportBuilder, seen = new Set<PDFDict>()): void {
  const dict = o.dict(action);
  if (!dict || seen.has(dict) || seen.size > 100) return;
  seen.add(dict);
  const type = o.name(dict, 'S');
  if (type === 'URI') {
    const uri = o.text(o.get(dict, 'URI')) ?? '';
    report.add('links', 1, { label: where, value: shortValue(uri) });
  } else if (type && ACTIVE_ACTIONS.has(type)) {
    const script = type === 'JavaScript' ? o.text(o.get(dict, 'JS')) ?? (o.streamBytes(o.get(dict, 'JS')) ? 'script stream' : '') : '';
    report.add('javascript', 1, { label: `${type} (${where})`, value: script ? shortValue(script, 60) : undefined });
  }
  const next = o.resolve(o.get(dict, 'Next'));
  for (const item of o.array(next)?.asArray() ?? (next ? [next] : [])) addAction(o, item, where, report, seen);
}

function addTriggers(o: PdfObjects, owner: PDFDict | undefined, where: string, report: ReportBuilder): void {
  const triggers = o.child(owner, 'AA');
  for (const [, action] of triggers?.entries() ?? []) addAction(o, action, where, report);
}

function readDocumentActions(o: PdfObjects, catalog: PDFDict, report: ReportBuilder): void {
  for (const { key, value } of o.nameTreeValues(o.child(o.child(catalog, 'Names'), 'JavaScript'))) {
    addAction(o, value, key ? `document script ${key}` : 'document script', report);
  }
  addAction(o, o.get(catalog, 'OpenAction'), 'on open', report);
  addTriggers(o, catalog, 'document', report);
}

/** Terminal fields, filled or empty; the values themselves are not shown. */
function readFormFields(o: PdfObjects, catalog: PDFDict, report: ReportBuilder): void {
  const form = o.child(catalog, 'AcroForm');
  const seen = new Set<PDFDict>();
  let filled = 0;
  let empty = 0;
  const visit = (field: PDFDict | undefined, prefix: string) => {
    if (!field || seen.has(field) || seen.size > MAX_NODES) return;
    seen.add(field);
    const part = o.text(o.get(field, 'T'));
    const name = part === undefined ? prefix : prefix ? `${prefix}.${part}` : part;
    addTriggers(o, field, `field ${name}`, report);
    const kids = o.list(field, 'Kids').map((kid) => o.dict(kid)).filter((kid): kid is PDFDict => !!kid);
    const childFields = kids.filter((kid) => o.get(kid, 'T') !== undefined);
    if (childFields.length > 0) {
      childFields.forEach((kid) => visit(kid, name));
      return;
    }
    const value = o.resolve(o.get(field, 'V'));
    const text = value === undefined ? '' : o.text(value) ?? (value instanceof PDFName ? value.decodeText() : 'set');
    const isFilled = text !== '' && text !== 'Off';
    if (isFilled) filled++;
    else empty++;
    report.add('formFields', 1, { label: shortValue(name || 'Unnamed field', 60), value: isFilled ? 'filled' : 'empty' });
  };
  for (const field of o.list(form, 'Fields')) visit(o.dict(field), '');
  if (filled + empty > 0) report.detail('formFields', { label: 'Summary', value: `${filled} filled, ${empty} empty` });
}

function readBookmarks(o: PdfObjects, catalog: PDFDict, report: ReportBuilder): void {
  const seen = new Set<PDFDict>();
  const visit = (item: PDFDict | undefined) => {
    while (item && !seen.has(item) && seen.size < MAX_NODES) {
      seen.add(item);
      report.add('bookmarks', 1, { label: shortValue(o.text(o.get(item, 'Title')) ?? 'Untitled', 60) });
      addAction(o, o.get(item, 'A'), 'bookmark', report);
      visit(o.child(item, 'First'));
      item = o.child(item, 'Next');
    }
  };
  visit(o.child(o.child(catalog, 'Outlines'), 'First'));
}

function readLayers(o: PdfObjects, catalog: PDFDict, report: ReportBuilder): void {
  const properties = o.child(catalog, 'OCProperties');
  const off = new Set(o.list(o.child(properties, 'D'), 'OFF').map((ref) => o.dict(ref)));
  for (const group of o.list(properties, 'OCGs')) {
    const dict = o.dict(group);
    const name = o.text(o.get(dict, 'Name')) ?? 'Unnamed layer';
    report.add('layers', 1, { label: shortValue(name, 60), value: off.has(dict) ? 'hidden' : 'shown' });
  }
}

function readPages(doc: PDFDocument, o: PdfObjects, report: ReportBuilder): void {
  let pages: ReturnType<PDFDocument['getPages']> = [];
  try {
    pages = doc.getPages();
  } catch (error) {
    const reason = `The page tree could not be read: ${error instanceof Error ? error.message : String(error)}`;
    for (const category of ['annotations', 'links', 'invisibleText', 'textUnderImages'] as HiddenCategory[]) report.unreadable(category, reason);
    return;
  }
  const hidden = { invisibleMode: 0, whiteOnWhite: 0, outsidePage: 0, underImages: 0, studioLayer: 0 };
  pages.forEach((page, index) => {
    const where = `page ${index + 1}`;
    report.guard('annotations', () => {
      addTriggers(o, page.node, where, report);
      for (const ref of o.list(page.node, 'Annots')) readAnnotation(o, o.dict(ref), where, report);
    });
    report.guard('invisibleText', () => {
      const box = page.getMediaBox();
      const counts = scanPageContent(pageContent(o, page.node), xobjectLookup(o, page.node.Resources()), [box.x, box.y, box.x + box.width, box.y + box.height]);
      hidden.invisibleMode += counts.invisibleMode;
      hidden.whiteOnWhite += counts.whiteOnWhite;
      hidden.outsidePage += counts.outsidePage;
      hidden.underImages += counts.underImages;
      hidden.studioLayer += counts.studioLayer ?? 0;
    });
  });
  const invisible: [number, string][] = [
    [hidden.invisibleMode, 'Invisible render mode'],
    [hidden.whiteOnWhite, 'White on white'],
    [hidden.outsidePage, 'Outside the page'],
    [hidden.studioLayer, STUDIO_LAYER_LABEL],
  ];
  const runs = (count: number) => `${count} text run${count === 1 ? '' : 's'}`;
  for (const [count, label] of invisible) if (count > 0) report.add('invisibleText', count, { label, value: runs(count) });
  if (hidden.underImages > 0) report.add('textUnderImages', hidden.underImages, { label: 'Covered by an image', value: runs(hidden.underImages) });
}

function readAnnotation(o: PdfObjects, annotation: PDFDict | undefined, where: string, report: ReportBuilder): void {
  if (!annotation) return;
  const subtype = o.name(annotation, 'Subtype') ?? 'Unknown';
  addAction(o, o.get(annotation, 'A'), where, report);
  addTriggers(o, annotation, where, report);
  // Links are counted by their targets and form widgets as fields; popups belong to the note they open.
  if (subtype === 'Link' || subtype === 'Widget' || subtype === 'Popup') return;
  if (subtype === 'FileAttachment') addEmbeddedFile(o, o.child(annotation, 'FS'), 'attached to a note', report);
  const contents = o.text(o.get(annotation, 'Contents'));
  report.add('annotations', 1, { label: `${subtype} (${where})`, value: contents ? shortValue(contents, 60) : undefined });
}

function pageContent(o: PdfObjects, node: PDFDict): Uint8Array {
  const contents = o.resolve(o.get(node, 'Contents'));
  const parts = o.array(contents)?.asArray() ?? (contents ? [contents] : []);
  const chunks = parts.map((part) => o.streamBytes(part) ?? new Uint8Array());
  const out = new Uint8Array(chunks.reduce((n, c) => n + c.length + 1, 0));
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    out[at + chunk.length] = 10;
    at += chunk.length + 1;
  }
  return out;
}

function xobjectLookup(o: PdfObjects, resources: PDFDict | undefined, depth = 0): XObjectLookup {
  const xobjects = o.child(resources, 'XObject');
  return (name) => {
    const ref = xobjects?.get(PDFName.of(name));
    const dict = o.dict(ref);
    const subtype = o.name(dict, 'Subtype');
    if (subtype === 'Image') return { kind: 'image' };
    if (subtype !== 'Form' || depth > 4 || !(ref instanceof PDFRef || dict)) return null;
    const matrix = o.list(dict, 'Matrix').map((n) => Number(o.resolve(n)?.toString()));
    return {
      kind: 'form',
      content: o.streamBytes(ref) ?? new Uint8Array(),
      matrix: (matrix.length === 6 && matrix.every(Number.isFinite) ? matrix : [1, 0, 0, 1, 0, 0]) as unknown as Matrix,
      lookup: xobjectLookup(o, o.child(dict, 'Resources') ?? resources, depth + 1),
    };
  };
}
