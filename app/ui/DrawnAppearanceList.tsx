/** Annotations listed by what their appearances draw where that is not what they say they hold: the page shows the drawing. */
import type { DrawnAppearance, PageModel } from '../model/studioState';
import { HiddenListSection } from './HiddenListSection';

export const DRAWN_HEADING = 'Annotations that draw other text';
export const DRAWN_NOTE = 'Checked by what they draw: the page shows their drawing, not what they hold.';

/** A file of thousands of annotations lists the first ones and counts the rest. */
const SHOWN = 50;

export function DrawnAppearanceList({ drawn }: { readonly drawn: readonly DrawnAppearance[] }) {
  if (drawn.length === 0) return null;
  return (
    <HiddenListSection id="drawn-appearances" heading={DRAWN_HEADING} count={drawn.length} note={DRAWN_NOTE}>
      <ul className="mt-0.5 space-y-0.5 pl-2">
        {drawn.slice(0, SHOWN).map((d, k) => (
          <li key={`${d.page}-${k}`} data-drawn-appearance className="min-w-0 text-zinc-500 dark:text-zinc-400">
            <div className="flex min-w-0 gap-1">
              <span className="shrink-0">
                P{d.page} {d.subtype} draws
              </span>
              <span className="min-w-0 truncate font-mono" title={d.draws}>
                {d.draws}
              </span>
            </div>
            <div className="truncate pl-2 text-zinc-400 dark:text-zinc-500" title={d.holds}>
              {d.holds ? `holds “${d.holds}”` : 'holds no text'}
            </div>
          </li>
        ))}
      </ul>
      {drawn.length > SHOWN && <p className="pl-2 text-zinc-400 dark:text-zinc-500">and {drawn.length - SHOWN} more</p>}
    </HiddenListSection>
  );
}

const NONE: readonly DrawnAppearance[] = [];

/** Every page's listing, in page order. */
export function drawnAppearancesOf(pages: readonly PageModel[]): readonly DrawnAppearance[] {
  const drawn = pages.flatMap((p) => p.drawnAppearances ?? NONE);
  return drawn.length === 0 ? NONE : drawn;
}
