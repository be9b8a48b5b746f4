/**
 * Renders the workspace views together, the way the controller arranges them, and saves screenshots
 * under test-artifacts/ for a person to look at. It asserts only that the views came up.
 */
import { afterEach, describe, expect, it } from 'vitest';
import { act, useState } from 'react';
import { page } from 'vitest/browser';
import '../styles.css';
import type { DocumentInfo, PageModel, Theme, Tool } from '../model/studioState';
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import { PageCanvas } from '../workspace/PageCanvas';
import { Toolbar } from './Toolbar';
import { AssistantSidebar } from './AssistantSidebar';
import { MobileActionBar } from './MobileActionBar';
import { FindRedactPanel } from './FindRedactPanel';
import { mountView, unmountAll, wait } from './viewTestKit';

afterEach(unmountAll);

const doc: DocumentInfo = {
  type: 'pdf',
  file: new File([], 'statement.pdf'),
  name: 'statement.pdf',
  sizeBytes: 48_000,
  totalPages: 2,
  originalSha256: 'b'.repeat(64),
};

/** A page with a heading, lines of text and a coloured block, so blur and mosaic have something to show. */
function drawStatement(scale = 2): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = 595 * scale;
  c.height = 842 * scale;
  const ctx = c.getContext('2d')!;
  ctx.scale(scale, scale);
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, 595, 842);
  ctx.fillStyle = '#1e3a8a';
  ctx.fillRect(40, 40, 515, 50);
  ctx.fillStyle = '#fff';
  ctx.font = 'bold 20px sans-serif';
  ctx.fillText('NORTHWIND BANK  ·  Statement', 56, 72);
  ctx.fillStyle = '#111';
  ctx.font = '12px sans-serif';
  const lines = [
    'Account holder: Jane Example',
    'IBAN: GB82 WEST 1234 5698 7654 32',
    'Card: 4111 1111 1111 1111',
    'Email: jane.example@example.org',
    'Phone: 07700 900123',
    'SSN: 123-45-6789',
  ];
  lines.forEach((line, i) => ctx.fillText(line, 56, 130 + i * 26));
  for (let i = 0; i < 14; i++) ctx.fillText(`2026-03-${String(i + 1).padStart(2, '0')}   Card payment  ·  Grocer ${i}      £${(i * 7.3).toFixed(2)}`, 56, 320 + i * 22);
  const grad = ctx.createLinearGradient(340, 620, 540, 780);
  grad.addColorStop(0, '#f59e0b');
  grad.addColorStop(1, '#db2777');
  ctx.fillStyle = grad;
  ctx.fillRect(340, 640, 200, 140);
  return c;
}

const pages: PageModel[] = [1, 2].map((n) => ({
  pageNumber: n,
  width: 595,
  height: 842,
  detectedBoxes: [],
  textItems: [],
  renderPage: async () => drawStatement(),
}));

function box(id: string, style: BoxStyle, bbox: RedactionBox['bbox'], extra: Partial<RedactionBox> = {}): RedactionBox {
  return {
    id,
    refCode: id.toUpperCase(),
    category: 'financial',
    type: 'credit_card',
    label: `Finding ${id}`,
    valuePreview: '•••• 1111',
    bbox,
    active: true,
    page: 1,
    style,
    ...extra,
  };
}

const BOXES: RedactionBox[] = [
  box('iban-01', 'blackout', { x: 17, y: 16.6, w: 38, h: 2.6 }, { label: 'IBAN Bank Account' }),
  box('card', 'whiteout', { x: 16, y: 19.6, w: 30, h: 2.6 }, { label: 'Credit Card Number' }),
  box('eml-01', 'custom', { x: 16, y: 22.7, w: 36, h: 2.6 }, { category: 'contact', customColor: '#1e3a8a', label: 'Direct Email' }),
  box('phone', 'blur', { x: 16, y: 25.8, w: 26, h: 2.6 }, { category: 'contact', label: 'Personal Phone', active: false }),
  box('ssn-01', 'blur', { x: 9, y: 37, w: 60, h: 8 }, { category: 'identity', label: 'Social Security Number' }),
  box('cz-01', 'mosaic', { x: 55, y: 74, w: 40, h: 20, rotation: 12 }, { category: 'custom', type: 'custom', label: 'Custom Redaction #1' }),
  box('cz-02', 'custom', { x: 10, y: 60, w: 30, h: 4 }, { category: 'custom', type: 'custom', label: 'Custom Redaction #2', active: false }),
  box('fr-01', 'blackout', { x: 10, y: 52, w: 25, h: 3 }, { category: 'custom', type: 'search', label: 'Find: "Grocer"', page: 2 }),
];

function Workspace({ theme, drawerOpen = false, burned = false }: { theme: Theme; drawerOpen?: boolean; burned?: boolean }) {
  const [zoom, setZoom] = useState(1);
  const [selected, setSelected] = useState<string | null>('ssn-01');
  const [tool, setTool] = useState<Tool>('select');
  const [open, setOpen] = useState(drawerOpen);
  const selectedBox = BOXES.find((b) => b.id === selected);
  const noop = () => {};
  return (
    <div className={`${theme === 'dark' ? 'dark' : ''} flex h-screen flex-col bg-[#f5f5f7] text-zinc-900 dark:bg-[#0b0c10] dark:text-white`}>
      <div className="flex h-14 shrink-0 items-center border-b border-zinc-200 bg-white px-4 text-sm font-extrabold dark:border-white/10 dark:bg-[#0f1117]">
        Murkel <span className="text-blue-500">Studio</span>
      </div>
      <Toolbar
        activeTool={tool}
        activeStyle="blackout"
        customColor="#475569"
        activeCount={BOXES.filter((b) => b.active).length}
        totalBoxesCount={BOXES.length}
        isBurned={burned}
        theme={theme}
        hasSelectedBox={!!selectedBox}
        selectedBoxStyle={selectedBox?.style}
        selectedBoxColor={selectedBox?.customColor}
        canUndo
        canRedo={false}
        onUndo={noop}
        onRedo={noop}
        onSetTool={setTool}
        onSetStyle={noop}
        onApplyStyleToAll={noop}
        onClearCanvas={noop}
        onBurnRedactions={noop}
        onOpenExportModal={noop}
      />
      <div className="flex min-h-0 flex-1">
        <AssistantSidebar
          boxes={BOXES}
          selectedBoxId={selected}
          hoveredBoxId="iban-01"
          theme={theme}
          isOpenOnMobile={open}
          topSlot={<FindRedactPanel theme={theme} onSearch={() => []} onRedactAll={() => 0} onJumpToPage={noop} />}
          onSelectBox={setSelected}
          onHoverBox={noop}
          onToggleActive={noop}
          onRemoveBox={noop}
          onApproveAll={noop}
          onDismissAll={noop}
          onUpdateStyle={noop}
          onJumpToPage={noop}
          onToggleStripExifGps={noop}
          onCloseMobile={() => setOpen(false)}
        />
        <main className="relative min-w-0 flex-1">
          <PageCanvas
            document={doc}
            currentPage={1}
            pdfPages={pages}
            photoImageElement={null}
            boxes={BOXES}
            selectedBoxId={selected}
            hoveredBoxId="iban-01"
            activeTool={tool}
            zoom={zoom}
            isBurned={burned}
            theme={theme}
            onZoomChange={setZoom}
            onTransformStart={noop}
            onSelectBox={setSelected}
            onUpdateBBox={noop}
            onRemoveBox={noop}
            onUpdateStyle={noop}
            onAddCustomBox={noop}
          />
        </main>
      </div>
      <MobileActionBar
        activeCount={6}
        totalBoxesCount={BOXES.length}
        isBurned={false}
        theme={theme}
        canUndo
        canRedo={false}
        isMobileSidebarOpen={open}
        onUndo={noop}
        onRedo={noop}
        onBurnRedactions={noop}
        onOpenExportModal={noop}
        onToggleMobileSidebar={() => setOpen((o) => !o)}
        onClearCanvas={noop}
      />
    </div>
  );
}

const ARTIFACTS = '../../test-artifacts/workspace';

async function settle() {
  await act(async () => {
    await wait(150);
  });
}

describe('workspace screenshots', () => {
  for (const theme of ['light', 'dark'] as const) {
    for (const width of [1280, 800, 600]) {
      it(`${theme} at ${width} px`, async () => {
        await page.viewport(width, 720);
        document.body.style.margin = '0';
        const view = await mountView(<Workspace theme={theme} />);
        await settle();
        expect(view.container.querySelectorAll('[data-box-id]').length).toBe(7);
        await page.screenshot({ path: `${ARTIFACTS}-${width}-${theme}.png` });
      });
    }
    it(`${theme} drawer at 600 px`, async () => {
      await page.viewport(600, 720);
      await mountView(<Workspace theme={theme} drawerOpen />);
      await settle();
      expect(document.querySelector('[data-drawer-backdrop]')).not.toBeNull();
      await page.screenshot({ path: `${ARTIFACTS}-600-${theme}-drawer.png` });
    });
    it(`${theme} burned at 800 px`, async () => {
      await page.viewport(800, 720);
      const view = await mountView(<Workspace theme={theme} burned />);
      await settle();
      // Burnt boxes stay as grabbable outlines over the output.
      expect(view.container.querySelectorAll('[data-box-frame][data-burned]').length).toBeGreaterThan(0);
      await page.screenshot({ path: `${ARTIFACTS}-800-${theme}-burned.png` });
    });
    it(`${theme} palette at 1280 px`, async () => {
      await page.viewport(1280, 720);
      const view = await mountView(<Workspace theme={theme} />);
      await settle();
      await act(async () => (view.container.querySelector('[aria-label="Color"]') as HTMLElement).click());
      await page.screenshot({ path: `${ARTIFACTS}-1280-${theme}-palette.png` });
    });
  }
});
