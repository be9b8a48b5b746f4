import { afterEach, describe, expect, it } from 'vitest';
import { type WorkerReply, workerRequests } from './workerRequests';

interface Reply extends WorkerReply {
  readonly value?: string;
}

/** A worker that keeps what it is sent, and answers when the test says. */
class FakeWorker {
  static started: FakeWorker[] = [];
  readonly sent: { id: number; [key: string]: unknown }[] = [];
  terminated = false;
  onmessage: ((event: MessageEvent<Reply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  constructor() {
    FakeWorker.started.push(this);
  }
  postMessage(message: { id: number }) {
    this.sent.push(message);
  }
  terminate() {
    this.terminated = true;
  }
  reply(data: Reply) {
    this.onmessage?.({ data } as MessageEvent<Reply>);
  }
}

const startFake = () => new FakeWorker() as unknown as Worker;
const options = { start: startFake, valueOf: (r: Reply) => r.value, failed: 'It failed', stopped: 'It stopped' };
const realWorker = globalThis.Worker;

afterEach(() => {
  FakeWorker.started = [];
  globalThis.Worker = realWorker;
});

describe('workerRequests', () => {
  it('answers each request with the reply that carries its id, in whatever order the replies come', async () => {
    globalThis.Worker = FakeWorker as unknown as typeof Worker;
    const requests = workerRequests(options);
    const first = requests.ask({ text: 'a' });
    const second = requests.ask({ text: 'b' });
    const [worker] = FakeWorker.started;
    expect(FakeWorker.started).toHaveLength(1);
    expect(worker.sent).toEqual([{ text: 'a', id: 1 }, { text: 'b', id: 2 }]);
    worker.reply({ id: 2, value: 'B' });
    worker.reply({ id: 1, error: 'no such page' });
    await expect(second).resolves.toBe('B');
    await expect(first).rejects.toThrow('no such page');
  });

  it('fails what waits when the worker stops, and leaves later work to the caller', async () => {
    globalThis.Worker = FakeWorker as unknown as typeof Worker;
    let stops = 0;
    const requests = workerRequests({ ...options, onStop: () => (stops += 1) });
    const waiting = requests.ask({});
    const [worker] = FakeWorker.started;
    worker.onerror?.(new Event('error'));
    await expect(waiting).rejects.toThrow('It stopped');
    expect(worker.terminated).toBe(true);
    expect(stops).toBe(1);
    expect(requests.available()).toBe(false);
    await expect(requests.ask({})).rejects.toThrow();
    expect(FakeWorker.started).toHaveLength(1);
  });

  it('is not available where workers cannot run or cannot start', () => {
    globalThis.Worker = undefined as unknown as typeof Worker;
    expect(workerRequests(options).available()).toBe(false);
    globalThis.Worker = FakeWorker as unknown as typeof Worker;
    const failing = workerRequests({
      ...options,
      start: () => {
        throw new Error('blocked by the page policy');
      },
    });
    expect(failing.available()).toBe(false);
  });

  it('rejects a reply with neither an answer nor an error with the stated failure', async () => {
    globalThis.Worker = FakeWorker as unknown as typeof Worker;
    const requests = workerRequests(options);
    const waiting = requests.ask({});
    FakeWorker.started[0].reply({ id: 1 });
    await expect(waiting).rejects.toThrow('It failed');
  });
});
