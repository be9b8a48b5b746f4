import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import { page, userEvent } from 'vitest/browser';
import '../styles.css';
import type { RedactionBox } from '../model/redactionBox';
import { AssistantSidebar, type AssistantSidebarProps } from './AssistantSidebar';
import { byText, byTitle, click, isShown, mountView, recordCallbacks, unmountAll, type Call } from './viewTestKit';

const CALLBACKS = [
  'onSelectBox',
  'onHoverBox',
  'onToggleActive',
  'onRemoveBox',
  'onApproveAll',
  'onDismissAll',
  'onUpdateStyle',
  'onJumpToPage',
  'onToggleStripExifGps',
  'onCloseMobile',
] as const;

function box(id: string, category: RedactionBox['category'], extra: Partial<RedactionBox> = {}): RedactionBox {
  return {
    id,
    refCode: id,
    category,
    type: 'custom',
    label: `Label ${id}`,
    valuePreview: `value ${id}`,
    bbox: { x: 1, y: 1, w: 5, h: 5 },
    active: true,
    page: 1,
    style: 'blackout',
    ...extra,
  };
}

const BOXES = [
  box('card', 'financial'),
  box('iban', 'financial', { page: 3, style: 'custom', customColor: '#064e3b' }),
  box('mail', 'contact', { style: 'mosaic' }),
  box('zone', 'custom', { active: false }),
];

let calls: Call[];
beforeEach(async () => {
  calls = [];
  await page.viewport(1280, 800);
});
afterEach(unmountAll);

function sidebar(overrides: Partial<AssistantSidebarProps> = {}) {
  return (
    <AssistantSidebar
      boxes={BOXES}
      selectedBoxId={null}
      hoveredBoxId={null}
      theme="light"
      {...recordCallbacks(calls, CALLBACKS)}
      {...overrides}
    />
  );
}

/** A spoken name, allowing the space a browser may put before a comma where hidden text joins visible text. */
const spoken = (name: string) => new RegExp(`^${name.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&').replace(/,/g, '\\s?,')}$`);
const row = (id: string) => document.querySelector(`[data-box-row="${id}"]`) as HTMLElement;
const card = (key: string) => document.querySelector(`[data-category="${key}"]`) as HTMLElement;

describe('AssistantSidebar', () => {
  it('counts over all pages and groups boxes in category order', async () => {
    const { container } = await mountView(sidebar());
    expect(container.textContent).toContain('3 of 4 suggestions active');
    expect(container.textContent).toContain('4 found');
    expect([...container.querySelectorAll('[data-category]')].map((c) => c.getAttribute('data-category'))).toEqual([
      'financial',
      'contact',
      'custom',
    ]);
    expect(card('financial').textContent).toContain('2/2');
    expect(card('custom').textContent).toContain('0/1');
    expect(row('zone').hasAttribute('data-dismissed')).toBe(true);
    await expect.element(page.getByRole('button', { name: spoken('Label zone, page 1, value zone, dismissed') })).toBeInTheDocument();
    expect(container.querySelector('[title="Close Assistant"]')).toBeNull();
  });

  it('lists each box as a named button with its selected state, chosen with the keyboard', async () => {
    const { rerender } = await mountView(sidebar());
    const choose = (id: string) => row(id).querySelector<HTMLButtonElement>('[data-row-choose]')!;
    expect(row('iban').tagName).toBe('LI');
    await expect.element(page.getByRole('button', { name: spoken('Label iban, page 3, value iban, active') })).toBe(choose('iban'));
    expect(choose('iban').hasAttribute('aria-current')).toBe(false);
    await act(async () => choose('iban').focus());
    await act(async () => userEvent.keyboard('{Enter}'));
    expect(calls).toEqual([
      ['onSelectBox', 'iban'],
      ['onJumpToPage', 3],
    ]);
    await rerender(sidebar({ selectedBoxId: 'iban' }));
    expect(choose('iban').getAttribute('aria-current')).toBe('true');
  });

  it('shows the empty state with zero counts', async () => {
    const { container } = await mountView(sidebar({ boxes: [] }));
    expect(container.textContent).toContain('0 of 0 suggestions active');
    expect(container.textContent).toContain('0 found');
    expect(container.textContent).toContain('No sensitive entities on this document');
    expect(container.textContent).toContain('Use Draw Zone (press D) to create custom redactions anywhere.');
  });

  it('says which pages nothing was checked on, instead of the empty state, and beside found boxes', async () => {
    const notice = ['Page 2 has no text layer: nothing on it was checked automatically. Draw zones over what must go.'];
    const empty = await mountView(sidebar({ boxes: [], unreadNotice: notice }));
    expect(empty.container.querySelector('#unread-pages')?.textContent).toBe(notice[0]);
    expect(empty.container.textContent).not.toContain('No sensitive entities on this document');
    empty.unmount();
    const withBoxes = await mountView(sidebar({ unreadNotice: notice }));
    expect(withBoxes.container.querySelector('#unread-pages')?.textContent).toBe(notice[0]);
    expect(withBoxes.container.querySelectorAll('[data-category]').length).toBe(3);
  });

  it('shows what the reading says of the document, each note on its own line', async () => {
    const notes = ['Page 1: a picture on the page was read, and what it shows was checked too.', 'The text in this photo was not read: it shows no print, only noise.'];
    const view = await mountView(sidebar({ readingNotes: notes }));
    expect([...view.container.querySelectorAll('#reading-notes p')].map((p) => p.textContent)).toEqual(notes);
    view.unmount();
    expect((await mountView(sidebar({ readingNotes: [] }))).container.querySelector('#reading-notes')).toBeNull();
  });

  it('selects a row and turns to its page; its own controls do neither', async () => {
    await mountView(sidebar());
    await click(row('iban'));
    expect(calls).toEqual([
      ['onSelectBox', 'iban'],
      ['onJumpToPage', 3],
    ]);
    calls.length = 0;
    await click(byTitle(row('iban'), 'Active (Click to disable)'));
    await click(byTitle(row('iban'), 'Current style: custom (Click to toggle)'));
    await click(byTitle(row('mail'), 'Current style: mosaic (Click to toggle)'));
    await click(byTitle(row('card'), 'Current style: blackout (Click to toggle)'));
    await click(byTitle(row('zone'), 'Disabled (Click to enable)'));
    await click(byTitle(row('card'), 'Delete this redaction box'));
    expect(calls).toEqual([
      ['onToggleActive', 'iban'],
      ['onUpdateStyle', 'iban', 'blackout'],
      ['onUpdateStyle', 'mail', 'blackout'],
      ['onUpdateStyle', 'card', 'whiteout'],
      ['onToggleActive', 'zone'],
      ['onRemoveBox', 'card'],
    ]);
  });

  it('reports hover, approves and dismisses a category without collapsing it, and collapses on the row', async () => {
    await mountView(sidebar());
    await act(async () => {
      row('card').dispatchEvent(new MouseEvent('mouseover', { bubbles: true, relatedTarget: document.body }));
    });
    await act(async () => {
      row('card').dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: document.body }));
    });
    await click(byTitle(card('financial'), 'Approve all in category'));
    await click(byTitle(card('financial'), 'Dismiss all in category'));
    expect(calls).toEqual([
      ['onHoverBox', 'card'],
      ['onHoverBox', null],
      ['onApproveAll', 'financial'],
      ['onDismissAll', 'financial'],
    ]);
    expect(row('card')).not.toBeNull();
    await click(byText(card('financial'), 'Financial Data', 'span'));
    expect(row('card')).toBeNull();
    await click(card('financial').querySelector('[aria-label="Expand category"]'));
    expect(row('card')).not.toBeNull();
  });

  it('shows the metadata card for a photo and the top slot for a PDF', async () => {
    const photo = await mountView(sidebar({ isImageDoc: true, stripExifGps: false }));
    expect(photo.container.textContent).toContain('EXIF GPS');
    expect(photo.container.textContent).toContain('Keep');
    expect(photo.container.textContent).toContain('Original camera model, timestamps & GPS are preserved in export');
    await click(photo.container.querySelector('input[type="checkbox"]'));
    expect(calls).toEqual([['onToggleStripExifGps']]);
    photo.unmount();

    const pdf = await mountView(sidebar({ topSlot: <div id="slot">slot</div> }));
    expect(pdf.container.querySelector('#slot')).not.toBeNull();
    expect(pdf.container.textContent).not.toContain('EXIF GPS');
  });

  it('is absent in a 600 px window until the drawer opens, which the backdrop and the cross close', async () => {
    await page.viewport(600, 800);
    const view = await mountView(sidebar());
    expect(view.container.querySelector('#assistant-sidebar')).toBeNull();
    await view.rerender(sidebar({ isOpenOnMobile: true }));
    const drawer = view.container.querySelector('#assistant-sidebar') as HTMLElement;
    expect(drawer.getBoundingClientRect().width).toBe(320);
    await click(view.container.querySelector('[data-drawer-backdrop]'));
    await click(byTitle(drawer, 'Close Assistant'));
    expect(calls).toEqual([['onCloseMobile'], ['onCloseMobile']]);
  });

  it('keeps collapsed categories when the window crosses 768 px', async () => {
    const view = await mountView(sidebar({ isOpenOnMobile: true }));
    await click(card('contact').querySelector('[aria-label="Collapse category"]'));
    await page.viewport(600, 800);
    await act(async () => {
      await new Promise((r) => requestAnimationFrame(r));
    });
    expect(view.container.querySelector('[data-drawer-backdrop]')).not.toBeNull();
    expect(row('mail')).toBeNull();
    expect(row('card')).not.toBeNull();
  });
});

describe('AssistantSidebar: findings of one kind on one page', () => {
  const SORT_CODES = [1, 2, 3].map((n) => box(`sort${n}`, 'financial', { label: 'Sort Code', valuePreview: `Sort code: ••-••-0${n}` }));
  const STATEMENT = [...SORT_CODES, box('acct', 'financial', { label: 'Bank Account' }), box('sort4', 'financial', { label: 'Sort Code', page: 2 })];
  const group = () => document.querySelector('[data-row-group="Sort Code"][data-page="1"]') as HTMLElement;
  const header = () => group().querySelector('button[aria-expanded]') as HTMLButtonElement;
  const shownRows = () => [...document.querySelectorAll<HTMLElement>('[data-box-row]')].filter(isShown).map((r) => r.dataset.boxRow);

  it('gathers them under one row with their count, opened and closed from the keyboard', async () => {
    await mountView(sidebar({ boxes: STATEMENT }));
    expect(group().textContent).toContain('Sort Code×3');
    // The lone sort code on page 2 and the account keep their own rows; the group's rows are out of sight.
    expect(shownRows()).toEqual(['acct', 'sort4']);
    expect(header().getAttribute('aria-expanded')).toBe('false');
    await act(async () => header().focus());
    await act(async () => userEvent.keyboard('{Enter}'));
    expect(header().getAttribute('aria-expanded')).toBe('true');
    expect(shownRows()).toEqual(['sort1', 'sort2', 'sort3', 'acct', 'sort4']);
    expect(calls).toEqual([['onJumpToPage', 1]]);
    // Each box of the group is still reached and dismissed on its own.
    await click(byTitle(row('sort2'), 'Active (Click to disable)'));
    expect(calls.at(-1)).toEqual(['onToggleActive', 'sort2']);
    await act(async () => header().focus());
    await act(async () => userEvent.keyboard('{Enter}'));
    expect(header().getAttribute('aria-expanded')).toBe('false');
    expect(shownRows()).toEqual(['acct', 'sort4']);
  });

  it('counts the dismissed ones and opens by itself when one of its boxes is selected', async () => {
    const boxes = STATEMENT.map((b) => (b.id === 'sort1' ? { ...b, active: false } : b));
    const { rerender } = await mountView(sidebar({ boxes }));
    expect(group().textContent).toContain('2/3');
    await rerender(sidebar({ boxes, selectedBoxId: 'sort3' }));
    expect(shownRows()).toContain('sort3');
  });

  it('toggles a tick with Enter, never removing the finding, and offers a skip to the page first', async () => {
    await mountView(sidebar());
    const tick = byTitle(row('card'), 'Active (Click to disable)');
    await act(async () => tick.focus());
    await act(async () => userEvent.keyboard('{Enter}'));
    expect(calls).toEqual([['onToggleActive', 'card']]);
    const skip = document.querySelector('#assistant-sidebar a#skip-to-page') as HTMLAnchorElement;
    expect(skip.textContent).toBe('Skip to the page');
    expect(document.querySelector('#assistant-sidebar a, #assistant-sidebar button')).toBe(skip);
  });
});
