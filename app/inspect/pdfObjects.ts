/** Small, forgiving readers over pdf-lib's low-level objects: a wrong type gives nothing, never a throw. */
import {
  PDFArray,
  PDFContext,
  PDFDict,
  PDFHexString,
  PDFName,
  PDFNumber,
  PDFObject,
  PDFRawStream,
  PDFStream,
  PDFString,
  decodePDFRawStream,
} from 'pdf-lib';

/** Name trees, outlines and field trees are walked with a visited set and this many nodes at most. */
export const MAX_NODES = 50_000;

/** Shown for text of an encrypted file, which is stored enciphered and would read as noise. */
export const ENCRYPTED_TEXT = '(encrypted)';

export class PdfObjects {
  constructor(
    readonly context: PDFContext,
    private readonly encrypted = false,
  ) {}

  resolve(object: PDFObject | undefined): PDFObject | undefined {
    return object === undefined ? undefined : this.context.lookup(object);
  }

  dict(object: PDFObject | undefined): PDFDict | undefined {
    const value = this.resolve(object);
    if (value instanceof PDFDict) return value;
    if (value instanceof PDFStream) return value.dict;
    return undefined;
  }

  array(object: PDFObject | undefined): PDFArray | undefined {
    const value = this.resolve(object);
    return value instanceof PDFArray ? value : undefined;
  }

  get(dict: PDFDict | undefined, key: string): PDFObject | undefined {
    return dict?.get(PDFName.of(key));
  }

  child(dict: PDFDict | undefined, key: string): PDFDict | undefined {
    return this.dict(this.get(dict, key));
  }

  list(dict: PDFDict | undefined, key: string): PDFObject[] {
    return this.array(this.get(dict, key))?.asArray() ?? [];
  }

  name(dict: PDFDict | undefined, key: string): string | undefined {
    const value = this.resolve(this.get(dict, key));
    return value instanceof PDFName ? value.decodeText() : undefined;
  }

  number(dict: PDFDict | undefined, key: string): number | undefined {
    const value = this.resolve(this.get(dict, key));
    return value instanceof PDFNumber ? value.asNumber() : undefined;
  }

  text(object: PDFObject | undefined): string | undefined {
    const value = this.resolve(object);
    if (value instanceof PDFString || value instanceof PDFHexString) return this.encrypted ? ENCRYPTED_TEXT : value.decodeText();
    if (value instanceof PDFName) return value.decodeText();
    return undefined;
  }

  /** The decoded bytes of a stream (Flate and the other standard filters). */
  streamBytes(object: PDFObject | undefined): Uint8Array | undefined {
    const value = this.resolve(object);
    if (value instanceof PDFRawStream) return decodePDFRawStream(value).decode();
    if (value instanceof PDFStream) return value.getContents();
    return undefined;
  }

  /** Every value of a name tree, leaves in order; loops and overlong trees end the walk. */
  nameTreeValues(root: PDFDict | undefined): { key: string; value: PDFObject }[] {
    const out: { key: string; value: PDFObject }[] = [];
    const seen = new Set<PDFDict>();
    const visit = (node: PDFDict | undefined) => {
      if (!node || seen.has(node) || seen.size > MAX_NODES) return;
      seen.add(node);
      const names = this.list(node, 'Names');
      for (let i = 0; i + 1 < names.length; i += 2) out.push({ key: this.text(names[i]) ?? '', value: names[i + 1] });
      for (const kid of this.list(node, 'Kids')) visit(this.dict(kid));
    };
    visit(root);
    return out;
  }
}

/** "D:20240301093000+01'00'" as "2024-03-01 09:30:00"; other text comes back as it is. */
export function readablePdfDate(text: string): string {
  const m = /^D:(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?/.exec(text);
  if (!m) return text;
  const [, y, mo = '01', d = '01', h = '00', mi = '00', s = '00'] = m;
  return `${y}-${mo}-${d} ${h}:${mi}:${s}`;
}
