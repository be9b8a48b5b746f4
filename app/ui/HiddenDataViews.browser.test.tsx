import { afterEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import { page } from 'vitest/browser';
import '../styles.css';
import type { HiddenDataProof } from '../model/burnTypes';
import type { HiddenDetail, HiddenReport } from '../model/hiddenData';
import { PDF_CATEGORIES } from '../model/hiddenData';
import type { Theme } from '../model/studioState';
import { AssistantSidebar } from './AssistantSidebar';
import { HiddenDataCard } from './HiddenDataCard';
import { HiddenDataProofPanel } from './HiddenDataProofPanel';
import type { HiddenReportState } from './useHiddenReport';
import { click, mountView, recordCallbacks, unmountAll } from './viewTestKit';

afterEach(unmountAll);

function pdfReport(found: Record<string, number | HiddenDetail[]>, unreadable: HiddenReport['unreadable'] = []): HiddenReport {
  return {
    kind: 'pdf',
    findings: PDF_CATEGORIES.map((category) => {
      const value = found[category] ?? 0;
      return Array.isArray(value) ? { category, count: value.length, details: value } : { category, count: value, details: [] };
    }),
    unreadable,
  };
}

const SOURCE = pdfReport(
  {
    info: [{ label: 'Author', value: 'Jane Example' }, { label: 'Creator tool', value: 'A very long creator tool name that must be cut rather than widen the sidebar card' }],
    attachments: [{ label: 'salaries.csv', value: '19 bytes' }],
    revisions: 3,
    layers: [{ label: 'Draft notes', value: 'hidden' }],
  },
  [{ category: 'xmp', reason: 'XMP packet ends inside <xmp:CreateDate>' }],
);

const ready = (report: HiddenReport): HiddenReportState => ({ status: 'ready', report });

function sidebarWithCard(theme: Theme, drawer: boolean) {
  const callbacks = recordCallbacks([], ['onSelectBox', 'onHoverBox', 'onToggleActive', 'onRemoveBox', 'onApproveAll', 'onDismissAll', 'onUpdateStyle', 'onJumpToPage', 'onToggleStripExifGps', 'onCloseMobile']);
  return (
    <AssistantSidebar boxes={[]} selectedBoxId={null} hoveredBoxId={null} theme={theme} isOpenOnMobile={drawer} hiddenDataSlot={<HiddenDataCard state={ready(SOURCE)} />} {...callbacks} />
  );
}

const toggle = () => document.querySelector<HTMLButtonElement>('#hidden-data-card button[aria-expanded]');

/** Relative luminance of an element's text colour, painted and read back as RGB. */
function textLuminance(el: Element): number {
  const context = document.createElement('canvas').getContext('2d')!;
  context.fillStyle = getComputedStyle(el).color;
  context.fillRect(0, 0, 1, 1);
  const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
}

describe('"Hidden in this file" in the sidebar', () => {
  for (const theme of ['light', 'dark'] as const) {
    for (const [width, drawer] of [[1280, false], [800, false], [600, true]] as const) {
      it(`${theme} at ${width} px: collapsed until opened, then lists what the file hides within the panel`, async () => {
        await page.viewport(width, 720);
        document.body.style.margin = '0';
        await mountView(sidebarWithCard(theme, drawer));
        expect(toggle()!.getAttribute('aria-expanded')).toBe('false');
        expect(document.querySelector('#hidden-data-body')).toBeNull();
        expect(document.querySelector('[data-hidden-pill]')!.textContent).toBe('4 kinds');

        await click(toggle());
        const card = document.querySelector('#hidden-data-card')!;
        expect([...card.querySelectorAll('[data-hidden-category]')].map((e) => e.getAttribute('data-hidden-category'))).toEqual(['info', 'revisions', 'attachments', 'layers']);
        expect(card.querySelector('[data-hidden-unreadable="xmp"]')!.textContent).toBe('XMP metadata could not be read: XMP packet ends inside <xmp:CreateDate>');
        // A long value is cut, not allowed to widen the panel.
        expect(card.scrollWidth).toBeLessThanOrEqual(card.clientWidth + 1);
        const heading = card.querySelector('[data-hidden-category="info"] span')!;
        if (theme === 'dark') expect(textLuminance(heading)).toBeGreaterThan(0.7);
        else expect(textLuminance(heading)).toBeLessThan(0.3);
        await act(async () => void (await page.screenshot({ path: `../../test-artifacts/hidden-data-${width}-${theme}.png` })));
      });
    }
  }

  it.each([
    ['while the file is read', { status: 'reading' } as HiddenReportState, 'Reading…', 'Reading the file’s structure…'],
    ['when the file cannot be read', { status: 'failed' } as HiddenReportState, 'Unreadable', 'The file’s structure could not be read.'],
    ['when nothing is hidden', ready(pdfReport({})), 'None', 'Nothing hidden beyond the visible pages.'],
  ])('says so %s', async (_, state, pill, body) => {
    await mountView(<HiddenDataCard state={state} />);
    expect(document.querySelector('[data-hidden-pill]')!.textContent).toBe(pill);
    await click(toggle());
    expect(document.querySelector('#hidden-data-body')!.textContent).toContain(body);
  });
});

describe('findings in text the page never shows', () => {
  it('are listed in the card with what detection found, and counted as a kind', async () => {
    const finding = { id: 'c1', refCode: 'C1', category: 'financial', type: 'credit_card', label: 'Credit card', valuePreview: '4111 •••• •••• 1111', bbox: { x: 1, y: 1, w: 1, h: 1 }, active: true, page: 3, style: 'blackout' } as const;
    await mountView(<HiddenDataCard state={ready(pdfReport({}))} unreached={[finding]} />);
    expect(document.querySelector('[data-hidden-pill]')!.textContent).toBe('1 kind');
    await click(toggle());
    const list = document.querySelector('#unreached-findings')!;
    expect([...list.querySelectorAll('[data-unreached-finding]')].map((row) => row.textContent)).toEqual(['P3 Credit card:4111 •••• •••• 1111']);
    expect(list.textContent).toContain('Not boxed: this text leaves no mark on the page');
  });
});

describe('annotations that draw other text', () => {
  it('are listed by what they draw and what they hold, counted as a kind, the first fifty of many shown', async () => {
    const drawn = [
      { page: 1, subtype: 'Text field', holds: 'N/A', draws: '4111 1111 1111 1111' },
      { page: 2, subtype: 'Square', holds: '', draws: 'jane.doe@example.com' },
      ...Array.from({ length: 60 }, (_, k) => ({ page: 3, subtype: 'Stamp', holds: 'Approved', draws: `Ref ${k}` })),
    ];
    await mountView(<HiddenDataCard state={ready(pdfReport({}))} drawn={drawn} />);
    expect(document.querySelector('[data-hidden-pill]')!.textContent).toBe('1 kind');
    await click(toggle());
    const list = document.querySelector('#drawn-appearances')!;
    const rows = [...list.querySelectorAll('[data-drawn-appearance]')].map((row) => row.textContent);
    expect(rows.slice(0, 2)).toEqual(['P1 Text field draws4111 1111 1111 1111holds “N/A”', 'P2 Square drawsjane.doe@example.comholds no text']);
    expect(rows).toHaveLength(50);
    expect(list.textContent).toContain('and 12 more');
  });
});

describe('the proof in the export dialog', () => {
  it('shows what was removed and the two lists side by side', async () => {
    const proof: HiddenDataProof = {
      before: SOURCE,
      after: pdfReport({ info: [{ label: 'Producer', value: 'Murkel Studio Engine v1.0 (100% Cryptographically Sanitized On-Device)' }] }),
      removed: ['author', 'creator tool', '3 earlier revisions', '1 attachment', '1 layer'],
    };
    await mountView(<HiddenDataProofPanel proof={proof} keptCamera={false} />);
    expect(document.querySelector('#hidden-data-removed')!.textContent).toBe('Removed: author, creator tool, 3 earlier revisions, 1 attachment, 1 layer');
    const rows = [...document.querySelectorAll('[data-proof-category]')].map((row) => row.textContent);
    expect(rows).toEqual(['Document information20 (fixed entries only)', 'Earlier revisions30', 'Embedded files10', 'Optional-content layers10']);
    expect(document.querySelector('#hidden-data-proof')!.textContent).toContain('Not readable in the original: XMP metadata.');
  });

  it('marks camera data kept by choice', async () => {
    const photo = (exif: number): HiddenReport => ({
      kind: 'photo',
      findings: [{ category: 'exif', count: exif, details: [] }, { category: 'thumbnails', count: exif > 5 ? 1 : 0, details: [] }],
      unreadable: [],
    });
    await mountView(<HiddenDataProofPanel proof={{ before: photo(9), after: photo(4), removed: ['5 EXIF entries', '1 thumbnail'] }} keptCamera />);
    expect([...document.querySelectorAll('[data-proof-after]')].map((e) => e.textContent)).toEqual(['4 (kept)', '0']);
  });
});
