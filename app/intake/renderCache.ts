/** Rendered page images of one native document, kept in insertion order and capped. */

export const RENDER_CACHE_LIMIT = 6;

export function renderCacheKey(pageIndex: number, scale: number): string {
  return `${pageIndex}@${scale.toFixed(3)}`;
}

/**
 * A hit does not refresh an entry's place: the entry inserted earliest goes first, even if it
 * was just used, so the cache never reorders under a burn that walks every page.
 */
export class RenderCache {
  private readonly entries = new Map<string, string>();

  constructor(private readonly limit: number = RENDER_CACHE_LIMIT) {}

  get(key: string): string | undefined {
    return this.entries.get(key);
  }

  set(key: string, data: string): void {
    this.entries.set(key, data);
    while (this.entries.size > this.limit) {
      const oldest = this.entries.keys().next().value;
      if (oldest === undefined) break;
      this.entries.delete(oldest);
    }
  }

  clear(): void {
    this.entries.clear();
  }

  keys(): string[] {
    return [...this.entries.keys()];
  }
}
