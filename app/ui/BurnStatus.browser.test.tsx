import { afterEach, describe, expect, it, vi } from 'vitest';
import { BurnStatus, type BurnStatusProps } from './BurnStatus';
import { button, cleanup, click, render } from './renderForTest';

afterEach(cleanup);

function show(overrides: Partial<BurnStatusProps>) {
  const props: BurnStatusProps = {
    isProcessing: false,
    progressText: '',
    burnProgress: null,
    burnFailure: null,
    theme: 'light',
    onCancelBurn: vi.fn(),
    onDismissFailure: vi.fn(),
    ...overrides,
  };
  return { props, container: render(<BurnStatus {...props} />).container };
}

describe('BurnStatus', () => {
  it('shows a running burn page by page, with a bar of the pages done and a Cancel', () => {
    const { props, container } = show({ isProcessing: true, burnProgress: { page: 3, count: 10 }, burnFailure: 'an older failure' });
    const strip = container.querySelector('#burn-progress')!;
    expect(strip.getAttribute('role')).toBe('status');
    expect(container.querySelector('#burn-progress-text')?.textContent).toBe('Burning page 3 of 10');
    expect(strip.querySelector('[role="progressbar"]')?.getAttribute('aria-valuenow')).toBe('20');
    // A running burn hides the failure of the one before.
    expect(container.querySelector('#burn-failure')).toBeNull();
    click(button(container, 'Cancel'));
    expect(props.onCancelBurn).toHaveBeenCalledTimes(1);
  });

  it('before pages are counted, shows the step text and a bar without a value', () => {
    const { container } = show({ isProcessing: true, progressText: 'Opening the original…' });
    expect(container.querySelector('#burn-progress-text')?.textContent).toBe('Opening the original…');
    expect(container.querySelector('[role="progressbar"]')?.hasAttribute('aria-valuenow')).toBe(false);
  });

  it('says why a burn failed until dismissed, and nothing at all when idle', () => {
    const { props, container } = show({ burnFailure: 'The disk is full.', theme: 'dark' });
    const strip = container.querySelector('#burn-failure')!;
    expect([strip.getAttribute('role'), strip.textContent]).toEqual(['alert', 'The disk is full.']);
    expect(strip.className).toContain('bg-rose-500/15');
    click(button(container, 'Dismiss'));
    expect(props.onDismissFailure).toHaveBeenCalledTimes(1);
    expect(show({}).container.innerHTML).toBe('');
  });
});
