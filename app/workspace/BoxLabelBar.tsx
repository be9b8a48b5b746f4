/** The dark bar above a selected or hovered box: reference, style cycle, rotation and removal. */
import type { KeyboardEvent as ReactKeyboardEvent, MouseEvent as ReactMouseEvent, PointerEvent as ReactPointerEvent } from 'react';
import { RotateCw, X } from 'lucide-react';
import type { RedactionBox } from '../model/redactionBox';
import { customFill } from './boxStyleCycle';
import { StyleSwatch } from './StyleSwatch';

interface BoxLabelBarProps {
  readonly box: RedactionBox;
  /** Opened with Enter on the box: the buttons are in the Tab order; otherwise only the pointer reaches them. */
  readonly isOpenForKeys: boolean;
  readonly onCloseForKeys: () => void;
  readonly onCycleStyle: () => void;
  readonly onRotateStep: () => void;
  readonly onResetRotation: () => void;
  readonly onRemove: (event: ReactMouseEvent) => void;
}

// A press on a button must not start a move of the box underneath: that would add an undo step.
const keepPress = (e: ReactPointerEvent) => e.stopPropagation();

// The buttons stack above the selected box's rotation handle, which on a narrow box sits over the
// bar: they stay clickable, and the handle stays grabbable above the bar and beside the buttons.
// They are opaque, so what shows of the handle is exactly what can be grabbed.
const buttonFrame =
  'relative z-20 flex h-5 min-w-5 items-center justify-center gap-0.5 rounded bg-zinc-900 px-1 text-white/90 hover:text-white';
const buttonClass = `${buttonFrame} hover:bg-zinc-700`;

export function BoxLabelBar(props: BoxLabelBarProps) {
  const { box, isOpenForKeys, onCycleStyle, onRotateStep, onResetRotation, onRemove } = props;
  const rotation = box.bbox.rotation ?? 0;
  const tabIndex = isOpenForKeys ? 0 : -1;
  const closeOnEscape = (event: ReactKeyboardEvent) => {
    if (event.key !== 'Escape') return;
    // Escape leaves the bar for the box; it must not also deselect the box window-wide.
    event.stopPropagation();
    props.onCloseForKeys();
  };
  return (
    <div
      data-label-bar
      role="group"
      aria-label={`${box.refCode || box.label} tools`}
      onKeyDown={closeOnEscape}
      className="pointer-events-auto absolute left-0 flex h-6 items-center gap-0.5 whitespace-nowrap rounded-md bg-zinc-900/95 py-0.5 pr-0.5 pl-1.5 text-[10px] font-semibold text-white shadow-lg ring-1 ring-white/10 select-none"
      style={{ top: -28 }}
      onClick={(e) => e.stopPropagation()}
    >
      <span className="mr-0.5 font-mono tracking-tight">{box.refCode || box.label}</span>
      <button
        type="button"
        tabIndex={tabIndex}
        className={buttonClass}
        title="Switch Redaction Style"
        aria-label="Switch Redaction Style"
        onPointerDown={keepPress}
        onClick={() => onCycleStyle()}
      >
        <StyleSwatch style={box.style} color={customFill(box)} size={10} />
      </button>
      <button
        type="button"
        tabIndex={tabIndex}
        className={buttonClass}
        title="Rotate +45°"
        aria-label="Rotate +45°"
        onPointerDown={keepPress}
        onClick={() => onRotateStep()}
      >
        <RotateCw aria-hidden size={11} />
        {rotation > 0 && <span className="font-mono">{Math.round(rotation)}°</span>}
      </button>
      {rotation > 0 && (
        <button
          type="button"
          tabIndex={tabIndex}
          className={buttonClass}
          title="Reset angle to 0°"
          aria-label="Reset angle to 0°"
          onPointerDown={keepPress}
          onClick={() => onResetRotation()}
        >
          <span className="font-mono">0°</span>
        </button>
      )}
      <button
        type="button"
        tabIndex={tabIndex}
        className={`${buttonFrame} hover:bg-rose-600`}
        title="Remove Redaction Box (Delete)"
        aria-label="Remove Redaction Box (Delete)"
        onPointerDown={keepPress}
        onClick={(event) => onRemove(event)}
      >
        <X aria-hidden size={11} />
      </button>
    </div>
  );
}
