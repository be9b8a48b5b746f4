/** The Burn command shared by the toolbar and the mobile action bar. */
import { Flame } from 'lucide-react';

interface BurnButtonProps {
  readonly activeCount: number;
  readonly isBurned: boolean;
  readonly tooltip: string;
  readonly onBurnRedactions: () => void;
  readonly compact?: boolean;
}

/** Never disabled: a burned document can be burned again, and a burn with no active boxes is allowed. */
export function BurnButton({ activeCount, isBurned, tooltip, onBurnRedactions, compact = false }: BurnButtonProps) {
  return (
    <button
      type="button"
      title={tooltip}
      onClick={() => onBurnRedactions()}
      className={`flex shrink-0 items-center gap-1.5 rounded-xl font-bold whitespace-nowrap text-white shadow-md transition active:scale-95 ${
        compact ? 'h-9 px-3 text-xs' : 'h-9 px-3.5 text-sm'
      } ${
        isBurned
          ? 'bg-emerald-700 shadow-emerald-700/30 hover:bg-emerald-800'
          : 'bg-gradient-to-r from-red-600 to-amber-500 shadow-red-600/30 hover:from-red-500 hover:to-amber-400'
      }`}
    >
      <Flame aria-hidden size={compact ? 14 : 16} />
      {isBurned ? 'Burned ✓' : `Burn (${activeCount})`}
    </button>
  );
}
