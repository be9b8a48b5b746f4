import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import '../styles.css';
import { FindRedactPanel } from './FindRedactPanel';
import type { FindMatch } from './findSummary';
import { click, mountView, unmountAll } from './viewTestKit';

const match = (page: number, x = 1): FindMatch => ({ page, bbox: { x, y: 1, w: 5, h: 2 } });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

async function setup(results: Record<string, FindMatch[]>, addedCounts: number[] = []) {
  const searches: string[] = [];
  const redactions: [readonly FindMatch[], string][] = [];
  const jumps: number[] = [];
  const shown: (readonly FindMatch[])[] = [];
  const view = await mountView(
    <FindRedactPanel
      theme="light"
      onSearch={(phrase, options) => {
        searches.push(options?.wholeWord ? `${phrase} (whole words)` : phrase);
        return results[`${phrase.trim().toLowerCase()}${options?.wholeWord ? ' (whole words)' : ''}`] ?? [];
      }}
      onShowMatches={(matches) => shown.push(matches)}
      onRedactAll={(matches, phrase) => {
        redactions.push([matches, phrase]);
        return addedCounts.shift() ?? 0;
      }}
      onJumpToPage={(p) => jumps.push(p)}
    />,
  );
  const input = view.container.querySelector('#find-redact-input') as HTMLInputElement;
  const type = async (text: string) => {
    await act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
  };
  const advance = async (ms: number) => act(async () => vi.advanceTimersByTime(ms));
  const text = (id: string) => view.container.querySelector(`#${id}`)?.textContent ?? null;
  return { view, input, type, advance, text, searches, redactions, jumps, shown };
}

describe('FindRedactPanel', () => {
  it('searches 220 ms after typing stops, restarting the wait on each change', async () => {
    const s = await setup({ iban: [match(2), match(1), match(2, 9)] });
    await s.type('ib');
    await s.advance(200);
    await s.type(' IBAN ');
    await s.advance(219);
    expect(s.searches).toEqual([]);
    // A sign of life from the first key, before the search runs.
    expect(s.text('find-redact-count')).toBe('Searching…');
    await s.advance(1);
    expect(s.searches).toEqual([' IBAN ']);
    expect(s.text('find-redact-count')).toBe('3 matches on 2 pages');
    expect(s.view.container.textContent).not.toContain('Scanned pages have no searchable text.');
  });

  it('searches nothing for one character, spaces around it included', async () => {
    const s = await setup({});
    await s.type('  d ');
    await s.advance(300);
    expect(s.searches).toEqual([]);
    expect(s.text('find-redact-count')).toBeNull();
    expect(s.view.container.textContent).not.toContain('Scanned pages');
  });

  it('says so when nothing matches, with the hint about scans', async () => {
    const s = await setup({});
    await s.type('zz');
    await s.advance(220);
    expect(s.text('find-redact-count')).toBe('No matches');
    expect(s.text('find-redact-all')).toBeNull();
    expect(s.view.container.textContent).toContain('Scanned pages have no searchable text.');
  });

  it('redacts all, reports the result, jumps to the lowest page, and hides the result on typing', async () => {
    const s = await setup({ pay: [match(3), match(2)] }, [2, 0]);
    await s.type('pay');
    await s.advance(220);
    expect(s.text('find-redact-count')).toBe('2 matches on 2 pages');
    await click(s.view.container.querySelector('#find-redact-all'));
    expect(s.redactions).toEqual([[[match(3), match(2)], 'pay']]);
    expect(s.jumps).toEqual([2]);
    expect(s.text('find-redact-added')).toBe('Added 2. Review the boxes, then Burn.');
    expect(s.text('find-redact-count')).toBe('2 matches on 2 pages');

    await click(s.view.container.querySelector('#find-redact-all'));
    expect(s.text('find-redact-added')).toBe('Already redacted.');
    expect(s.jumps).toEqual([2, 2]);

    await s.type('payx');
    expect(s.text('find-redact-added')).toBeNull();
    // The old matches cannot be redacted while the new term waits.
    expect(s.text('find-redact-count')).toBe('Searching…');
    expect(s.text('find-redact-all')).toBeNull();
    await s.advance(220);
    expect(s.text('find-redact-count')).toBe('No matches');
  });

  it('waits for a search answered later, shows only the answer to the last term, and redacts only that', async () => {
    const answers = new Map<string, (found: FindMatch[]) => void>();
    const redactions: string[] = [];
    const view = await mountView(
      <FindRedactPanel
        theme="light"
        onSearch={(phrase) => new Promise<FindMatch[]>((resolve) => answers.set(phrase, resolve))}
        onRedactAll={(_matches, phrase) => {
          redactions.push(phrase);
          return 1;
        }}
        onJumpToPage={() => {}}
      />,
    );
    const input = view.container.querySelector('#find-redact-input') as HTMLInputElement;
    const type = async (text: string) =>
      act(async () => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    const count = () => view.container.querySelector('#find-redact-count')?.textContent;
    await type('Whit');
    await act(async () => vi.advanceTimersByTime(220));
    await type('Whitfield');
    await act(async () => vi.advanceTimersByTime(220));
    expect(count()).toBe('Searching…');
    // The first term's answer arrives last but one: it is never shown.
    await act(async () => answers.get('Whitfield')!([match(1), match(2)]));
    await act(async () => answers.get('Whit')!([match(5)]));
    expect(count()).toBe('2 matches on 2 pages');
    await click(view.container.querySelector('#find-redact-all'));
    expect(redactions).toEqual(['Whitfield']);
  });

  it('clears with the cross, which shows only while there is text; Enter leaves the field', async () => {
    const s = await setup({ pay: [match(1)] });
    expect(s.text('find-redact-clear')).toBeNull();
    await act(async () => s.input.focus());
    await s.type('pay');
    await act(async () => {
      s.input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    });
    expect(document.activeElement).not.toBe(s.input);
    const clear = s.view.container.querySelector('#find-redact-clear') as HTMLButtonElement;
    expect(clear.getAttribute('aria-label')).toBe('Clear search');
    await click(clear);
    expect(s.input.value).toBe('');
    expect(s.view.container.querySelector('#find-redact-clear')).toBeNull();
    expect(s.input.placeholder).toBe('Find & redact…');
  });

  it('counts occurrences per page, turns to a page from its count, and searches again for whole words', async () => {
    // The second occurrence runs over two lines: two areas, one match.
    const split = [{ ...match(1), occurrence: 1 }, { ...match(2), occurrence: 2 }, { ...match(2, 9), occurrence: 2 }, { ...match(4), occurrence: 3 }];
    const s = await setup({ field: split, 'field (whole words)': [split[3]] });
    await s.type('field');
    await s.advance(220);
    expect(s.text('find-redact-count')).toBe('3 matches on 3 pages');
    expect(s.text('find-redact-pages')).toBe('p.1: 1p.2: 1p.4: 1');
    expect(s.shown.at(-1)).toEqual(split);
    await click(s.view.container.querySelector('[data-find-page="4"]'));
    expect(s.jumps).toEqual([4]);

    await click(s.view.container.querySelector('#find-redact-whole-word'));
    expect(s.searches).toEqual(['field', 'field (whole words)']);
    expect(s.text('find-redact-count')).toBe('1 match on 1 page');
    expect(s.shown.at(-1)).toEqual([split[3]]);
    s.view.unmount();
    expect(s.shown.at(-1)).toEqual([]);
  });
});
