/**
 * Tags a searchable sanitized PDF for screen readers: each page is one figure whose alternative
 * text is the page's read text, the document has a language and a title shown in place of the
 * file name. The invisible text layer stays an artifact, so the page is not read twice.
 */
import { PDFArray, PDFDict, PDFDocument, PDFHexString, PDFName, PDFNumber, type PDFObject, PDFRef, PDFString } from 'pdf-lib';

/** The read text is English: the text reader's only model. */
export const DOCUMENT_LANGUAGE = 'en';

/** The document's title: the output file name without its extension. */
export function titleFromFileName(filename: string): string {
  return filename.replace(/\.[^./]+$/, '');
}

/** The alternative text of a page with nothing read on it still says what the page is. */
export function pageAltText(text: string, page: number, count: number): string {
  const trimmed = text.trim();
  return trimmed || `Page ${page} of ${count}: an image with no text that could be read.`;
}

function contentsOf(doc: PDFDocument, page: PDFDict): PDFObject[] {
  const contents = page.get(PDFName.of('Contents'));
  if (contents instanceof PDFArray) return contents.asArray();
  const looked = contents instanceof PDFRef ? doc.context.lookup(contents) : contents;
  if (looked instanceof PDFArray) return looked.asArray();
  return contents ? [contents] : [];
}

/** Wraps each page's image (its first content stream) as marked content 0 and builds the structure tree over them. */
export function tagPages(doc: PDFDocument, pageTexts: readonly string[], title: string): void {
  const context = doc.context;
  const pages = doc.getPages();
  const rootRef = context.nextRef();
  const documentRef = context.nextRef();
  const begin = context.register(context.flateStream('/Figure <</MCID 0>> BDC'));
  const end = context.register(context.flateStream('EMC'));
  const figures = pages.map((page, i) => {
    const [image, ...rest] = contentsOf(doc, page.node);
    if (image) page.node.set(PDFName.of('Contents'), context.obj([begin, image, end, ...rest]));
    page.node.set(PDFName.of('StructParents'), PDFNumber.of(i));
    return context.register(
      context.obj({
        Type: 'StructElem',
        S: 'Figure',
        P: documentRef,
        Pg: page.ref,
        K: 0,
        Alt: PDFHexString.fromText(pageAltText(pageTexts[i] ?? '', i + 1, pages.length)),
      }),
    );
  });
  context.assign(documentRef, context.obj({ Type: 'StructElem', S: 'Document', P: rootRef, K: figures }));
  const nums: PDFObject[] = [];
  figures.forEach((figure, i) => nums.push(PDFNumber.of(i), context.obj([figure])));
  const parentTree = context.register(context.obj({ Nums: nums }));
  context.assign(rootRef, context.obj({ Type: 'StructTreeRoot', K: documentRef, ParentTree: parentTree, ParentTreeNextKey: pages.length }));
  const catalog = doc.catalog;
  catalog.set(PDFName.of('StructTreeRoot'), rootRef);
  catalog.set(PDFName.of('MarkInfo'), context.obj({ Marked: true }));
  catalog.set(PDFName.of('Lang'), PDFString.of(DOCUMENT_LANGUAGE));
  catalog.set(PDFName.of('ViewerPreferences'), context.obj({ DisplayDocTitle: true }));
  doc.setTitle(title);
}
