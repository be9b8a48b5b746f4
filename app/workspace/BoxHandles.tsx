/** The eight resize handles and the rotation handle of the selected box, turning with it. */
import type { PointerEvent as ReactPointerEvent } from 'react';
import { RotateCw } from 'lucide-react';
import { RESIZE_HANDLES, type ResizeHandle } from './boxGeometry';

const HANDLE_PLACES: Record<ResizeHandle, { left: string; top: string; cursor: string }> = {
  nw: { left: '0%', top: '0%', cursor: 'nwse-resize' },
  n: { left: '50%', top: '0%', cursor: 'ns-resize' },
  ne: { left: '100%', top: '0%', cursor: 'nesw-resize' },
  e: { left: '100%', top: '50%', cursor: 'ew-resize' },
  se: { left: '100%', top: '100%', cursor: 'nwse-resize' },
  s: { left: '50%', top: '100%', cursor: 'ns-resize' },
  sw: { left: '0%', top: '100%', cursor: 'nesw-resize' },
  w: { left: '0%', top: '50%', cursor: 'ew-resize' },
};

interface BoxHandlesProps {
  readonly rotation: number;
  readonly isRotating: boolean;
  readonly onResizePress: (handle: ResizeHandle, event: ReactPointerEvent<HTMLElement>) => void;
  readonly onRotatePress: (event: ReactPointerEvent<HTMLElement>) => void;
}

export function BoxHandles({ rotation, isRotating, onResizePress, onRotatePress }: BoxHandlesProps) {
  return (
    <>
      {RESIZE_HANDLES.map((handle) => {
        const place = HANDLE_PLACES[handle];
        return (
          <div
            key={handle}
            data-handle={handle}
            className="absolute z-10 h-3 w-3 -translate-x-1/2 -translate-y-1/2 touch-none rounded-full border-2 border-blue-500 bg-white shadow"
            style={{ left: place.left, top: place.top, cursor: place.cursor }}
            onPointerDown={(e) => onResizePress(handle, e)}
          />
        );
      })}
      <div aria-hidden className="pointer-events-none absolute left-1/2 w-0.5 -translate-x-1/2 bg-blue-500" style={{ top: -20, height: 20 }} />
      <div
        data-rotate-handle
        title={`Rotate redaction box (${Math.round(rotation)}°)`}
        className={`absolute left-1/2 z-10 flex h-5 w-5 -translate-x-1/2 touch-none items-center justify-center rounded-full border-2 border-blue-500 bg-white text-blue-600 shadow ${isRotating ? 'cursor-grabbing' : 'cursor-grab'}`}
        style={{ top: -32 }}
        onPointerDown={onRotatePress}
      >
        <RotateCw aria-hidden size={11} strokeWidth={2.5} />
      </div>
    </>
  );
}
