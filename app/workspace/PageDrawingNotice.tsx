/**
 * Said over a page whose pixels are still being drawn, so that boxes over a blank sheet do not look
 * like the page itself. It fades in after a moment: a page drawn at once never shows it.
 */
export function PageDrawingNotice({ page }: { readonly page: number }) {
  return (
    <div
      data-page-drawing
      role="status"
      className="pointer-events-none absolute inset-x-0 top-6 z-20 flex justify-center [animation:murkel-fade-in_150ms_ease-out_80ms_both]"
    >
      <span className="flex items-center gap-2 rounded-full bg-zinc-900/85 px-3 py-1.5 text-xs font-semibold text-white shadow-lg">
        <span aria-hidden className="h-3 w-3 animate-spin rounded-full border-2 border-white/30 border-t-white motion-reduce:animate-none" />
        Drawing page {page}…
      </span>
    </div>
  );
}
