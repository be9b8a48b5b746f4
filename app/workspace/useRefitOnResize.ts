/**
 * Keeps a fitted page fitted when the window is resized: the zoom follows the view as long as it is
 * still the zoom the last fit chose. A zoom the user set is left alone, and so is every change of the
 * view's size that is no resize of the window (a status bar coming and going must not make the page jump).
 */
import { useEffect, useRef, type RefObject } from 'react';
import { fitZoom, type PageSize } from './pageLayout';

export interface RefitOptions {
  readonly viewRef: RefObject<HTMLElement | null>;
  readonly pageSize: PageSize;
  /** Reads the newest zoom and reports a new one. */
  readonly zoom: () => number;
  readonly onZoomChange: (zoom: number) => void;
}

/** Gives the function that records a fit the canvas made itself, so later resizes can follow it. */
export function useRefitOnResize({ viewRef, pageSize, zoom, onZoomChange }: RefitOptions): (fit: number) => void {
  const lastFit = useRef<number | null>(null);
  const latest = useRef({ pageSize, zoom, onZoomChange });
  latest.current = { pageSize, zoom, onZoomChange };

  useEffect(() => {
    const view = viewRef.current;
    if (!view) return;
    let frame = 0;
    const refit = () => {
      frame = 0;
      const { pageSize: page, zoom: current, onZoomChange: report } = latest.current;
      if (lastFit.current === null || current() !== lastFit.current) return;
      const fit = fitZoom({ viewWidth: view.clientWidth, viewHeight: view.clientHeight, windowWidth: window.innerWidth, page });
      if (fit === null || fit === lastFit.current) return;
      lastFit.current = fit;
      report(fit);
    };
    // One refit per frame however many resize events a drag of the window's edge brings; the frame
    // also lets the layout settle to the new size first.
    const onResize = () => {
      if (!frame) frame = requestAnimationFrame(refit);
    };
    window.addEventListener('resize', onResize);
    return () => {
      window.removeEventListener('resize', onResize);
      if (frame) cancelAnimationFrame(frame);
    };
  }, [viewRef]);

  return (fit: number) => {
    lastFit.current = fit;
  };
}
