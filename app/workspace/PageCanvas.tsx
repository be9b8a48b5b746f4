/** The central view: the page or photo at the current zoom with its boxes, and the page's gestures. */
import { useEffect, useId, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { DecodedImage, DocumentInfo, PageModel, Theme, Tool } from '../model/studioState';
import type { BBox, BoxStyle, RedactionBox } from '../model/redactionBox';
import { pagePixelOf } from './boxKeys';
import { INITIAL_PAGE_SIZE, fitZoom, photoPageSize, samePageSize, type PageSize } from './pageLayout';
import { finishedZone } from './boxGeometry';
import { drawingTo, panScroll, startDrawing, type DrawingGesture, type PanningGesture } from './boxGesture';
import { followPointer, type PointerFollow } from './pointerFollow';
import { usePageBitmap } from './usePageBitmap';
import { useEffectPreviews } from './useEffectPreviews';
import { BoxOverlay } from './BoxOverlay';
import { useRefitOnResize } from './useRefitOnResize';
import { PageDrawingNotice } from './PageDrawingNotice';

export interface PageCanvasProps {
  readonly document: DocumentInfo;
  readonly currentPage: number;
  readonly pdfPages: readonly PageModel[];
  readonly photoImageElement: DecodedImage | null;
  readonly boxes: readonly RedactionBox[];
  readonly selectedBoxId: string | null;
  readonly hoveredBoxId: string | null;
  readonly activeTool: Tool;
  readonly zoom: number;
  readonly isBurned: boolean;
  readonly theme: Theme;
  readonly onZoomChange: (zoom: number) => void;
  readonly onTransformStart: () => void;
  readonly onSelectBox: (id: string | null) => void;
  readonly onUpdateBBox: (id: string, bbox: BBox) => void;
  readonly onRemoveBox: (id: string) => void;
  readonly onUpdateStyle: (id: string, style: BoxStyle, color?: string) => void;
  readonly onAddCustomBox: (page: number, bbox: BBox) => void;
  /** Areas found by a search, marked on the page until they are redacted or the search changes. */
  readonly highlights?: readonly { readonly page: number; readonly bbox: BBox }[];
}

function wantedPageSize(props: PageCanvasProps): PageSize | null {
  if (props.document.type === 'image') return photoPageSize(props.photoImageElement ?? {});
  const model = props.pdfPages.find((p) => p.pageNumber === props.currentPage);
  return model ? { width: model.width, height: model.height } : null;
}

const VIEW_CURSOR: Record<Tool, string> = { select: 'default', draw: 'crosshair', pan: 'grab' };

export function PageCanvas(props: PageCanvasProps) {
  const { document: doc, currentPage, boxes, selectedBoxId, hoveredBoxId, activeTool, zoom, isBurned, theme } = props;
  const viewRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const followRef = useRef<PointerFollow | null>(null);
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });
  useEffect(() => () => followRef.current?.detach(), []);

  const [pageSize, setPageSize] = useState<PageSize>(INITIAL_PAGE_SIZE);
  const wanted = wantedPageSize(props);
  // A page number without a model keeps the size it had.
  if (wanted && !samePageSize(wanted, pageSize)) setPageSize(wanted);

  const [outline, setOutline] = useState<BBox | null>(null);
  const keysHintId = useId();
  const [isPanning, setIsPanning] = useState(false);

  const { version: bitmapVersion, isDrawing } = usePageBitmap(canvasRef, {
    doc,
    currentPage,
    pdfPages: props.pdfPages,
    photo: props.photoImageElement,
    pageSize,
  });

  const pageBoxes = useMemo(() => boxes.filter((box) => box.page === currentPage), [boxes, currentPage]);
  const previews = useEffectPreviews(canvasRef, {
    doc,
    photo: props.photoImageElement,
    pageBoxes,
    bitmapVersion,
    isBurned,
  });

  const recordFit = useRefitOnResize({
    viewRef,
    pageSize,
    zoom: () => latest.current.zoom,
    onZoomChange: (z) => latest.current.onZoomChange(z),
  });

  useEffect(
    function fitNewDocumentOrPageSize() {
      const view = viewRef.current;
      if (!view) return;
      const fit = fitZoom({
        viewWidth: view.clientWidth,
        viewHeight: view.clientHeight,
        windowWidth: window.innerWidth,
        page: pageSize,
      });
      if (fit === null) return;
      recordFit(fit);
      latest.current.onZoomChange(fit);
    },
    [doc.originalSha256, pageSize],
  );

  // Callbacks handed to every box stay the same objects, so unchanged boxes skip re-rendering.
  const boxCallbacks = useMemo(
    () => ({
      onSelect: (id: string) => latest.current.onSelectBox(id),
      onUpdateBBox: (id: string, bbox: BBox) => latest.current.onUpdateBBox(id, bbox),
      onRemove: (id: string) => latest.current.onRemoveBox(id),
      onUpdateStyle: (id: string, style: BoxStyle) => latest.current.onUpdateStyle(id, style),
      onTransformStart: () => latest.current.onTransformStart(),
    }),
    [],
  );

  const pagePixel = useMemo(() => pagePixelOf(pageSize), [pageSize]);
  const containerWidth = pageSize.width * zoom;
  const containerHeight = pageSize.height * zoom;
  const boxLayer = useMemo(
    () =>
      // Burnt boxes stay on the page as outlines that can still be grabbed: an edit makes the
      // output stale, and the canvas then shows the source with the previews again.
      pageBoxes.map((box) => (
          <BoxOverlay
            key={box.id}
            box={box}
            isSelected={box.id === selectedBoxId}
            isHovered={box.id === hoveredBoxId}
            isBurned={isBurned}
            effectImage={previews.get(box.id)?.url}
            containerWidth={containerWidth}
            containerHeight={containerHeight}
            keysHintId={keysHintId}
            pagePixel={pagePixel}
            {...boxCallbacks}
          />
        )),
    [pageBoxes, previews, selectedBoxId, hoveredBoxId, containerWidth, containerHeight, isBurned, boxCallbacks, keysHintId, pagePixel],
  );

  const startZone = (event: ReactPointerEvent<HTMLDivElement>) => {
    const page = event.currentTarget;
    const pageNumber = currentPage;
    latest.current.onTransformStart();
    let gesture: DrawingGesture = startDrawing(event.pointerId, event.clientX, event.clientY, page.getBoundingClientRect());
    setOutline(gesture.outline);
    followRef.current?.detach();
    followRef.current = followPointer(event.pointerId, page, {
      onMove: (e) => {
        gesture = drawingTo(gesture, e.clientX, e.clientY, page.getBoundingClientRect());
        setOutline(gesture.outline);
      },
      onEnd: () => {
        followRef.current = null;
        setOutline(null);
        const zone = finishedZone(gesture.outline);
        if (zone) latest.current.onAddCustomBox(pageNumber, zone);
      },
    });
  };

  const startPan = (event: ReactPointerEvent<HTMLDivElement>) => {
    const view = event.currentTarget;
    const gesture: PanningGesture = {
      kind: 'panning',
      pointerId: event.pointerId,
      x: event.clientX,
      y: event.clientY,
      scrollLeft: view.scrollLeft,
      scrollTop: view.scrollTop,
    };
    setIsPanning(true);
    followRef.current?.detach();
    followRef.current = followPointer(event.pointerId, view, {
      onMove: (e) => {
        const scroll = panScroll(gesture, e.clientX, e.clientY);
        view.scrollLeft = scroll.scrollLeft;
        view.scrollTop = scroll.scrollTop;
      },
      onEnd: () => {
        followRef.current = null;
        setIsPanning(false);
      },
    });
  };

  // Presses on active boxes never arrive here: boxes consume their own presses.
  const onPagePress = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || activeTool === 'pan') return;
    event.stopPropagation();
    if (activeTool === 'draw') startZone(event);
    else latest.current.onSelectBox(null);
  };

  const onViewPress = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    if (activeTool === 'pan') startPan(event);
    else latest.current.onSelectBox(null);
  };

  const blocksTouch = activeTool === 'draw';
  return (
    <div
      ref={viewRef}
      data-page-view
      className={`${theme === 'dark' ? 'dark' : ''} relative h-full w-full overflow-auto bg-[#f5f5f7] p-4 select-none sm:p-8 dark:bg-[#0b0c10]`}
      style={{ cursor: isPanning ? 'grabbing' : VIEW_CURSOR[activeTool], touchAction: blocksTouch ? 'none' : undefined }}
      onPointerDown={onViewPress}
    >
      <div className="flex min-h-full w-max min-w-full">
        <div
          data-page
          role="group"
          aria-label={`Page ${currentPage}`}
          // Focus lands here when the last box of the page is removed from the keyboard.
          tabIndex={-1}
          className="relative m-auto outline-none shrink-0 bg-white shadow-[0_8px_30px_rgba(0,0,0,0.12)] ring-1 ring-black/5 dark:shadow-[0_8px_30px_rgba(0,0,0,0.6)] dark:ring-white/10"
          style={{ width: containerWidth, height: containerHeight, touchAction: blocksTouch ? 'none' : undefined }}
          onPointerDown={onPagePress}
        >
          <canvas ref={canvasRef} aria-hidden className="pointer-events-none absolute inset-0 h-full w-full" />
          <p id={keysHintId} hidden>
            Arrow keys move the box, with Shift in larger steps and with Alt by one pixel; Control with the arrow keys resizes
            it. Delete removes it; Enter opens its label bar.
          </p>
          {isDrawing && <PageDrawingNotice page={currentPage} />}
          {props.highlights
            ?.filter((h) => h.page === currentPage)
            .map((h, i) => (
              <div
                key={i}
                data-find-highlight
                aria-hidden
                className="pointer-events-none absolute rounded-sm bg-amber-300/40 ring-2 ring-amber-500"
                style={{ left: `${h.bbox.x}%`, top: `${h.bbox.y}%`, width: `${h.bbox.w}%`, height: `${h.bbox.h}%` }}
              />
            ))}
          {boxLayer}
          {outline && (
            <div
              data-zone-outline
              className="pointer-events-none absolute z-10 animate-pulse border-2 border-dashed border-blue-500 bg-blue-500/15"
              style={{ left: `${outline.x}%`, top: `${outline.y}%`, width: `${outline.w}%`, height: `${outline.h}%` }}
            />
          )}
          {isBurned && (
            <div className="pointer-events-none absolute top-3 right-3 z-20 rounded-full bg-emerald-700 px-3 py-1 text-xs font-bold text-white shadow-lg">
              ✓ Cryptographically Burned (Safe)
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
