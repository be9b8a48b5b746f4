/**
 * A copy of a PDF in which no text is painted: every text object is switched to the invisible
 * render mode, in page contents, forms and annotation appearances alike. Drawn beside the source,
 * it shows where text reaches the pixels: wherever the two renderings are the same, no text was
 * painted. A rewrite that goes wrong (an operator spelt inside a string, say) only makes the two
 * differ more, so text is taken as shown, never as hidden, by mistake. Annotations are dropped from
 * the copy for the same reason.
 */
import { PDFDocument, PDFName, PDFRawStream, PDFNumber, decodePDFRawStream } from 'pdf-lib';

/** Streams that are not content: their bytes are never rewritten. */
const NOT_CONTENT = new Set(['Image', 'XML', 'Type1C', 'CIDFontType0C', 'OpenType']);
const NOT_CONTENT_TYPES = new Set(['XRef', 'ObjStm', 'Metadata', 'EmbeddedFile']);

function latin1(bytes: Uint8Array): string {
  let out = '';
  for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return out;
}

function bytesOf(text: string): Uint8Array {
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) out[i] = text.charCodeAt(i) & 0xff;
  return out;
}

/** The content with every text object drawn in render mode 3; null when it holds no text object. */
export function withoutPaintedText(content: string): string | null {
  if (!/(^|[\s\])>}])BT(?=[\s[(</%]|$)/.test(content)) return null;
  return content
    .replace(/(^|[\s\])>}])[-+.\d]+(\s+)Tr(?=[\s[(</%]|$)/g, '$1 3$2Tr')
    .replace(/(^|[\s\])>}])BT(?=[\s[(</%]|$)/g, '$1BT 3 Tr ');
}

function isContentStream(stream: PDFRawStream): boolean {
  const dict = stream.dict;
  const subtype = dict.get(PDFName.of('Subtype'));
  const type = dict.get(PDFName.of('Type'));
  if (subtype instanceof PDFName && NOT_CONTENT.has(subtype.decodeText())) return false;
  if (type instanceof PDFName && NOT_CONTENT_TYPES.has(type.decodeText())) return false;
  // Embedded font programs carry their lengths; their bytes are not operators.
  return !['Length1', 'Length2', 'Length3'].some((key) => dict.has(PDFName.of(key)));
}

/** The textless copy's bytes; throws when the file cannot be read by the writer. */
export async function textlessCopy(bytes: Uint8Array): Promise<Uint8Array> {
  const doc = await PDFDocument.load(bytes, { updateMetadata: false });
  for (const [ref, object] of doc.context.enumerateIndirectObjects()) {
    if (!(object instanceof PDFRawStream) || !isContentStream(object)) continue;
    // A content stream left as it is would paint its text in both renderings and pass for hidden:
    // one that cannot be decoded ends the check (and every finding stays boxed).
    const decoded = decodePDFRawStream(object).decode();
    const rewritten = withoutPaintedText(latin1(decoded));
    if (rewritten === null) continue;
    const dict = object.dict.clone(doc.context);
    dict.delete(PDFName.of('Filter'));
    dict.delete(PDFName.of('DecodeParms'));
    const contents = bytesOf(rewritten);
    dict.set(PDFName.of('Length'), PDFNumber.of(contents.length));
    doc.context.assign(ref, PDFRawStream.of(dict, contents));
  }
  // Annotations are left out of the copy altogether: an appearance the viewer makes up from a field's
  // value is no stream of the file, and must still count as drawn.
  for (const page of doc.getPages()) page.node.delete(PDFName.of('Annots'));
  return doc.save({ useObjectStreams: false, updateFieldAppearances: false });
}
