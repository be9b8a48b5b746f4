/** Checks shared by the scanned-document flows and the reading benchmark: boxes on the canvas against planted values. */
import type { Page } from 'playwright-core';
import type { PlantedValue } from './scanFixtures';

export interface ShownBox {
  readonly id: string;
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

/** A page script giving the boxes on the canvas, in percent of the page, read from where they are laid out. */
export const SHOWN_BOXES = `
  return [...document.querySelectorAll('[data-box-id]')].map((el) => {
    const sheet = el.offsetParent;
    const r = el.getBoundingClientRect();
    const p = sheet.getBoundingClientRect();
    return {
      id: el.getAttribute('data-box-id') ?? '',
      x: ((r.left - p.left) / p.width) * 100,
      y: ((r.top - p.top) / p.height) * 100,
      w: (r.width / p.width) * 100,
      h: (r.height / p.height) * 100,
    };
  });`;

/** The boxes on the canvas, in percent of the page. */
export async function shownBoxes(page: Page): Promise<ShownBox[]> {
  return (await page.evaluate(`(() => { ${SHOWN_BOXES} })()`)) as ShownBox[];
}

/** The box covers the printed value: all of its width and most of its height (a turned value's bounding box is loose). */
export function covers(box: ShownBox, value: PlantedValue): boolean {
  const w = Math.min(box.x + box.w, value.x + value.w) - Math.max(box.x, value.x);
  const h = Math.min(box.y + box.h, value.y + value.h) - Math.max(box.y, value.y);
  return w > 0 && h > 0 && w >= value.w * 0.95 && h >= value.h * 0.5;
}

/** The planted values that no box covers, as "kind value". */
export function missedValues(boxes: readonly ShownBox[], values: readonly PlantedValue[]): string[] {
  return values.filter((v) => !boxes.some((b) => covers(b, v))).map((v) => `${v.kind} ${v.value}`);
}

/**
 * The planted values that no row of the sidebar lists, as "kind value": a row may shorten a long
 * value to its first or last letters and digits, so three at the start or four at the end will do.
 */
export function unlistedValues(rows: readonly string[], values: readonly PlantedValue[]): string[] {
  const compact = (t: string) => t.replace(/\s/g, '');
  const listed = rows.map(compact);
  return values
    .filter((v) => !listed.some((r) => r.includes(compact(v.value).slice(0, 3)) || r.includes(compact(v.value).slice(-4))))
    .map((v) => `${v.kind} ${v.value}`);
}

/** The sidebar's rows of findings, as the page shows their text. */
export const SIDEBAR_ROWS = "return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);";

/** Installs an observer that notes the page time when the reading status appears and when it goes. */
export const WATCH_READING = `
  const times = (window.__readingTimes = {});
  const watcher = new MutationObserver(() => {
    const status = document.querySelector('#reading-status');
    if (status && times.started === undefined) times.started = performance.now();
    if (!status && times.started !== undefined && times.ended === undefined) { times.ended = performance.now(); watcher.disconnect(); }
  });
  watcher.observe(document.body, { childList: true, subtree: true });
  return true;`;
