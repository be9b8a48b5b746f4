import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { LiveRegion, MESSAGE_LIFETIME_MS } from './LiveRegion';
import { announce } from './announcer';
import { mountView, unmountAll } from './viewTestKit';

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe('LiveRegion', () => {
  it('reads out each announcement, repeats included, and lets them go after a while', async () => {
    vi.useFakeTimers();
    const { container } = await mountView(<LiveRegion />);
    const region = container.querySelector('[role="status"]')!;
    expect(region.getAttribute('aria-live')).toBe('polite');
    act(() => {
      announce('2 matches on 2 pages.');
      announce('   ');
      announce('2 matches on 2 pages.');
    });
    expect([...region.children].map((p) => p.textContent)).toEqual(['2 matches on 2 pages.', '2 matches on 2 pages.']);
    act(() => vi.advanceTimersByTime(MESSAGE_LIFETIME_MS));
    expect(region.children).toHaveLength(0);
  });
});
