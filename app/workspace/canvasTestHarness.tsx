/** Test-only helpers: a stateful host for the page view, fake documents and pointer events. */
import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import type { DocumentInfo, PageModel, Tool } from '../model/studioState';
import type { Raster } from '../model/raster';
import type { BBox, RedactionBox } from '../model/redactionBox';
import { PageCanvas, type PageCanvasProps } from './PageCanvas';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function fakeDoc(type: 'pdf' | 'image' = 'pdf', sha = 'a'.repeat(64), totalPages = 1): DocumentInfo {
  return {
    type,
    file: new File([], type === 'pdf' ? 'fixture.pdf' : 'fixture.jpg'),
    name: type === 'pdf' ? 'fixture.pdf' : 'fixture.jpg',
    sizeBytes: 0,
    totalPages,
    originalSha256: sha,
  };
}

/** A raster filled with one colour. */
export function solidRaster(color: string, width = 40, height = 20): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = width;
  c.height = height;
  const ctx = c.getContext('2d')!;
  ctx.fillStyle = color;
  ctx.fillRect(0, 0, width, height);
  return c;
}

export function fakePage(
  pageNumber: number,
  width: number,
  height: number,
  render: (scale?: number) => Promise<Raster> = async () => solidRaster('#ffffff'),
): PageModel {
  return { pageNumber, width, height, detectedBoxes: [], textItems: [], renderPage: render };
}

export function makeBox(id: string, bbox: BBox, extra: Partial<RedactionBox> = {}): RedactionBox {
  return {
    id,
    refCode: id.toUpperCase(),
    category: 'custom',
    type: 'custom',
    label: `Box ${id}`,
    valuePreview: id,
    bbox,
    active: true,
    page: 1,
    style: 'blackout',
    ...extra,
  };
}

export type Call = [name: string, ...args: unknown[]];

type HostProps = Partial<PageCanvasProps> & { readonly calls: Call[]; readonly initialBoxes?: readonly RedactionBox[] };

/** Holds boxes, selection and tool the way the controller would, recording every callback. */
function CanvasHost({ calls, initialBoxes = [], ...overrides }: HostProps) {
  const [boxes, setBoxes] = useState(initialBoxes);
  const [selected, setSelected] = useState<string | null>(null);
  const record = (name: string, ...args: unknown[]) => calls.push([name, ...args]);
  const props: PageCanvasProps = {
    document: fakeDoc(),
    currentPage: 1,
    pdfPages: [fakePage(1, 1000, 500)],
    photoImageElement: null,
    boxes,
    selectedBoxId: selected,
    hoveredBoxId: null,
    activeTool: 'select' as Tool,
    zoom: 1,
    isBurned: false,
    theme: 'light',
    onZoomChange: (z) => record('onZoomChange', z),
    onTransformStart: () => record('onTransformStart'),
    onSelectBox: (id) => {
      record('onSelectBox', id);
      setSelected(id);
    },
    onUpdateBBox: (id, bbox) => {
      record('onUpdateBBox', id, bbox);
      setBoxes((list) => list.map((b) => (b.id === id ? { ...b, bbox } : b)));
    },
    onRemoveBox: (id) => {
      record('onRemoveBox', id);
      setBoxes((list) => list.filter((b) => b.id !== id));
    },
    onUpdateStyle: (id, style, color) => record('onUpdateStyle', id, style, color),
    onAddCustomBox: (page, bbox) => record('onAddCustomBox', page, bbox),
    ...overrides,
  };
  return <PageCanvas {...props} />;
}

export interface Mounted {
  readonly root: Root;
  readonly container: HTMLDivElement;
  readonly calls: Call[];
  rerender(props: Partial<HostProps>): Promise<void>;
  unmount(): void;
}

export async function mountCanvas(props: Omit<HostProps, 'calls'> = {}, size = { width: 1200, height: 800 }): Promise<Mounted> {
  const container = document.createElement('div');
  container.style.cssText = `width:${size.width}px;height:${size.height}px;position:fixed;left:0;top:0;`;
  document.body.append(container);
  const root = createRoot(container);
  const calls: Call[] = [];
  let current = props;
  await act(async () => root.render(<CanvasHost calls={calls} {...current} />));
  return {
    root,
    container,
    calls,
    async rerender(next) {
      current = { ...current, ...next };
      await act(async () => root.render(<CanvasHost calls={calls} {...current} />));
    },
    unmount() {
      act(() => root.unmount());
      container.remove();
    },
  };
}

export async function firePointer(
  type: 'pointerdown' | 'pointermove' | 'pointerup' | 'pointercancel',
  target: EventTarget,
  clientX: number,
  clientY: number,
  pointerId = 1,
  pointerType: 'mouse' | 'pen' | 'touch' = 'mouse',
): Promise<void> {
  await act(async () => {
    target.dispatchEvent(
      new PointerEvent(type, {
        clientX,
        clientY,
        pointerId,
        bubbles: true,
        cancelable: true,
        button: 0,
        buttons: type === 'pointerup' || type === 'pointercancel' ? 0 : 1,
        isPrimary: true,
        pointerType,
      }),
    );
  });
}

/** Press on a target, move through the given points, release at the last one. */
export async function drag(target: Element, from: [number, number], ...to: [number, number][]): Promise<void> {
  await firePointer('pointerdown', target, ...from);
  for (const point of to) await firePointer('pointermove', window, ...point);
  const last = to[to.length - 1] ?? from;
  await firePointer('pointerup', window, ...last);
}

export function center(el: Element): [number, number] {
  const r = el.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
}
