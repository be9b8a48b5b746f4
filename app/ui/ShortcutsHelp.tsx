/** The list of keyboard shortcuts, opened with "?" or from the page strip. */
import type { Theme } from '../model/studioState';
import { ModalDialog } from './ModalDialog';
import { SHORTCUT_HELP } from './shortcutHelp';

export function ShortcutsHelp({ theme, onClose }: { readonly theme: Theme; readonly onClose: () => void }) {
  return (
    <ModalDialog id="shortcuts-help" labelledBy="shortcuts-help-title" theme={theme} onCancel={onClose}>
      <h2 id="shortcuts-help-title" className="text-base font-extrabold">
        Keyboard shortcuts
      </h2>
      <table className="mt-3 w-full text-left text-xs">
        <tbody>
          {SHORTCUT_HELP.map((row) => (
            <tr key={row.keys} className="border-t border-zinc-200 dark:border-white/10">
              <th scope="row" className="whitespace-nowrap py-1.5 pr-3 font-mono font-semibold">
                {row.keys}
              </th>
              <td className="py-1.5">{row.action}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <div className="mt-4 flex justify-end">
        <button type="button" id="shortcuts-help-close" onClick={onClose} className="rounded-xl bg-zinc-900 px-4 py-2 text-xs font-bold text-white dark:bg-white dark:text-zinc-900">
          Close
        </button>
      </div>
    </ModalDialog>
  );
}
