import { afterEach, describe, expect, it, vi } from 'vitest';
import { DOWNLOAD_OUTCOME_EVENT, createOutcomeWaiter, parseDownloadOutcome } from './downloadOutcome';

const outcome = (detail: unknown) => new CustomEvent(DOWNLOAD_OUTCOME_EVENT, { detail });

afterEach(() => vi.useRealTimers());

describe('download outcomes from the shell', () => {
  it.each([
    [{ suggestedName: 'a.pdf', ok: true, path: '/d/a.pdf' }, { suggestedName: 'a.pdf', ok: true, path: '/d/a.pdf' }],
    [{ suggestedName: 'a.pdf', ok: false, error: 'the folder is read-only' }, { suggestedName: 'a.pdf', ok: false, error: 'the folder is read-only' }],
    [{ suggestedName: 'a.pdf', ok: false }, { suggestedName: 'a.pdf', ok: false, error: 'the file could not be written' }],
    [{ suggestedName: 'a.pdf', ok: true }, null],
    [{ ok: true, path: '/d/a.pdf' }, null],
    ['a.pdf', null],
  ])('parses %j', (detail, parsed) => expect(parseDownloadOutcome(detail)).toEqual(parsed));

  it('gives each outcome to the oldest waiter of that name, ignores others, and times out to null', async () => {
    vi.useFakeTimers();
    const target = new EventTarget();
    const wait = createOutcomeWaiter(target);
    const first = wait('a.pdf', 1000);
    const second = wait('a.pdf', 1000);
    const other = wait('b.png', 1000);
    target.dispatchEvent(outcome({ suggestedName: 'c.pdf', ok: true, path: '/d/c.pdf' }));
    target.dispatchEvent(outcome({ suggestedName: 'a.pdf', ok: true, path: '/d/a.pdf' }));
    target.dispatchEvent(outcome({ suggestedName: 'a.pdf', ok: false, error: 'the disk is full' }));
    expect(await first).toMatchObject({ ok: true, path: '/d/a.pdf' });
    expect(await second).toMatchObject({ ok: false, error: 'the disk is full' });
    vi.advanceTimersByTime(1000);
    expect(await other).toBeNull();
  });
});
