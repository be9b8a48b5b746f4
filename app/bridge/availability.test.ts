import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAvailabilityProbe } from './availability';
import { errorText } from './errorText';

describe('nativeAvailability probe', () => {
  it('shares one probe between concurrent callers and never repeats a failed one', async () => {
    const logs = [vi.spyOn(console, 'error'), vi.spyOn(console, 'warn'), vi.spyOn(console, 'log')];
    let release!: (value: unknown) => void;
    const invoke = vi.fn(() => new Promise((_, reject) => (release = reject)));
    const probe = createAvailabilityProbe(() => true, invoke);
    const first = probe();
    const second = probe();
    release('command murkel-native|is_available not found');
    expect(await first).toBeNull();
    expect(await second).toBeNull();
    expect(await probe()).toBeNull();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith('is_available', {});
    // The shell without a native side is the normal case, so the failed probe is not logged.
    for (const log of logs) expect(log).not.toHaveBeenCalled();
  });

  it.each([
    ['available with platform', { available: true, platform: 'ios' }, { available: true, platform: 'ios' }],
    ['not available', { available: false, platform: 'android' }, null],
    ['available given as text', { available: 'true' }, null],
    ['empty answer', null, null],
  ])('%s', async (_, reply, expected) => {
    const probe = createAvailabilityProbe(() => true, async () => reply);
    expect(await probe()).toEqual(expected);
  });

  it('asks nothing outside the shell', async () => {
    const invoke = vi.fn();
    expect(await createAvailabilityProbe(() => false, invoke)()).toBeNull();
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe('errorText', () => {
  const cyclic: Record<string, unknown> = {};
  cyclic.self = cyclic;
  it.each([
    ['a text', 'PDF_LOCKED: password required', 'PDF_LOCKED: password required'],
    ['an Error', new Error('SAVE_UNSUPPORTED'), 'SAVE_UNSUPPORTED'],
    ['a record with a message', { message: 'PHOTOS_PERMISSION_DENIED' }, 'PHOTOS_PERMISSION_DENIED'],
    ['a null message', { message: null }, ''],
    ['a number', 5, '5'],
    ['a record without message', { code: 7 }, '{"code":7}'],
    ['undefined', undefined, 'undefined'],
    ['a cycle', cyclic, '[object Object]'],
  ])('%s', (_, failure, expected) => {
    expect(errorText(failure)).toBe(expected);
  });
});

afterEach(() => vi.restoreAllMocks());
