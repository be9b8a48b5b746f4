import { describe, expect, it } from 'vitest';
import type { GreyImage, ReadOptions, ReadPage } from './ocr';
import { type PoolWorker, MAX_POOL_READERS, createReaderPool, readerPoolSize, readsAtOnce } from './readerPool';

/** An image whose width names it, so each caller can check that it got its own page back. */
const image = (n: number): GreyImage => ({ width: n, height: 1, pixels: new Uint8Array(n) });

interface HeldRead {
  readonly worker: number;
  readonly image: number;
  readonly finish: () => void;
  readonly fail: (error: unknown) => void;
}

/** Fake workers whose reads wait until the test finishes or fails them, one by one, in any order. */
function fakeWorkers() {
  const held: HeldRead[] = [];
  const ended: number[] = [];
  let started = 0;
  let running = 0;
  let mostAtOnce = 0;
  const start = (): PoolWorker => {
    const id = ++started;
    return {
      read: (img: GreyImage, _options?: ReadOptions) =>
        new Promise<ReadPage>((resolve, reject) => {
          running += 1;
          mostAtOnce = Math.max(mostAtOnce, running);
          const done = () => {
            running -= 1;
          };
          held.push({
            worker: id,
            image: img.width,
            finish: () => {
              done();
              resolve({ width: img.width, height: img.height, lines: [] });
            },
            fail: (error) => {
              done();
              reject(error);
            },
          });
        }),
      end: () => ended.push(id),
    };
  };
  return {
    start,
    held,
    ended,
    started: () => started,
    mostAtOnce: () => mostAtOnce,
    /** The held read of an image, taken out of the list. */
    take(n: number): HeldRead {
      const at = held.findIndex((h) => h.image === n);
      if (at < 0) throw new Error(`image ${n} is not being read`);
      return held.splice(at, 1)[0] as HeldRead;
    },
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('createReaderPool', () => {
  it('reads as many images at once as it has workers, in the order asked, and gives each caller its own page whatever order they finish in', async () => {
    const fake = fakeWorkers();
    const pool = createReaderPool(2, fake.start);
    const reads = [1, 2, 3, 4, 5].map((n) => pool.read(image(n)));
    await settle();
    expect(fake.held.map((h) => h.image)).toEqual([1, 2]);
    // Finishing the second frees its worker for the third; the first is still being read.
    fake.take(2).finish();
    await settle();
    expect(fake.held.map((h) => h.image)).toEqual([1, 3]);
    fake.take(3).finish();
    fake.take(1).finish();
    await settle();
    expect(fake.held.map((h) => h.image)).toEqual([4, 5]);
    fake.take(5).finish();
    fake.take(4).finish();
    expect((await Promise.all(reads)).map((p) => p.width)).toEqual([1, 2, 3, 4, 5]);
    expect(fake.mostAtOnce()).toBe(2);
    // Workers are kept between reads: two were started for five reads.
    expect(fake.started()).toBe(2);
    expect(readsAtOnce(pool)).toBe(2);
  });

  it('starts a worker only when a read needs one', async () => {
    const fake = fakeWorkers();
    const pool = createReaderPool(4, fake.start);
    const read = pool.read(image(7));
    await settle();
    expect(fake.started()).toBe(1);
    fake.take(7).finish();
    await read;
    void pool.read(image(8));
    await settle();
    expect(fake.started()).toBe(1);
  });

  it('a cancelled read that waits never reaches a worker; one under way ends its worker, and the next read starts a fresh one', async () => {
    const fake = fakeWorkers();
    const pool = createReaderPool(1, fake.start);
    const controller = new AbortController();
    const running = pool.read(image(1), { signal: controller.signal });
    const waiting = pool.read(image(2), { signal: controller.signal });
    const other = pool.read(image(3));
    await settle();
    controller.abort();
    await expect(running).rejects.toMatchObject({ name: 'AbortError' });
    await expect(waiting).rejects.toMatchObject({ name: 'AbortError' });
    expect(fake.ended).toEqual([1]);
    await settle();
    // The read that was not cancelled goes on, on a new worker; the cancelled ones never started.
    expect(fake.held.map((h) => [h.worker, h.image])).toEqual([
      [1, 1],
      [2, 3],
    ]);
    fake.take(3).finish();
    expect((await other).width).toBe(3);
    await expect(pool.read(image(4), { signal: controller.signal })).rejects.toMatchObject({ name: 'AbortError' });
  });

  it('cancelling a reading ends every worker that reads for it', async () => {
    const fake = fakeWorkers();
    const pool = createReaderPool(3, fake.start);
    const controller = new AbortController();
    const reads = [1, 2, 3].map((n) => pool.read(image(n), { signal: controller.signal }));
    await settle();
    controller.abort();
    for (const read of reads) await expect(read).rejects.toMatchObject({ name: 'AbortError' });
    expect([...fake.ended].sort()).toEqual([1, 2, 3]);
  });

  it('a worker that fails is ended and replaced; the failure goes to its caller only', async () => {
    const fake = fakeWorkers();
    const pool = createReaderPool(2, fake.start);
    const failing = pool.read(image(1));
    const fine = pool.read(image(2));
    const next = pool.read(image(3));
    await settle();
    fake.take(1).fail(new Error('engine crashed'));
    await expect(failing).rejects.toThrow('engine crashed');
    expect(fake.ended).toEqual([1]);
    await settle();
    expect(fake.held.map((h) => [h.worker, h.image])).toEqual([
      [2, 2],
      [3, 3],
    ]);
    fake.take(2).finish();
    fake.take(3).finish();
    expect((await Promise.all([fine, next])).map((p) => p.width)).toEqual([2, 3]);
  });

  it('a worker that cannot start fails the read that needed it, and the next read tries again', async () => {
    const fake = fakeWorkers();
    let refuse = true;
    const pool = createReaderPool(1, () => {
      if (refuse) throw new Error('no memory for the engine');
      return fake.start();
    });
    await expect(pool.read(image(1))).rejects.toThrow('no memory for the engine');
    refuse = false;
    const read = pool.read(image(2));
    await settle();
    fake.take(2).finish();
    expect((await read).width).toBe(2);
  });

  it('ending the pool ends its workers and turns away what waits', async () => {
    const fake = fakeWorkers();
    const pool = createReaderPool(1, fake.start);
    const running = pool.read(image(1));
    const waiting = pool.read(image(2));
    await settle();
    pool.end();
    await expect(running).rejects.toMatchObject({ name: 'AbortError' });
    await expect(waiting).rejects.toMatchObject({ name: 'AbortError' });
    expect(fake.ended).toEqual([1]);
  });
});

describe('a pool\'s other kind of reader', () => {
  it('takes turns in the same slots, on workers of its own: never more reads at once than the pool\'s size', async () => {
    const own = fakeWorkers();
    const other = fakeWorkers();
    const pool = createReaderPool(2, own.start);
    const kind = pool.otherKind(other.start);
    const first = pool.read(image(1));
    const reads = [2, 3, 4].map((n) => kind.read(image(n)));
    await settle();
    expect(own.held.map((h) => h.image)).toEqual([1]);
    expect(other.held.map((h) => h.image)).toEqual([2]);
    // The slot the pool's own read frees goes to the other kind's next read, on a worker of that kind.
    own.take(1).finish();
    await first;
    await settle();
    expect(other.held.map((h) => [h.worker, h.image])).toEqual([
      [1, 2],
      [2, 3],
    ]);
    other.take(2).finish();
    other.take(3).finish();
    await settle();
    other.take(4).finish();
    expect((await Promise.all(reads)).map((p) => p.width)).toEqual([2, 3, 4]);
    expect([own.started(), other.started()]).toEqual([1, 2]);
    expect(readsAtOnce(kind)).toBe(2);
  });

  it('ending it ends only its workers and reads; the pool\'s own go on', async () => {
    const own = fakeWorkers();
    const other = fakeWorkers();
    const pool = createReaderPool(2, own.start);
    const kind = pool.otherKind(other.start);
    const ownRead = pool.read(image(1));
    const running = kind.read(image(2));
    const waiting = kind.read(image(3));
    const ownNext = pool.read(image(4));
    await settle();
    kind.end();
    await expect(running).rejects.toMatchObject({ name: 'AbortError' });
    await expect(waiting).rejects.toMatchObject({ name: 'AbortError' });
    expect(other.ended).toEqual([1]);
    await settle();
    // The freed slot takes the pool's own next read.
    expect(own.held.map((h) => h.image)).toEqual([1, 4]);
    own.take(1).finish();
    own.take(4).finish();
    expect((await Promise.all([ownRead, ownNext])).map((p) => p.width)).toEqual([1, 4]);
    expect(own.ended).toEqual([]);
    // Ending the pool ends every kind's workers.
    const again = pool.otherKind(other.start);
    const lost = again.read(image(5));
    await settle();
    pool.end();
    await expect(lost).rejects.toMatchObject({ name: 'AbortError' });
    expect(other.ended).toEqual([1, 2]);
  });
});

describe('readerPoolSize', () => {
  it.each([
    { cores: 2, memory: undefined, size: 2 },
    { cores: 1, memory: undefined, size: 1 },
    { cores: 16, memory: undefined, size: MAX_POOL_READERS },
    { cores: 8, memory: 2, size: 2 },
    { cores: 8, memory: 0.5, size: 1 },
    { cores: 0, memory: undefined, size: 1 },
    { cores: undefined, memory: undefined, size: 1 },
    { cores: Number.NaN, memory: 8, size: 1 },
  ])('$cores cores and $memory GB give $size', ({ cores, memory, size }) => {
    expect(readerPoolSize(cores, memory)).toBe(size);
  });
});
