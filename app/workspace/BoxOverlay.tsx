/** One redaction box over the page: its preview, selection looks, label bar, handles and gestures. */
import {
  memo,
  useEffect,
  useRef,
  useState,
  type CSSProperties,
  type FocusEvent as ReactFocusEvent,
  type KeyboardEvent as ReactKeyboardEvent,
  type MouseEvent as ReactMouseEvent,
  type PointerEvent as ReactPointerEvent,
} from 'react';
import type { BBox, BoxStyle, RedactionBox } from '../model/redactionBox';
import { nextCycledStyle } from './boxStyleCycle';
import { rotatedByStep, type ResizeHandle } from './boxGeometry';
import { boxGestureBBox, startRotation, type BoxGesture, type BoxGestureKind } from './boxGesture';
import { followPointer, type PointerFollow } from './pointerFollow';
import { BURNED_BOX_TITLE, activePreviewStyle, burnedPreviewStyle, dismissedPreviewStyle } from './boxPreviewStyle';
import { BoxLabelBar } from './BoxLabelBar';
import { BoxHandles } from './BoxHandles';
import { boxKeyAction, type PagePixel } from './boxKeys';
import { focusAfterRemoval } from './boxFocus';
import { boxSpokenName } from './boxSpokenName';

export interface BoxOverlayProps {
  readonly box: RedactionBox;
  readonly isSelected: boolean;
  readonly isHovered: boolean;
  /** The box is already in the output shown beneath it: drawn as an outline, still editable. */
  readonly isBurned?: boolean;
  /** What the burn will write into a blur, mosaic or soften box, once it has been made. */
  readonly effectImage?: string;
  /** On-screen size of the page in logical pixels (page size times zoom). */
  readonly containerWidth: number;
  readonly containerHeight: number;
  readonly onSelect: (id: string) => void;
  readonly onUpdateBBox: (id: string, bbox: BBox) => void;
  readonly onRemove: (id: string) => void;
  readonly onUpdateStyle: (id: string, style: BoxStyle) => void;
  readonly onTransformStart: () => void;
  /** Id of the page's hidden text that tells which keys work on a focused box. */
  readonly keysHintId?: string;
  /** One pixel of the page in percent, the step of Alt with an arrow key. */
  readonly pagePixel?: PagePixel;
}

function frameBox(bbox: BBox): CSSProperties {
  return { left: `${bbox.x}%`, top: `${bbox.y}%`, width: `${bbox.w}%`, height: `${bbox.h}%` };
}

function BoxOverlayView(props: BoxOverlayProps) {
  const { box, isSelected, isHovered, isBurned = false, containerWidth, containerHeight } = props;
  const [phase, setPhase] = useState<BoxGestureKind | 'idle'>('idle');
  // Opened by Enter: the label bar's buttons join the Tab order until focus leaves the box.
  const [barOpen, setBarOpen] = useState(false);
  const followRef = useRef<PointerFollow | null>(null);
  const layerRef = useRef<HTMLDivElement>(null);
  const frameRef = useRef<HTMLDivElement>(null);
  // Handlers read the newest props, so a gesture survives re-renders with fresh callbacks.
  const latest = useRef(props);
  useEffect(() => {
    latest.current = props;
  });
  useEffect(() => () => followRef.current?.detach(), []);
  useEffect(() => {
    if (barOpen) layerRef.current?.querySelector<HTMLElement>('[data-label-bar] button')?.focus();
  }, [barOpen]);

  const rotation = box.bbox.rotation ?? 0;
  const wrapperStyle: CSSProperties = { ...frameBox(box.bbox), zIndex: isSelected ? 3 : isHovered ? 2 : 1 };
  const transform = rotation ? `rotate(${rotation}deg)` : undefined;

  // A box focused from the keyboard is selected, as a press would select it; a press has done so already.
  const onFocus = (event: ReactFocusEvent<HTMLElement>) => {
    if (event.target === event.currentTarget && event.currentTarget.matches(':focus-visible')) latest.current.onSelect(box.id);
  };

  const remove = (byKeyboard: boolean) => {
    // Keyboard users go on to the next box; a pointer user's focus is left alone.
    const refocus = byKeyboard && frameRef.current ? focusAfterRemoval(frameRef.current) : null;
    latest.current.onRemove(box.id);
    refocus?.();
  };

  const onFrameKey = (event: ReactKeyboardEvent<HTMLElement>) => {
    if (event.target !== event.currentTarget) return;
    const action = boxKeyAction(box.bbox, box.active, event, latest.current.pagePixel);
    if (!action) return;
    // The box's keys are its own: the window-wide shortcuts must not act on them too.
    event.preventDefault();
    event.stopPropagation();
    if (action.kind === 'remove') {
      remove(true);
      return;
    }
    latest.current.onSelect(box.id);
    if (action.kind === 'openLabelBar') {
      setBarOpen(true);
      return;
    }
    // A key held down repeats: the whole press is one undo step, as one drag is.
    if (!event.repeat) latest.current.onTransformStart();
    latest.current.onUpdateBBox(box.id, action.bbox);
  };

  const onLayerBlur = (event: ReactFocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setBarOpen(false);
  };

  const frameKeys = {
    tabIndex: 0,
    role: 'button',
    'aria-label': boxSpokenName(box),
    'aria-current': isSelected ? ('true' as const) : undefined,
    'aria-describedby': props.keysHintId,
    onKeyDown: onFrameKey,
    onFocus,
  };

  if (!box.active) {
    return (
      <div className="pointer-events-none absolute" style={wrapperStyle} data-box-id={box.id}>
        <div
          ref={frameRef}
          data-box-frame
          title="Redaction dismissed. Click to re-activate."
          className="pointer-events-auto absolute inset-0 rounded-[3px] opacity-30 outline-none transition-opacity hover:opacity-70 focus-visible:opacity-70 focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:ring-offset-2"
          style={{ ...dismissedPreviewStyle(box, containerWidth, containerHeight), transform }}
          onClick={() => latest.current.onSelect(box.id)}
          {...frameKeys}
        />
      </div>
    );
  }

  const begin = (gesture: BoxGesture, capturer: Element) => {
    followRef.current?.detach();
    setPhase(gesture.kind);
    followRef.current = followPointer(gesture.pointerId, capturer, {
      onMove: (event) => {
        const bbox = boxGestureBBox(gesture, event.clientX, event.clientY);
        if (bbox) latest.current.onUpdateBBox(box.id, bbox);
      },
      onEnd: () => {
        followRef.current = null;
        setPhase('idle');
      },
    });
  };

  // Every box gesture announces itself the same way: the box is selected, then one undo step.
  const announce = (event: ReactPointerEvent<HTMLElement>): boolean => {
    if (event.button !== 0) return false;
    event.stopPropagation();
    latest.current.onSelect(box.id);
    latest.current.onTransformStart();
    return true;
  };

  const onFramePress = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!announce(event)) return;
    begin(
      {
        kind: 'moving',
        pointerId: event.pointerId,
        mouseX: event.clientX,
        mouseY: event.clientY,
        box: box.bbox,
        containerWidth,
        containerHeight,
      },
      frameRef.current ?? event.currentTarget,
    );
  };

  const onResizePress = (handle: ResizeHandle, event: ReactPointerEvent<HTMLElement>) => {
    if (!announce(event)) return;
    begin(
      {
        kind: 'resizing',
        handle,
        pointerId: event.pointerId,
        mouseX: event.clientX,
        mouseY: event.clientY,
        box: box.bbox,
        containerWidth,
        containerHeight,
      },
      event.currentTarget,
    );
  };

  const onRotatePress = (event: ReactPointerEvent<HTMLElement>) => {
    if (!announce(event)) return;
    const frame = event.currentTarget.parentElement;
    if (!frame) return;
    begin(startRotation(event, box.bbox, frame.getBoundingClientRect()), event.currentTarget);
  };

  const transformOnce = (bbox: BBox) => {
    latest.current.onTransformStart();
    latest.current.onUpdateBBox(box.id, bbox);
  };

  const ring = isSelected
    ? { outline: '2px solid #3b82f6', outlineOffset: 1 }
    : isHovered
      ? { outline: '1px solid #22d3ee', outlineOffset: 1 }
      : {};

  return (
    <div className="pointer-events-none absolute" style={wrapperStyle} data-box-id={box.id}>
      {/* The frame and its label bar turn together; the bar is the frame's sibling, so the focusable
          frame holds no buttons of its own. A press on either starts a move. */}
      <div
        ref={layerRef}
        data-box-layer
        className="pointer-events-none absolute inset-0"
        style={{ transform }}
        onPointerDown={onFramePress}
        onClick={() => latest.current.onSelect(box.id)}
        onBlur={onLayerBlur}
      >
        <div
          ref={frameRef}
          data-box-frame
          className="pointer-events-auto absolute inset-0 cursor-move touch-none rounded-[3px] shadow-[0_2px_6px_rgba(0,0,0,0.25)] outline-none select-none focus-visible:ring-4 focus-visible:ring-blue-500/40"
          title={isBurned ? BURNED_BOX_TITLE : undefined}
          data-burned={isBurned || undefined}
          style={{
            ...(isBurned ? burnedPreviewStyle() : activePreviewStyle(box, props.effectImage)),
            ...ring,
          }}
          {...frameKeys}
        >
          {isSelected && (
            <BoxHandles
              rotation={rotation}
              isRotating={phase === 'rotating'}
              onResizePress={onResizePress}
              onRotatePress={onRotatePress}
            />
          )}
        </div>
        {(isSelected || isHovered) && (
          <BoxLabelBar
            box={box}
            isOpenForKeys={barOpen}
            onCycleStyle={() => latest.current.onUpdateStyle(box.id, nextCycledStyle(box.style))}
            onRotateStep={() => transformOnce(rotatedByStep(box.bbox))}
            onResetRotation={() => transformOnce({ ...box.bbox, rotation: 0 })}
            onRemove={(event: ReactMouseEvent) => remove(event.detail === 0)}
            onCloseForKeys={() => {
              setBarOpen(false);
              frameRef.current?.focus();
            }}
          />
        )}
      </div>
      {phase === 'rotating' && (
        <div
          className="absolute left-1/2 -translate-x-1/2 rounded-full bg-blue-600 px-2 py-0.5 font-mono text-[11px] font-semibold whitespace-nowrap text-white shadow"
          style={{ top: 'calc(100% + 28px)' }}
        >
          {Math.round(rotation)}°
        </div>
      )}
    </div>
  );
}

/** Memoised so that a page of many boxes re-renders only the boxes whose inputs changed. */
export const BoxOverlay = memo(BoxOverlayView);
