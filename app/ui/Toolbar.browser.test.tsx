import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import { page, userEvent } from 'vitest/browser';
import '../styles.css';
import { Toolbar, type ToolbarProps } from './Toolbar';
import { MobileActionBar } from './MobileActionBar';
import { byText, byTitle, click, isShown, mountView, pressAt, recordCallbacks, unmountAll, wait, type Call } from './viewTestKit';

const TOOLBAR_CALLBACKS = [
  'onUndo',
  'onRedo',
  'onSetTool',
  'onSetStyle',
  'onApplyStyleToAll',
  'onClearCanvas',
  'onBurnRedactions',
  'onOpenExportModal',
] as const;

let calls: Call[];
beforeEach(async () => {
  calls = [];
  await page.viewport(1280, 800);
});
afterEach(unmountAll);

function toolbar(overrides: Partial<ToolbarProps> = {}) {
  const props: ToolbarProps = {
    activeTool: 'select',
    activeStyle: 'blackout',
    customColor: '#475569',
    activeCount: 3,
    totalBoxesCount: 4,
    isBurned: false,
    theme: 'light',
    hasSelectedBox: false,
    canUndo: true,
    canRedo: false,
    ...recordCallbacks(calls, TOOLBAR_CALLBACKS),
    ...overrides,
  };
  return <Toolbar {...props} />;
}

const palette = () => document.getElementById('preset-palette');

describe('Toolbar', () => {
  it('shows the selected box style, and applies the style it shows to all', async () => {
    const { container } = await mountView(toolbar({ hasSelectedBox: true, selectedBoxStyle: 'blur' }));
    expect(container.querySelector('[aria-label="Blur"]')!.getAttribute('aria-pressed')).toBe('true');
    expect(byTitle(container, 'Blackout: Solid opaque black legal censor box').getAttribute('aria-pressed')).toBe('false');
    await click(byText(container, 'Apply to All'));
    // A style set on the selected box is that box's alone, so what the toolbar shows is what the user means.
    expect(calls).toEqual([['onApplyStyleToAll', 'blur', '#475569']]);
  });

  it('says that blur and mosaic hide as well as black, and offers Soften only for a selected drawn zone', async () => {
    const { container, rerender } = await mountView(toolbar());
    for (const label of ['Blur', 'Mosaic']) {
      expect(container.querySelector(`[aria-label="${label}"]`)!.getAttribute('title')).toMatch(/never from what is under it: hides text and faces as well as black does$/);
    }
    const soften = () => container.querySelector<HTMLButtonElement>('[aria-label="Soften (not for text or faces)"]')!;
    expect(soften().title).toMatch(/^Soften \(not for text or faces\): blurs what is really under the box/);
    // No box selected, or a finding selected: nothing to soften.
    expect(soften().disabled).toBe(true);
    await rerender(toolbar({ hasSelectedBox: true, selectedBoxStyle: 'blackout', selectedBoxMaySoften: false }));
    expect(soften().disabled).toBe(true);
    await rerender(toolbar({ hasSelectedBox: true, selectedBoxStyle: 'blackout', selectedBoxMaySoften: true }));
    await click(soften());
    expect(calls).toEqual([['onSetStyle', 'soften']]);
    await rerender(toolbar({ hasSelectedBox: true, selectedBoxStyle: 'soften', selectedBoxMaySoften: true }));
    expect(soften().getAttribute('aria-pressed')).toBe('true');
  });

  it('sets tools and styles, and keeps undo and redo disabled when not possible', async () => {
    const { container } = await mountView(toolbar());
    await click(container.querySelector('[aria-label="Draw Zone"]'));
    await click(container.querySelector('[aria-label="Mosaic"]'));
    await click(container.querySelector('[aria-label="Redo"]'));
    await click(container.querySelector('[aria-label="Undo"]'));
    expect(calls).toEqual([['onSetTool', 'draw'], ['onSetStyle', 'mosaic'], ['onUndo']]);
    expect((container.querySelector('[aria-label="Redo"]') as HTMLButtonElement).className).toContain('opacity-30');
  });

  it('restyles with the selected box colour before opening the palette, and a preset closes it', async () => {
    const { container, rerender } = await mountView(toolbar({ hasSelectedBox: true, selectedBoxStyle: 'blackout', selectedBoxColor: '#123456' }));
    await click(container.querySelector('[aria-label="Color"]'));
    expect(calls).toEqual([['onSetStyle', 'custom', '#123456']]);
    expect(palette()!.innerText).toMatch(/^Preset Palettes\n/);
    await click(byText(palette()!, 'Dark Forest'));
    expect(calls.at(-1)).toEqual(['onSetStyle', 'custom', '#064e3b']);
    expect(palette()).toBeNull();

    await rerender(toolbar({ customColor: '#064e3b' }));
    await click(container.querySelector('[aria-label="Color"]'));
    const checked = palette()!.querySelector('[aria-label="Current colour"]')!.closest('button')!;
    expect(checked.textContent).toContain('Dark Forest');
  });

  it('passes typed colours through unchanged, keeps the palette open, and checks no preset for upper case', async () => {
    const { container } = await mountView(toolbar({ customColor: '#064E3B' }));
    await click(container.querySelector('[aria-label="Color"]'));
    expect(palette()!.querySelector('[aria-label="Current colour"]')).toBeNull();
    const field = palette()!.querySelector('input[type="text"]') as HTMLInputElement;
    await act(async () => {
      field.focus();
    });
    await page.elementLocator(field).fill('#ABCDEF');
    expect(calls.at(-1)).toEqual(['onSetStyle', 'custom', '#ABCDEF']);
    expect(palette()).not.toBeNull();
  });

  it('is a radio group: focus on the checked colour, arrows choose, Escape gives focus back to Color', async () => {
    const { container, rerender } = await mountView(toolbar({ customColor: '#1e3a8a' }));
    const color = container.querySelector<HTMLButtonElement>('[aria-label="Color"]')!;
    await act(async () => color.focus());
    await act(async () => userEvent.keyboard('{Enter}'));
    const radios = () => [...palette()!.querySelectorAll<HTMLElement>('[role="radio"]')];
    expect(palette()!.closest('dialog')!.matches(':modal')).toBe(true);
    expect(document.activeElement?.textContent).toContain('Corporate Blue');
    expect(document.activeElement?.getAttribute('aria-checked')).toBe('true');
    calls.length = 0;
    await act(async () => userEvent.keyboard('{ArrowDown}'));
    expect(calls).toEqual([['onSetStyle', 'custom', '#7f1d1d']]);
    await rerender(toolbar({ customColor: '#7f1d1d' }));
    expect(document.activeElement).toBe(radios()[3]);
    expect(radios().map((r) => r.getAttribute('aria-checked'))).toEqual(['false', 'false', 'false', 'true', 'false', 'false']);
    // Only the checked option is a Tab stop.
    expect(radios().map((r) => r.tabIndex)).toEqual([-1, -1, -1, 0, -1, -1]);
    await act(async () => userEvent.keyboard('{Escape}'));
    expect(palette()).toBeNull();
    expect(document.activeElement).toBe(color);
  });

  it('closes on a press outside, which reaches nothing else', async () => {
    const { container } = await mountView(toolbar());
    await click(container.querySelector('[aria-label="Color"]'));
    calls.length = 0;
    await pressAt(document.querySelector('[data-palette-catcher]')!);
    expect(palette()).toBeNull();
    expect(calls).toEqual([]);
  });

  it('closes a second time from the Color button itself, but not from the press that opened it', async () => {
    const { container } = await mountView(toolbar());
    const color = container.querySelector('[aria-label="Color"]')!;
    await click(color);
    await wait(80);
    expect(palette()).not.toBeNull();
    await click(color);
    expect(palette()).toBeNull();
  });

  it('opens near the right edge of a 600 px window at left 380', async () => {
    await page.viewport(600, 800);
    const { container } = await mountView(toolbar(), 'padding-left: 470px; width: 600px; box-sizing: border-box;');
    const color = container.querySelector('[aria-label="Color"]')!;
    expect(color.getBoundingClientRect().left).toBeGreaterThan(380);
    await click(color);
    expect(palette()!.getBoundingClientRect().left).toBe(380);
    expect(palette()!.getBoundingClientRect().width).toBe(208);
  });

  it('shows no Clear without boxes and counts 0; after a burn reads Burned ✓ and burns again', async () => {
    const { container, rerender } = await mountView(toolbar({ totalBoxesCount: 0, activeCount: 0 }));
    expect(container.querySelector('[aria-label="Clear"]')).toBeNull();
    expect(container.textContent).toContain('Burn (0)');
    await rerender(toolbar({ isBurned: true }));
    await click(byText(container, 'Burned ✓'));
    expect(calls).toEqual([['onBurnRedactions']]);
  });
});

describe('the More menu below 1024 px', () => {
  const more = () => document.getElementById('toolbar-more') as HTMLButtonElement;
  const focusedId = () => document.activeElement?.id;

  it('reaches Apply to All and the new-findings switch by keys, and gives focus back on Escape', async () => {
    await page.viewport(900, 700);
    const toggles: string[] = [];
    await mountView(toolbar({ activeStyle: 'mosaic', styleForFindings: true, onToggleStyleForFindings: () => toggles.push('toggle') }));
    expect(more().getAttribute('aria-haspopup')).toBe('menu');
    await act(async () => more().focus());
    await act(async () => userEvent.keyboard('{Enter}'));
    expect(more().getAttribute('aria-expanded')).toBe('true');
    expect(focusedId()).toBe('more-apply-to-all');
    await act(async () => userEvent.keyboard('{ArrowDown}'));
    expect(focusedId()).toBe('more-style-findings');
    expect(document.activeElement?.getAttribute('aria-checked')).toBe('true');
    await act(async () => userEvent.keyboard('{ArrowDown}'));
    expect(focusedId()).toBe('more-apply-to-all');
    await act(async () => userEvent.keyboard('{Enter}'));
    expect(calls).toEqual([['onApplyStyleToAll', 'mosaic', '#475569']]);
    expect(document.querySelector('[role="menu"]')).toBeNull();
    expect(focusedId()).toBe('toolbar-more');
    await act(async () => userEvent.keyboard('{Enter}'));
    await act(async () => userEvent.keyboard('{Escape}'));
    expect(document.querySelector('[role="menu"]')).toBeNull();
    expect(focusedId()).toBe('toolbar-more');
    expect(toggles).toEqual([]);
  });

  it('closes on a press elsewhere, which still reaches its target', async () => {
    await page.viewport(900, 700);
    const { container } = await mountView(toolbar());
    await click(more());
    expect(document.querySelector('[role="menu"]')).not.toBeNull();
    const blackout = container.querySelector('[aria-label="Blackout"]')!;
    await pressAt(blackout);
    await click(blackout);
    expect(document.querySelector('[role="menu"]')).toBeNull();
    expect(calls).toEqual([['onSetStyle', 'blackout']]);
  });
});

describe('width thresholds', () => {
  const actionBar = (open = false) => (
    <MobileActionBar
      activeCount={2}
      totalBoxesCount={2}
      isBurned={false}
      theme="dark"
      canUndo={false}
      canRedo
      isMobileSidebarOpen={open}
      {...recordCallbacks(calls, ['onUndo', 'onRedo', 'onBurnRedactions', 'onOpenExportModal', 'onToggleMobileSidebar', 'onClearCanvas'])}
    />
  );

  it.each([
    [1280, { apply: true, more: false, undo: true, burn: true, bar: false }],
    [900, { apply: false, more: true, undo: true, burn: true, bar: false }],
    [800, { apply: false, more: true, undo: true, burn: true, bar: false }],
    [600, { apply: false, more: true, undo: false, burn: false, bar: true }],
  ])('at %d px', async (width, expected) => {
    await page.viewport(width, 800);
    const { container } = await mountView(
      <>
        {toolbar()}
        {actionBar()}
      </>,
    );
    const tb = container.querySelector('#toolbar')!;
    expect({
      apply: isShown(byText(tb, 'Apply to All')),
      more: isShown(tb.querySelector('#toolbar-more')!),
      undo: isShown(tb.querySelector('[aria-label="Undo"]')!),
      burn: isShown(byText(tb, 'Burn (3)')),
      bar: isShown(container.querySelector('#mobile-action-bar')!),
    }).toEqual(expected);
  });

  it('the action bar toggles the drawer, clears, burns and exports; undo is dimmed when impossible', async () => {
    await page.viewport(600, 800);
    const { container } = await mountView(actionBar(true));
    const bar = container.querySelector('#mobile-action-bar')!;
    expect(byTitle(bar, 'Redaction Assistant').textContent).toBe('AI (2)');
    expect(byTitle(bar, 'Undo').className).toContain('opacity-25');
    await click(byTitle(bar, 'Undo'));
    await click(byTitle(bar, 'Redo'));
    await click(byTitle(bar, 'Redaction Assistant'));
    await click(byTitle(bar, 'Clear all zones'));
    await click(byTitle(bar, 'Burn Redactions: Permanently destroy sensitive text vectors and image pixels'));
    await click(byTitle(bar, 'Export & Share Sanitized File'));
    expect(calls.map(([n]) => n)).toEqual(['onRedo', 'onToggleMobileSidebar', 'onClearCanvas', 'onBurnRedactions', 'onOpenExportModal']);
  });
});
