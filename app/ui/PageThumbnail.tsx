/** One page's small picture in the page strip, drawn once it scrolls into view, with its active boxes marked. */
import { useEffect, useRef, useState } from 'react';
import type { PageModel } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { THUMBNAIL_WIDTH, type ThumbnailQueue } from './thumbnailQueue';

export interface PageThumbnailProps {
  readonly page: PageModel;
  readonly boxes: readonly RedactionBox[];
  readonly queue: ThumbnailQueue;
}

export function PageThumbnail({ page, boxes, queue }: PageThumbnailProps) {
  const frameRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [isDrawn, setDrawn] = useState(false);

  useEffect(
    function drawWhenSeen() {
      const frame = frameRef.current;
      if (!frame) return;
      setDrawn(false);
      let pending: ReturnType<ThumbnailQueue['request']> | null = null;
      let isCurrent = true;
      let visible = typeof IntersectionObserver !== 'function';
      const ask = () => {
        if (pending) return;
        pending = queue.request(page);
        void pending.image.then((image) => {
          const canvas = canvasRef.current;
          if (!isCurrent || !visible || !image || !canvas) return;
          canvas.width = image.width;
          canvas.height = image.height;
          canvas.getContext('2d')?.drawImage(image, 0, 0);
          setDrawn(true);
        });
      };
      if (typeof IntersectionObserver !== 'function') {
        ask();
        return () => {
          isCurrent = false;
          pending?.withdraw();
        };
      }
      // A thumbnail scrolled past before its turn is withdrawn, so a fast scroll through a long
      // document queues only what stays in view.
      const observer = new IntersectionObserver(
        (entries) => {
          const seen = entries.some((e) => e.isIntersecting);
          visible = seen;
          if (seen) {
            ask();
            return;
          }
          // Far out of view, the picture's pixels are let go; the queue gives it back on return.
          pending?.withdraw();
          pending = null;
          const canvas = canvasRef.current;
          if (canvas && canvas.width > 0) {
            canvas.width = 0;
            canvas.height = 0;
            setDrawn(false);
          }
        },
        // The strip's own scroll box is the root, so the margin reaches entries just out of its view.
        { root: frame.closest('[data-strip-scroll]'), rootMargin: '200px 0px' },
      );
      observer.observe(frame);
      return () => {
        isCurrent = false;
        observer.disconnect();
        pending?.withdraw();
        // Zeroed, the surface gives its pixels back at once rather than at the next collection.
        const canvas = canvasRef.current;
        if (canvas) {
          canvas.width = 0;
          canvas.height = 0;
        }
      };
    },
    [page, queue],
  );

  const height = Math.round((THUMBNAIL_WIDTH * page.height) / Math.max(1, page.width));
  return (
    <div
      ref={frameRef}
      className="relative overflow-hidden rounded-md bg-white shadow-sm ring-1 ring-black/10"
      style={{ width: THUMBNAIL_WIDTH, height }}
      data-thumbnail={isDrawn ? 'drawn' : 'waiting'}
    >
      <canvas ref={canvasRef} aria-hidden className="block h-full w-full" />
      {boxes.map((b) => (
        <span
          key={b.id}
          aria-hidden
          className="absolute bg-zinc-900/80"
          style={{ left: `${b.bbox.x}%`, top: `${b.bbox.y}%`, width: `${Math.max(b.bbox.w, 2)}%`, height: `${Math.max(b.bbox.h, 1)}%` }}
        />
      ))}
    </div>
  );
}
