/** One redaction box over the page: its preview, selection looks, label bar, handles and gestures. */
import { memo, useEffect, useRef, useState, type CSSProperties, type PointerEvent as ReactPointerEvent } from 'react';
import type { BBox, BoxStyle, RedactionBox } from './redactionBox';
import { nextCycledStyle } from './boxStyleCycle';
import { rotatedByStep, type ResizeHandle } from './boxGeometry';
import { boxGestureBBox, startRotation, type BoxGesture, type BoxGestureKind } from './boxGesture';
import { followPointer, type PointerFollow } from './pointerFollow';
import { BURNED_BOX_TITLE, activePreviewStyle, burnedPreviewStyle, dismissedPreviewStyle } from './boxPreviewStyle';
import { BoxLabelBar } from './BoxLabelBar';
import { BoxHandles } from './BoxHandles';

export interface BoxOverlayProps {
  readonly box: RedactionBox;
  readonly isSelected: boolean;
  readonly isHovered: boolean;
  /** The box is already in the output shown beneath it: drawn as an outline, still editable. */
  readonly isBurned?: boolean;
  /** On-screen size of the page in logical pixels (page size times zoom). */
  readonly containerWidth: number;
  readonly containerHeight: number;
  readonly onSelect: (id: string) => void;
  readonly onUpdateBBox: (id: string, bbox: BBox) => void;
  readonly onRemove: (id: string) => void;
  readonly onUpdateStyle: (id: string, style: BoxStyle) => void;
  readonly onTransformStart: () => void;
}

function frameBox(bbox: BBox): CSSProperties {
  return { left: `${bbox.x}%`, top: `${bbox.y}%`, width: `${bbox.w}%`, height: `${bbox.h}%` };
}

function BoxOverlayView(props: BoxOverlayProps) {
  const { box, isSelected, isHovered, isBurned = false, containerWidth, containerHeight } = props;
  const [phase, setPhase] = useState<BoxGestureKind | 'idle'>('idle');
  const followRef = useRef<PointerFollow | null>(null);
  // Handlers read the newest props, so a gesture survives re-renders with fresh callbacks.
  const latest = useRef(props);
  useEffect(() => {
    latest.current = props;
  });
  useEffect(() => () => followRef.current?.detach(), []);

  const rotation = box.bbox.rotation ?? 0;
  const wrapperStyle: CSSProperties = { ...frameBox(box.bbox), zIndex: isSelected ? 3 : isHovered ? 2 : 1 };
  const transform = rotation ? `rotate(${rotation}deg)` : undefined;

  if (!box.active) {
    return (
      <div className="pointer-events-none absolute" style={wrapperStyle} data-box-id={box.id}>
        <div
          data-box-frame
          title="Redaction dismissed. Click to re-activate."
          className="pointer-events-auto absolute inset-0 rounded-[3px] opacity-30 transition-opacity hover:opacity-70"
          style={{ ...dismissedPreviewStyle(box, containerWidth, containerHeight), transform }}
          onClick={() => latest.current.onSelect(box.id)}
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
      event.currentTarget,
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
      <div
        data-box-frame
        className="pointer-events-auto absolute inset-0 cursor-move touch-none rounded-[3px] shadow-[0_2px_6px_rgba(0,0,0,0.25)] select-none"
        title={isBurned ? BURNED_BOX_TITLE : undefined}
        data-burned={isBurned || undefined}
        style={{
          ...(isBurned ? burnedPreviewStyle() : activePreviewStyle(box, containerWidth, containerHeight)),
          ...ring,
          transform,
        }}
        onPointerDown={onFramePress}
        onClick={() => latest.current.onSelect(box.id)}
      >
        {(isSelected || isHovered) && (
          <BoxLabelBar
            box={box}
            onCycleStyle={() => latest.current.onUpdateStyle(box.id, nextCycledStyle(box.style))}
            onRotateStep={() => transformOnce(rotatedByStep(box.bbox))}
            onResetRotation={() => transformOnce({ ...box.bbox, rotation: 0 })}
            onRemove={() => latest.current.onRemove(box.id)}
          />
        )}
        {isSelected && (
          <BoxHandles
            rotation={rotation}
            isRotating={phase === 'rotating'}
            onResizePress={onResizePress}
            onRotatePress={onRotatePress}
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
