/** Moving keyboard focus between boxes on the canvas, by their frames in the page's DOM order. */

const FRAME = '[data-box-frame]';

/** The frame of the box with that id, once it is drawn. */
export function boxFrame(id: string, root: ParentNode = document): HTMLElement | null {
  return root.querySelector<HTMLElement>(`[data-box-id="${CSS.escape(id)}"] ${FRAME}`);
}

/** Focuses the box's frame after the next paint, when a box just added is in the page. */
export function focusBoxWhenDrawn(id: string): void {
  requestAnimationFrame(() => boxFrame(id)?.focus());
}

/**
 * Where focus goes when the box whose frame is given goes away: the next box of the page, else
 * the previous one, else the page itself.
 */
export function focusAfterRemoval(frame: HTMLElement): () => void {
  const page = frame.closest<HTMLElement>('[data-page]');
  const frames = page ? [...page.querySelectorAll<HTMLElement>(FRAME)] : [];
  const index = frames.indexOf(frame);
  const target = frames[index + 1] ?? frames[index - 1] ?? page;
  return () => target?.focus();
}

/** Takes focus to the shown page: its selected box, else its first box, else the page itself. */
export function focusShownPage(selectedId: string | null, root: ParentNode = document): boolean {
  const page = root.querySelector<HTMLElement>('[data-page]');
  if (!page) return false;
  const target = (selectedId ? boxFrame(selectedId, page) : null) ?? page.querySelector<HTMLElement>(FRAME) ?? page;
  target.focus();
  return true;
}
