import '../styles.css';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { page, userEvent } from 'vitest/browser';
import type { DocumentInfo } from '../model/studioState';
import { HeaderBar, type HeaderBarProps } from './HeaderBar';
import { button, cleanup, click, render } from './renderForTest';

afterEach(cleanup);

const doc: DocumentInfo = {
  type: 'pdf',
  file: new File(['x'], 'a-rather-long-statement-name-for-may-2026.pdf'),
  name: 'a-rather-long-statement-name-for-may-2026.pdf',
  sizeBytes: 1_572_864,
  totalPages: 3,
  originalSha256: '0'.repeat(64),
};

function setup(overrides: Partial<HeaderBarProps> = {}) {
  const props: HeaderBarProps = {
    document: doc,
    zoom: 1,
    theme: 'light',
    firmName: '',
    onToggleTheme: vi.fn(),
    onZoomChange: vi.fn(),
    onFitPage: vi.fn(),
    onReset: vi.fn(),
    onSaveFirmName: vi.fn(),
    ...overrides,
  };
  return { props, view: render(<HeaderBar {...props} />) };
}

describe('HeaderBar', () => {
  it('shows the document, its size and zoom, and maps the zoom controls', () => {
    const { props, view } = setup({ zoom: 0.15 });
    const c = view.container;
    expect(c.querySelector('#doc-name')!.getAttribute('title')).toBe(doc.name);
    expect(c.querySelector('#doc-size')!.textContent).toBe('(1.50 MB)');
    expect(c.querySelector('#zoom-percent')!.textContent).toBe('15%');
    click(button(c, 'Zoom Out'));
    expect(props.onZoomChange).toHaveBeenLastCalledWith(0.3);
    click(button(c, 'Zoom In'));
    expect(props.onZoomChange).toHaveBeenLastCalledWith(0.3);
    click(c.querySelector('#zoom-percent'));
    click(button(c, 'Fit Page'));
    expect(props.onFitPage).toHaveBeenCalledTimes(2);
    click(button(c, 'Open another file'));
    expect(props.onReset).toHaveBeenCalledTimes(1);
    expect(c.textContent).toContain('Files stay on device');
  });

  it('switches theme with the right tooltip for each theme', () => {
    const { props, view } = setup({ theme: 'light' });
    click(button(view.container, 'Switch to Dark Mode'));
    expect(props.onToggleTheme).toHaveBeenCalledTimes(1);
    view.rerender(<HeaderBar {...props} theme="dark" />);
    expect(button(view.container, 'Switch to Light Mode')).toBeTruthy();
  });

  it('at 700 px hides name, size and zoom, shows the pill without words and "New File" with its word', async () => {
    await page.viewport(700, 800);
    try {
      const { view } = setup();
      const c = view.container;
      const shown = (el: Element | null | undefined) => !!el && getComputedStyle(el).display !== 'none' && (el as HTMLElement).offsetParent !== null;
      expect(shown(c.querySelector('#doc-name'))).toBe(false);
      expect(shown(c.querySelector('#zoom-controls'))).toBe(false);
      expect(shown(c.querySelector('#device-pill'))).toBe(true);
      expect(shown([...c.querySelectorAll('#device-pill span')].find((s) => s.textContent === 'Files stay on device'))).toBe(false);
      expect(shown([...c.querySelectorAll('#new-file span')].find((s) => s.textContent === 'New File'))).toBe(true);
    } finally {
      await page.viewport(1280, 800);
    }
  });

  it('pulses its device dot a few times and then keeps still, so an idle window runs no animation', async () => {
    await page.viewport(1280, 800);
    setup();
    const dot = document.querySelector('[data-device-dot]')!;
    const running = dot.getAnimations();
    expect(running.length).toBe(1);
    expect(running[0].effect?.getComputedTiming().iterations).toBe(3);
  });

  it('without a document shows only the mark, the theme switch, the pill and the signature', () => {
    const { view } = setup({ document: null });
    const c = view.container;
    expect(c.querySelector('#doc-name')).toBeNull();
    expect(c.querySelector('#zoom-controls')).toBeNull();
    expect(c.querySelector('#new-file')).toBeNull();
    expect(c.querySelector('img')!.alt).toBe('Murkel Studio');
  });

  it('saves and clears the firm name from the signature popover', async () => {
    const { props, view } = setup();
    const c = view.container;
    click(c.querySelector('#firm-name-button'));
    const input = c.querySelector<HTMLInputElement>('[data-testid="firm-name-input"]')!;
    await page.elementLocator(input).fill('  Orrelby & Partners  ');
    click(button(c, 'Save'));
    expect(props.onSaveFirmName).toHaveBeenLastCalledWith('  Orrelby & Partners  ');
    expect(c.querySelector('[data-testid="firm-name-input"]')).toBeNull();
    view.rerender(<HeaderBar {...props} firmName="Orrelby & Partners" />);
    click(c.querySelector('#firm-name-button'));
    expect(c.querySelector<HTMLInputElement>('[data-testid="firm-name-input"]')!.value).toBe('Orrelby & Partners');
    click(button(c, 'Clear'));
    expect(props.onSaveFirmName).toHaveBeenLastCalledWith('');
    // Escape closes the popover without saving.
    click(c.querySelector('#firm-name-button'));
    await page.elementLocator(c.querySelector('[data-testid="firm-name-input"]')!).fill('Draft');
    await userEvent.keyboard('{Escape}');
    await vi.waitFor(() => expect(c.querySelector('[data-testid="firm-name-input"]')).toBeNull());
    expect(props.onSaveFirmName).toHaveBeenCalledTimes(2);
  });

  it('opens the signature panel as a modal on the field, and Escape gives focus back to the button named by its word', async () => {
    const { view } = setup();
    const signButton = view.container.querySelector<HTMLButtonElement>('#firm-name-button')!;
    expect(signButton.getAttribute('aria-label')).toMatch(/^Sign\b/);
    signButton.focus();
    click(signButton);
    const input = view.container.querySelector<HTMLInputElement>('[data-testid="firm-name-input"]')!;
    expect(input.closest('dialog')!.matches(':modal')).toBe(true);
    expect(document.activeElement).toBe(input);
    await userEvent.keyboard('{Escape}');
    await vi.waitFor(() => expect(view.container.querySelector('dialog')).toBeNull());
    expect(document.activeElement).toBe(signButton);
  });
});
