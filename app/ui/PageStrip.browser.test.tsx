import { afterEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import type { PageModel } from '../model/studioState';
import type { PageReview } from '../workspace/reviewMarks';
import { PageStrip } from './PageStrip';
import { createThumbnailQueue } from './thumbnailQueue';
import { mountView, unmountAll } from './viewTestKit';
import '../styles.css';

afterEach(unmountAll);

/** Pages whose renders are logged and answered when the test says so, or at once. */
function fakePages(count: number, { holdRenders = false } = {}) {
  const rendered: number[] = [];
  const pending: (() => void)[] = [];
  let running = 0;
  let mostAtOnce = 0;
  const pages: PageModel[] = Array.from({ length: count }, (_, i) => ({
    pageNumber: i + 1,
    width: 612,
    height: 792,
    detectedBoxes: [],
    textItems: [],
    renderPage: (scale = 2) =>
      new Promise((resolve) => {
        rendered.push(i + 1);
        running += 1;
        mostAtOnce = Math.max(mostAtOnce, running);
        const finish = () => {
          running -= 1;
          const canvas = document.createElement('canvas');
          canvas.width = Math.round(612 * scale);
          canvas.height = Math.round(792 * scale);
          resolve(canvas);
        };
        if (holdRenders) pending.push(finish);
        else finish();
      }),
  }));
  return { pages, rendered, pending, mostAtOnce: () => mostAtOnce };
}

const review = (page: number): PageReview => ({ page, activeBoxes: 0, viewed: page === 1, unchecked: null, uncertain: 0 });

async function until(check: () => boolean, what: string) {
  for (let i = 0; i < 200 && !check(); i += 1) await act(async () => new Promise((r) => setTimeout(r, 25)));
  if (!check()) throw new Error(`never ${what}`);
}

describe('thumbnails', () => {
  it('draws only what is in view, one at a time, however long the document', async () => {
    const fake = fakePages(200);
    const view = await mountView(
      <PageStrip
        reviews={fake.pages.map((p) => review(p.pageNumber))}
        currentPage={1}
        pages={fake.pages}
        boxes={[]}
        withThumbnails
        isBusy={false}
        theme="light"
        onGoToPage={() => undefined}
        onShowShortcuts={() => undefined}
      />,
      'height: 600px; display: flex;',
    );
    const drawn = () => view.container.querySelectorAll('[data-thumbnail="drawn"]').length;
    await until(() => drawn() >= 3, 'drew the first thumbnails');
    // Settle, then check that the far pages were never asked for.
    await act(async () => new Promise((r) => setTimeout(r, 400)));

    expect(fake.rendered.length).toBeLessThan(12);
    expect(fake.rendered.every((p) => p <= 12)).toBe(true);
    expect(fake.mostAtOnce()).toBe(1);
    // The thumbnail raster is small: about 88 layout pixels wide, not the page's two-fold render.
    const canvas = view.container.querySelector<HTMLCanvasElement>('[data-strip-page="1"] canvas')!;
    expect(canvas.width).toBeLessThanOrEqual(176);
  });
});

describe('the thumbnail queue', () => {
  it('draws nothing while held, draws the latest request first, and drops a withdrawn one', async () => {
    const fake = fakePages(4, { holdRenders: true });
    const queue = createThumbnailQueue(() => 1);
    queue.setHeld(true);
    const first = queue.request(fake.pages[0]);
    const second = queue.request(fake.pages[1]);
    const third = queue.request(fake.pages[2]);
    expect(fake.rendered).toEqual([]);
    third.withdraw();
    expect(await third.image).toBeNull();
    queue.setHeld(false);
    expect(fake.rendered).toEqual([2]);
    fake.pending.shift()!();
    expect(await second.image).not.toBeNull();
    await until(() => fake.rendered.length === 2, 'drew the next');
    expect(fake.rendered).toEqual([2, 1]);
    fake.pending.shift()!();
    const image = await first.image;
    // A page drawn once is given again without a second render.
    expect(await queue.request(fake.pages[0]).image).toBe(image);
    expect(fake.rendered).toEqual([2, 1]);
  });

  it('lets the oldest thumbnails go beyond its limit, and draws them again when asked', async () => {
    const fake = fakePages(3);
    const queue = createThumbnailQueue(() => 1, 2);
    const first = await queue.request(fake.pages[0]).image;
    await queue.request(fake.pages[1]).image;
    // Asking for the first again makes it the latest, so the second is let go next.
    expect(await queue.request(fake.pages[0]).image).toBe(first);
    await queue.request(fake.pages[2]).image;
    expect(fake.rendered).toEqual([1, 2, 3]);
    expect(await queue.request(fake.pages[0]).image).toBe(first);
    const again = await queue.request(fake.pages[1]).image;
    expect(again).not.toBeNull();
    expect(fake.rendered).toEqual([1, 2, 3, 2]);
  });
});
