/** Test-only helpers for the workspace views: mounting with act, recording callbacks, clicking. */
import { act, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface MountedView {
  readonly container: HTMLDivElement;
  rerender(element: ReactElement): Promise<void>;
  unmount(): void;
}

const live = new Set<MountedView>();

export async function mountView(element: ReactElement, style = ''): Promise<MountedView> {
  const container = document.createElement('div');
  container.style.cssText = style;
  document.body.append(container);
  const root: Root = createRoot(container);
  await act(async () => root.render(element));
  const view: MountedView = {
    container,
    rerender: async (next) => act(async () => root.render(next)),
    unmount: () => {
      act(() => root.unmount());
      container.remove();
      live.delete(view);
    },
  };
  live.add(view);
  return view;
}

export function unmountAll(): void {
  for (const view of [...live]) view.unmount();
}

export type Call = [name: string, ...args: unknown[]];

/** Named callbacks that record every call into `calls`, answering with `returns` where given. */
export function recordCallbacks<K extends string>(
  calls: Call[],
  names: readonly K[],
  returns: Partial<Record<K, (...args: unknown[]) => unknown>> = {},
  // Any: each view types its callbacks differently; recorded fakes must fit them all.
): Record<K, (...args: any[]) => any> {
  const entries = names.map((name) => [
    name,
    (...args: unknown[]) => {
      calls.push([name, ...args]);
      return returns[name]?.(...args);
    },
  ]);
  return Object.fromEntries(entries);
}

export async function click(el: Element | null): Promise<void> {
  if (!el) throw new Error('nothing to click');
  await act(async () => (el as HTMLElement).click());
}

export async function pressAt(el: Element): Promise<void> {
  const r = el.getBoundingClientRect();
  await act(async () => {
    el.dispatchEvent(
      new PointerEvent('pointerdown', { bubbles: true, cancelable: true, clientX: r.left + 1, clientY: r.top + 1, pointerId: 1 }),
    );
  });
}

export function byTitle(root: ParentNode, title: string): HTMLElement {
  const el = root.querySelector(`[title="${CSS.escape(title)}"]`);
  if (!el) throw new Error(`no element titled ${title}`);
  return el as HTMLElement;
}

export function byText(root: ParentNode, text: string, selector = 'button'): HTMLElement {
  const el = [...root.querySelectorAll(selector)].find((e) => e.textContent?.trim() === text);
  if (!el) throw new Error(`no ${selector} reading ${text}`);
  return el as HTMLElement;
}

export function isShown(el: Element): boolean {
  return (el as HTMLElement).offsetParent !== null || getComputedStyle(el).position === 'fixed';
}

export const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
