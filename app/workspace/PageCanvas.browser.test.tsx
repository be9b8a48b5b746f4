import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { page, userEvent } from 'vitest/browser';
import '../styles.css';
import type { Raster } from '../model/raster';
import { center, drag, fakeDoc, fakePage, firePointer, makeBox, mountCanvas, solidRaster, type Mounted } from './canvasTestHarness';

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

const q = (selector: string) => {
  const el = mounted!.container.querySelector(selector);
  if (!el) throw new Error(`missing ${selector}`);
  return el as HTMLElement;
};
const frameOf = (id: string) => q(`[data-box-id="${id}"] [data-box-frame]`);
const pageRect = () => q('[data-page]').getBoundingClientRect();
/** A point on the page given in page percent. */
const at = (x: number, y: number): [number, number] => {
  const r = pageRect();
  return [r.left + (x / 100) * r.width, r.top + (y / 100) * r.height];
};
const names = () => mounted!.calls.map(([name]) => name).filter((n) => n !== 'onZoomChange');
const lastBBox = () => {
  const updates = mounted!.calls.filter(([name]) => name === 'onUpdateBBox');
  return updates[updates.length - 1]?.[2];
};

// The page is 1000 by 500 at zoom 1, so one percent is 10 px across and 5 px down.
describe('select and move', () => {
  it('selects, starts one undo step, then moves from the press copy and clamps to the page', async () => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 50, y: 10, w: 30, h: 20 })] });
    const [cx, cy] = center(frameOf('a'));
    await drag(frameOf('a'), [cx, cy], [cx + 50, cy + 25], [cx + 5000, cy - 5000]);
    expect(names()).toEqual(['onSelectBox', 'onTransformStart', 'onUpdateBBox', 'onUpdateBBox']);
    expect(mounted.calls.find(([n]) => n === 'onSelectBox')).toEqual(['onSelectBox', 'a']);
    const updates = mounted.calls.filter(([n]) => n === 'onUpdateBBox').map(([, , b]) => b);
    expect(updates[0]).toEqual({ x: 55, y: 15, w: 30, h: 20 });
    expect(updates[1]).toEqual({ x: 70, y: 0, w: 30, h: 20 });
  });

  it.each(['pen', 'touch'] as const)('moves with a %s as with a mouse, and boxes never scroll by touch', async (kind) => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 10, y: 10, w: 20, h: 20 })] });
    const [cx, cy] = center(frameOf('a'));
    await firePointer('pointerdown', frameOf('a'), cx, cy, 3, kind);
    await firePointer('pointermove', window, cx + 100, cy + 50, 3, kind);
    await firePointer('pointerup', window, cx + 100, cy + 50, 3, kind);
    expect(lastBBox()).toEqual({ x: 20, y: 20, w: 20, h: 20 });
    for (const el of [frameOf('a'), q('[data-handle="se"]'), q('[data-rotate-handle]')]) {
      expect(getComputedStyle(el).touchAction).toBe('none');
    }
    expect(getComputedStyle(q('[data-page-view]')).touchAction).toBe('auto');
    await mounted.rerender({ activeTool: 'draw' });
    expect(getComputedStyle(q('[data-page-view]')).touchAction).toBe('none');
    expect(getComputedStyle(q('[data-page]')).touchAction).toBe('none');
  });

  it('moves the box instead of drawing a zone with the draw tool', async () => {
    mounted = await mountCanvas({ activeTool: 'draw', initialBoxes: [makeBox('a', { x: 10, y: 10, w: 20, h: 20 })] });
    const [cx, cy] = center(frameOf('a'));
    await drag(frameOf('a'), [cx, cy], [cx + 100, cy]);
    expect(names()).toEqual(['onSelectBox', 'onTransformStart', 'onUpdateBBox']);
    expect(lastBBox()).toEqual({ x: 20, y: 10, w: 20, h: 20 });
  });

  it('ignores other pointers while a gesture runs and stops following after release', async () => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 10, y: 10, w: 20, h: 20 })] });
    const [cx, cy] = center(frameOf('a'));
    await firePointer('pointerdown', frameOf('a'), cx, cy, 7);
    await firePointer('pointermove', window, cx + 900, cy, 8);
    await firePointer('pointerup', window, cx, cy, 7);
    await firePointer('pointermove', window, cx + 100, cy, 7);
    expect(names()).toEqual(['onSelectBox', 'onTransformStart']);
  });
});

describe('resize handles', () => {
  const box = { x: 10, y: 20, w: 20, h: 30 };
  it.each([
    ['w', [40, 0], { x: 29, w: 1 }],
    ['w', [-50, 0], { x: 0, w: 30 }],
    ['e', [100, 0], { w: 90 }],
    ['e', [-100, 0], { w: 1 }],
    ['n', [0, 50], { y: 49, h: 1 }],
    ['s', [0, 100], { h: 80 }],
    ['nw', [-5, -5], { x: 5, y: 15, w: 25, h: 35 }],
    ['se', [-50, -50], { w: 1, h: 1 }],
    ['ne', [5, -40], { y: 0, w: 25, h: 50 }],
    ['sw', [-20, 10], { x: 0, w: 30, h: 40 }],
  ] as const)('%s dragged by %o percent', async (handle, [px, py], expected) => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', box)] });
    await firePointer('pointerdown', frameOf('a'), ...center(frameOf('a')));
    await firePointer('pointerup', window, ...center(frameOf('a')));
    mounted.calls.length = 0;
    const el = q(`[data-handle="${handle}"]`);
    const [hx, hy] = center(el);
    await drag(el, [hx, hy], [hx + px * 10, hy + py * 5]);
    expect(names()).toEqual(['onSelectBox', 'onTransformStart', 'onUpdateBBox']);
    const result = lastBBox() as typeof box;
    const want = { ...box, ...expected };
    for (const key of ['x', 'y', 'w', 'h'] as const) expect(result[key]).toBeCloseTo(want[key], 6);
  });
});

describe('rotation', () => {
  /** Pointer at `degrees` clockwise from straight up around the box centre. */
  const around = ([cx, cy]: [number, number], degrees: number, radius = 120): [number, number] => {
    const a = ((degrees - 90) * Math.PI) / 180;
    return [cx + radius * Math.cos(a), cy + radius * Math.sin(a)];
  };

  it.each([
    [47, 45],
    [49, 49],
    [358, 0],
    [-10, 350],
  ])('the handle turned %d degrees reads %d', async (turn, expected) => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 40, y: 40, w: 20, h: 20 })] });
    await firePointer('pointerdown', frameOf('a'), ...center(frameOf('a')));
    await firePointer('pointerup', window, ...center(frameOf('a')));
    mounted.calls.length = 0;
    const c = center(frameOf('a'));
    const handle = q('[data-rotate-handle]');
    await firePointer('pointerdown', handle, ...around(c, 0));
    expect(q('[data-box-id="a"]').textContent).toContain('0°');
    await firePointer('pointermove', window, ...around(c, turn));
    await firePointer('pointerup', window, ...around(c, turn));
    expect(names()).toEqual(['onSelectBox', 'onTransformStart', 'onUpdateBBox']);
    expect(lastBBox()).toEqual({ x: 40, y: 40, w: 20, h: 20, rotation: expected });
  });

  it('steps +45 from 315 to 0 through the label bar, which then hides the reset button', async () => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 40, y: 40, w: 20, h: 20, rotation: 315 })] });
    await act(async () => frameOf('a').click());
    mounted.calls.length = 0;
    const reset = () => mounted!.container.querySelector('[aria-label="Reset angle to 0°"]');
    expect(reset()).not.toBeNull();
    await act(async () => (q('[aria-label="Rotate +45°"]') as HTMLButtonElement).click());
    expect(names()).toEqual(['onTransformStart', 'onUpdateBBox']);
    expect(lastBBox()).toEqual({ x: 40, y: 40, w: 20, h: 20, rotation: 0 });
    expect(reset()).toBeNull();
  });

  it('on a small box the label bar buttons stay clickable over the rotation handle, which stays grabbable', async () => {
    await page.viewport(1280, 800);
    // 12 % of 1000 px: the handle then lies over the bar's buttons.
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 40, y: 40, w: 12, h: 10 }, { refCode: 'FIN-01' })] });
    await act(async () => frameOf('a').click());
    const handle = q('[data-rotate-handle]').getBoundingClientRect();
    for (const label of ['Switch Redaction Style', 'Rotate +45°', 'Remove Redaction Box (Delete)']) {
      const button = q(`[aria-label="${label}"]`);
      const hit = document.elementFromPoint(...center(button));
      expect(button.contains(hit), label).toBe(true);
    }
    const rotate = q('[aria-label="Rotate +45°"]').getBoundingClientRect();
    expect(rotate.left < handle.right && handle.left < rotate.right).toBe(true);
    const top = document.elementFromPoint(handle.left + handle.width / 2, handle.top + 2);
    expect(q('[data-rotate-handle]').contains(top)).toBe(true);
  });

  it('label bar buttons do not start a move of the box', async () => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 40, y: 40, w: 20, h: 20 }, { style: 'whiteout' })] });
    await act(async () => frameOf('a').click());
    mounted.calls.length = 0;
    const cycle = q('[aria-label="Switch Redaction Style"]');
    await firePointer('pointerdown', cycle, ...center(cycle));
    await firePointer('pointerup', window, ...center(cycle));
    await act(async () => cycle.click());
    await act(async () => (q('[aria-label="Remove Redaction Box (Delete)"]') as HTMLButtonElement).click());
    expect(mounted.calls.filter(([n]) => n !== 'onZoomChange')).toEqual([
      ['onUpdateStyle', 'a', 'blur', undefined],
      ['onRemoveBox', 'a'],
    ]);
  });
});

describe('draw a zone', () => {
  it.each([
    ['down-right', [10, 20], [30, 60]],
    ['up-left', [30, 60], [10, 20]],
  ] as const)('dragged %s gives the same box', async (_dir, from, to) => {
    const [fx, fy] = from;
    mounted = await mountCanvas({ activeTool: 'draw' });
    await drag(q('[data-page]'), at(fx, fy), at(fx + 5, fy + 5), at(to[0], to[1]));
    expect(names()).toEqual(['onTransformStart', 'onAddCustomBox']);
    const [, page, bbox] = mounted.calls.find(([n]) => n === 'onAddCustomBox')!;
    expect(page).toBe(1);
    const b = bbox as { x: number; y: number; w: number; h: number };
    expect([b.x, b.y, b.w, b.h].map((v) => Math.round(v * 1000) / 1000)).toEqual([10, 20, 20, 40]);
  });

  it.each([
    [1, 10, false],
    [10, 1, false],
    [1.01, 1.01, true],
  ])('a zone of %d by %d percent adds a box: %s', async (w, h, adds) => {
    mounted = await mountCanvas({ activeTool: 'draw' });
    // Exact fractions of a page positioned at whole pixels keep the edges exact.
    await drag(q('[data-page]'), at(50, 50), at(50 + w, 50 + h));
    expect(names().includes('onAddCustomBox')).toBe(adds);
    expect(mounted.container.querySelector('[data-zone-outline]')).toBeNull();
  });

  it('ends at the page edge when dragged beyond it, and adds on cancel as on release', async () => {
    mounted = await mountCanvas({ activeTool: 'draw' });
    const page = q('[data-page]');
    await firePointer('pointerdown', page, ...at(80, 70));
    await firePointer('pointermove', window, ...at(150, 200));
    expect(q('[data-zone-outline]').style.width).toBe('20%');
    await firePointer('pointercancel', window, ...at(150, 200));
    const [, , bbox] = mounted.calls.find(([n]) => n === 'onAddCustomBox')!;
    expect(bbox).toEqual({ x: 80, y: 70, w: 20, h: 30 });
  });

  it('gives the same box at any zoom', async () => {
    const results: unknown[] = [];
    for (const zoom of [1, 0.5, 1.7]) {
      mounted = await mountCanvas({ activeTool: 'draw', zoom });
      await drag(q('[data-page]'), at(12.5, 25), at(37.5, 75));
      results.push(mounted.calls.find(([n]) => n === 'onAddCustomBox')?.[2]);
      mounted.unmount();
      mounted = null;
    }
    expect(results[0]).toEqual({ x: 12.5, y: 25, w: 25, h: 50 });
    expect(results[1]).toEqual(results[0]);
    expect(results[2]).toEqual(results[0]);
  });
});

describe('page presses by tool', () => {
  it('deselects on the page with select, on the background with draw, and pans with pan', async () => {
    mounted = await mountCanvas({ activeTool: 'select', zoom: 2 });
    await firePointer('pointerdown', q('[data-page]'), ...at(50, 50));
    await firePointer('pointerup', window, ...at(50, 50));
    expect(names()).toEqual(['onSelectBox']);

    mounted.calls.length = 0;
    await mounted.rerender({ activeTool: 'draw' });
    await firePointer('pointerdown', q('[data-page-view]'), 2, 2);
    await firePointer('pointerup', window, 2, 2);
    expect(names()).toEqual(['onSelectBox']);

    mounted.calls.length = 0;
    await mounted.rerender({ activeTool: 'pan' });
    const view = q('[data-page-view]');
    view.scrollLeft = 100;
    view.scrollTop = 100;
    await drag(q('[data-page]'), [600, 400], [560, 370]);
    expect([view.scrollLeft, view.scrollTop]).toEqual([140, 130]);
    expect(names()).toEqual([]);
  });

  it('a dismissed box does not take the press; its click only selects it', async () => {
    mounted = await mountCanvas({ activeTool: 'draw', initialBoxes: [makeBox('d', { x: 10, y: 10, w: 30, h: 30 }, { active: false })] });
    const frame = frameOf('d');
    expect(frame.title).toBe('Redaction dismissed. Click to re-activate.');
    await drag(frame, at(15, 15), at(25, 25));
    await act(async () => frame.click());
    expect(names()).toEqual(['onTransformStart', 'onAddCustomBox', 'onSelectBox']);
  });
});

describe('page bitmap', () => {
  function deferred() {
    let resolve!: (r: Raster) => void;
    const promise = new Promise<Raster>((r) => (resolve = r));
    return { promise, resolve };
  }
  const canvas = () => q('canvas') as HTMLCanvasElement;
  const pixel = () => Array.from(canvas().getContext('2d')!.getImageData(1, 1, 1, 1).data);

  it('never shows a render that arrives after the page changed, and releases every raster', async () => {
    const first = deferred();
    const second = deferred();
    const pages = [fakePage(1, 1000, 500, () => first.promise), fakePage(2, 1000, 500, () => second.promise)];
    mounted = await mountCanvas({ pdfPages: pages, currentPage: 1 });
    await mounted.rerender({ currentPage: 2 });
    const green = solidRaster('#00ff00');
    const red = solidRaster('#ff0000');
    await act(async () => second.resolve(green));
    await act(async () => first.resolve(red));
    expect(pixel()).toEqual([0, 255, 0, 255]);
    expect([green.width, red.width]).toEqual([0, 0]);
  });

  it('logs a failed render of the current page only', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    let failFirst!: (e: Error) => void;
    const pages = [
      fakePage(1, 1000, 500, () => new Promise<Raster>((_, reject) => (failFirst = reject))),
      fakePage(2, 1000, 500, () => Promise.reject(new Error('broken page'))),
    ];
    mounted = await mountCanvas({ pdfPages: pages, currentPage: 1 });
    await mounted.rerender({ currentPage: 2 });
    await act(async () => failFirst(new Error('stale')));
    expect(warn.mock.calls).toEqual([['PDF page render failed:', new Error('broken page')]]);
    warn.mockRestore();
  });

  it('blanks the page while the next page renders, and says it is drawing it until it is drawn', async () => {
    const second = deferred();
    const pages = [fakePage(1, 1000, 500, async () => solidRaster('#ff0000')), fakePage(2, 1000, 500, () => second.promise)];
    mounted = await mountCanvas({ pdfPages: pages, currentPage: 1 });
    expect(pixel()).toEqual([255, 0, 0, 255]);
    expect(document.querySelector('[data-page-drawing]')).toBeNull();
    await mounted.rerender({ currentPage: 2 });
    expect(canvas().width).toBe(0);
    expect(q('[data-page-drawing]')?.textContent).toBe('Drawing page 2…');
    await act(async () => second.resolve(solidRaster('#0000ff')));
    expect(document.querySelector('[data-page-drawing]')).toBeNull();
    expect(pixel()).toEqual([0, 0, 255, 255]);
  });

  it('fits a new document once its page size is known, and keeps the zoom on same-size pages', async () => {
    await page.viewport(1000, 800);
    mounted = await mountCanvas(
      { pdfPages: [fakePage(1, 595, 842), fakePage(2, 595, 842)] },
      { width: 1000, height: 700 },
    );
    const zooms = () => mounted!.calls.filter(([n]) => n === 'onZoomChange').map(([, z]) => z);
    expect(zooms()).toEqual([0.74]);
    await mounted.rerender({ currentPage: 2 });
    expect(zooms()).toEqual([0.74]);
  });
});

describe('burned', () => {
  it('keeps the boxes as grabbable outlines that say why, shows the pill, and still reports a drawn zone', async () => {
    mounted = await mountCanvas({ isBurned: true, activeTool: 'draw', initialBoxes: [makeBox('a', { x: 10, y: 10, w: 20, h: 20 })] });
    const frame = q('[data-box-id="a"] [data-box-frame]') as HTMLElement;
    expect(frame.dataset.burned).toBe('true');
    expect(frame.title).toMatch(/Burnt into the output.*Burn again/);
    // No fill: the burnt pixels beneath stay visible.
    expect(getComputedStyle(frame).backgroundColor).toBe('rgba(0, 0, 0, 0)');
    expect(mounted.container.textContent).toContain('✓ Cryptographically Burned (Safe)');
    await drag(q('[data-page]'), at(50, 50), at(60, 60));
    expect(names()).toEqual(['onTransformStart', 'onAddCustomBox']);
  });

  it('lets a burnt box be dragged, which reports the move like any other', async () => {
    mounted = await mountCanvas({ isBurned: true, initialBoxes: [makeBox('a', { x: 10, y: 10, w: 20, h: 20 })] });
    await drag(q('[data-box-id="a"] [data-box-frame]'), at(20, 20), at(40, 20));
    expect(names().slice(0, 2)).toEqual(['onSelectBox', 'onTransformStart']);
    expect(names()).toContain('onUpdateBBox');
  });
});

describe('photo', () => {
  async function photo(width: number, height: number): Promise<HTMLImageElement> {
    const img = new Image();
    img.src = solidRaster('#0000ff', width, height).toDataURL('image/png');
    await img.decode();
    return img;
  }

  it.each([
    [2800, 1400, 1400, 700],
    [300, 200, 300, 200],
  ])('lays out a %d by %d photo at %d by %d and draws it', async (w, h, pw, ph) => {
    await page.viewport(1280, 800);
    mounted = await mountCanvas({ document: fakeDoc('image'), pdfPages: [], photoImageElement: await photo(w, h) });
    const canvas = q('canvas') as HTMLCanvasElement;
    expect([canvas.width, canvas.height]).toEqual([pw, ph]);
    expect(Array.from(canvas.getContext('2d')!.getImageData(pw / 2, ph / 2, 1, 1).data)).toEqual([0, 0, 255, 255]);
    const zoom = mounted.calls.find(([n]) => n === 'onZoomChange')?.[1] as number;
    expect(zoom).toBeLessThanOrEqual(1);
  });
});

describe('boxes from the keyboard', () => {
  // Real key presses, inside act so the state they cause is drawn before the next step.
  const keys = (text: string) => act(async () => userEvent.keyboard(text));
  const tab = () => act(async () => userEvent.tab());
  const key = (el: Element, init: KeyboardEventInit) =>
    act(async () => {
      el.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
    });

  it('tabs onto boxes by name, moves and resizes them, one undo step per press, and keeps the keys from the window', async () => {
    mounted = await mountCanvas({
      initialBoxes: [
        makeBox('a', { x: 10, y: 10, w: 20, h: 10 }, { label: 'Credit Card Number' }),
        makeBox('b', { x: 50, y: 50, w: 20, h: 10 }, { label: 'Direct Email', active: false }),
      ],
    });
    expect(frameOf('a').getAttribute('aria-label')).toBe('Credit Card Number, page 1, active');
    expect(frameOf('b').getAttribute('aria-label')).toBe('Direct Email, page 1, dismissed');
    const windowKeys: string[] = [];
    const listen = (e: KeyboardEvent) => windowKeys.push(e.key);
    window.addEventListener('keydown', listen);
    try {
      await tab();
      expect(document.activeElement).toBe(frameOf('a'));
      expect(names()).toEqual(['onSelectBox']);
      await keys('{ArrowRight}');
      // A held key repeats: still the same undo step.
      await key(frameOf('a'), { key: 'ArrowRight', repeat: true });
      await keys('{Shift>}{ArrowDown}{/Shift}');
      await keys('{Control>}{ArrowRight}{/Control}');
      expect(names().filter((n) => n === 'onTransformStart')).toHaveLength(3);
      expect(lastBBox()).toEqual({ x: 12, y: 20, w: 21, h: 10 });
      // Alt: one pixel of the page, which is 1000 wide and 500 high.
      await keys('{Alt>}{ArrowLeft}{/Alt}');
      await keys('{Alt>}{ArrowUp}{/Alt}');
      expect((lastBBox() as { x: number }).x).toBeCloseTo(11.9, 9);
      expect((lastBBox() as { y: number }).y).toBeCloseTo(19.8, 9);
      expect(windowKeys.filter((k) => k.startsWith('Arrow'))).toEqual([]);
      // A dismissed box is reached and named, but only the pointer-free keys act on it.
      await tab();
      expect(document.activeElement).toBe(frameOf('b'));
      mounted.calls.length = 0;
      await keys('{ArrowLeft}');
      expect(names()).toEqual([]);
    } finally {
      window.removeEventListener('keydown', listen);
    }
  });

  it('Enter opens the label bar to Tab, Escape returns to the box without deselecting it', async () => {
    mounted = await mountCanvas({ initialBoxes: [makeBox('a', { x: 40, y: 40, w: 20, h: 20 })] });
    const style = () => q('[aria-label="Switch Redaction Style"]');
    await tab();
    expect(style().tabIndex).toBe(-1);
    await keys('{Enter}');
    expect(document.activeElement).toBe(style());
    await tab();
    expect(document.activeElement).toBe(q('[aria-label="Rotate +45°"]'));
    const windowKeys: string[] = [];
    const listen = (e: KeyboardEvent) => windowKeys.push(e.key);
    window.addEventListener('keydown', listen);
    await keys('{Escape}');
    window.removeEventListener('keydown', listen);
    expect(document.activeElement).toBe(frameOf('a'));
    expect(windowKeys).toEqual([]);
    expect(style().tabIndex).toBe(-1);
  });

  it('Delete removes the focused box and focus goes on to the next box, then to the page', async () => {
    mounted = await mountCanvas({
      initialBoxes: [makeBox('a', { x: 10, y: 10, w: 20, h: 10 }), makeBox('b', { x: 50, y: 50, w: 20, h: 10 })],
    });
    await tab();
    await keys('{Delete}');
    expect(mounted.calls.filter(([n]) => n === 'onRemoveBox')).toEqual([['onRemoveBox', 'a']]);
    expect(document.activeElement).toBe(frameOf('b'));
    await keys('{Backspace}');
    expect(document.activeElement).toBe(q('[data-page]'));
  });
});

describe('window resize', () => {
  it('keeps a fitted photo fitted as the window is resized, and leaves a zoom the user chose', async () => {
    const photo = solidRaster('#ffffff', 1600, 1200) as unknown as HTMLImageElement;
    mounted = await mountCanvas({ document: fakeDoc('image'), photoImageElement: photo }, { width: 1000, height: 700 });
    const zooms = () => mounted!.calls.filter(([n]) => n === 'onZoomChange').map(([, z]) => z as number);
    expect(zooms()).toHaveLength(1);
    const [first] = zooms();
    await mounted.rerender({ zoom: first });
    // A change of the view alone (a status bar above it) is no resize of the window: the zoom stays.
    mounted.container.style.height = '500px';
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    expect(zooms()).toHaveLength(1);
    mounted.container.style.width = '600px';
    window.dispatchEvent(new Event('resize'));
    await expect.poll(zooms).toHaveLength(2);
    const [, second] = zooms();
    expect(second).toBeLessThan(first);
    // The user zooms in: a later resize no longer takes the zoom back to a fit.
    await mounted.rerender({ zoom: 1.5 });
    mounted.container.style.width = '900px';
    window.dispatchEvent(new Event('resize'));
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    await act(async () => {});
    expect(zooms()).toHaveLength(2);
  });
});
