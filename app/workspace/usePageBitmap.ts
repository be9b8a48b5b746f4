/** Draws the current PDF page or the photo into the page's drawing surface. */
import { useEffect, useRef, useState, type RefObject } from 'react';
import type { DecodedImage, DocumentInfo, PageModel } from '../model/studioState';
import type { Raster } from '../model/raster';
import { releaseRaster } from '../intake/rasters';
import type { PageSize } from './pageLayout';

interface PageBitmapInputs {
  readonly doc: DocumentInfo;
  readonly currentPage: number;
  readonly pdfPages: readonly PageModel[];
  readonly photo: DecodedImage | null;
  readonly pageSize: PageSize;
}

export interface PageBitmap {
  /** Changes whenever the surface's pixels do. */
  readonly version: number;
  /** The page is blank while its render runs: the canvas says so rather than show boxes over nothing. */
  readonly isDrawing: boolean;
}

/** Draws the page and tells when its pixels change and while a render is still to come. */
export function usePageBitmap(canvasRef: RefObject<HTMLCanvasElement | null>, inputs: PageBitmapInputs): PageBitmap {
  const { doc, currentPage, pdfPages, photo, pageSize } = inputs;
  const [version, setVersion] = useState(0);
  const [isDrawing, setIsDrawing] = useState(false);
  const drawn = () => {
    setIsDrawing(false);
    setVersion((v) => v + 1);
  };
  // Which page model the surface shows; a turn to another page, or from the burnt output back to the
  // source, blanks it rather than keep a wrong page under the boxes.
  const shownPage = useRef<PageModel | null>(null);

  useEffect(
    function renderPdfPage() {
      if (doc.type !== 'pdf') return;
      const canvas = canvasRef.current;
      const model = pdfPages.find((p) => p.pageNumber === currentPage);
      if (!canvas || !model) return;
      if (shownPage.current !== model) {
        shownPage.current = model;
        canvas.width = 0;
        canvas.height = 0;
        setIsDrawing(true);
      }
      let isCurrent = true;
      model.renderPage(2).then(
        (raster) => {
          if (isCurrent) {
            canvas.width = raster.width;
            canvas.height = raster.height;
            // The box previews read the page back, as the burn does.
            const ctx = canvas.getContext('2d', { willReadFrequently: true });
            if (ctx) {
              ctx.setTransform(1, 0, 0, 1, 0, 0);
              ctx.drawImage(raster, 0, 0);
            }
            drawn();
          }
          releaseRaster(raster);
        },
        (error: unknown) => {
          if (!isCurrent) return;
          console.warn('PDF page render failed:', error);
          setIsDrawing(false);
        },
      );
      return () => {
        isCurrent = false;
      };
    },
    [canvasRef, doc, currentPage, pdfPages],
  );

  useEffect(
    function drawPhoto() {
      if (doc.type !== 'image') return;
      const canvas = canvasRef.current;
      if (!canvas) return;
      shownPage.current = null;
      setIsDrawing(false);
      canvas.width = pageSize.width;
      canvas.height = pageSize.height;
      const ctx = canvas.getContext('2d', { willReadFrequently: true });
      drawn();
      if (!ctx || !photo) return;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, pageSize.width, pageSize.height);
      try {
        ctx.drawImage(photo, 0, 0, pageSize.width, pageSize.height);
      } catch {
        // A photo that cannot be drawn leaves the page white, as an undecoded one would.
      }
    },
    [canvasRef, doc, photo, pageSize.width, pageSize.height],
  );
  return { version, isDrawing };
}
