/** A link that takes the keyboard past the sidebar's list to the page and its boxes; seen only when focused. */
import { focusShownPage } from '../workspace/boxFocus';

export function SkipToPage({ selectedBoxId }: { readonly selectedBoxId: string | null }) {
  return (
    <a
      id="skip-to-page"
      href="#canvas-area"
      className="sr-only rounded-lg bg-blue-600 px-3 py-1.5 text-xs font-bold text-white focus:not-sr-only focus:absolute focus:top-2 focus:left-2 focus:z-50"
      onClick={(event) => {
        if (focusShownPage(selectedBoxId)) event.preventDefault();
      }}
    >
      Skip to the page
    </a>
  );
}
