/**
 * Checks on a burn's re-opened output, so the certificate's claims are measured rather than
 * assumed: a sanitized PDF has the source's pages at their displayed sizes and no text at all.
 */

interface PageShape {
  readonly width: number;
  readonly height: number;
  readonly textItems?: readonly unknown[];
}

interface PdfShape {
  readonly numPages: number;
  readonly pages: readonly PageShape[];
}

/** Point sizes pass through two number formats; a hundredth of a point is far below a pixel. */
const SIZE_TOLERANCE = 0.01;

/** Fails with the first difference between the re-opened output and what the source promises. */
export function checkSanitizedPdf(output: PdfShape, source: PdfShape): void {
  if (output.numPages !== source.numPages || output.pages.length !== source.numPages) {
    throw new Error(`Sanitized PDF check failed: ${output.numPages} pages, expected ${source.numPages}`);
  }
  source.pages.forEach((expected, i) => {
    const page = output.pages[i];
    if (Math.abs(page.width - expected.width) > SIZE_TOLERANCE || Math.abs(page.height - expected.height) > SIZE_TOLERANCE) {
      throw new Error(
        `Sanitized PDF check failed: page ${i + 1} is ${page.width} x ${page.height}, expected ${expected.width} x ${expected.height}`,
      );
    }
    if ((page.textItems?.length ?? 0) > 0) {
      throw new Error(`Sanitized PDF check failed: page ${i + 1} still has text`);
    }
  });
}

/** A burnt photo decodes at the source photo's pixel size. */
export function checkSanitizedImage(output: { width: number; height: number }, source: { width: number; height: number }): void {
  if (output.width !== source.width || output.height !== source.height) {
    throw new Error(
      `Sanitized image check failed: ${output.width} x ${output.height}, expected ${source.width} x ${source.height}`,
    );
  }
}
