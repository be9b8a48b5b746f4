/**
 * The burn's writer against the native pipeline on the same PDFs, run for run in turn so both
 * see the same load on the machine. Prints the ratio of medians and both output sizes.
 */
import { it } from 'vitest';
import { commands } from 'vitest/browser';
import { writeSanitizedPdf } from '../app/export/pdfWriter';
import { base64ToBytes } from '../app/export/testing/browserCommands';
import { openWithPdfjs } from '../app/export/testing/pdfjsSource';
import type { RedactionBox } from '../app/model/redactionBox';
import type { BenchInput } from './burn.commands';

declare module 'vitest/browser' {
  interface BrowserCommands {
    burnBenchInputs: () => Promise<BenchInput[]>;
    nativeBurn: (name: string) => Promise<{ ms: number; size: number }>;
    burnBenchCleanup: () => Promise<void>;
  }
}

const RUNS = 3;

/** Three boxes on every page, as a reviewed statement would have. */
function boxesFor(pages: number): RedactionBox[] {
  return Array.from({ length: pages }, (_, i) =>
    [10, 40, 70].map((y, j): RedactionBox => ({
      id: `b${i}-${j}`,
      refCode: 'B',
      category: 'financial',
      type: 'custom',
      label: 'Box',
      valuePreview: '',
      bbox: { x: 8, y, w: 40, h: 2 },
      active: true,
      page: i + 1,
      style: 'blackout',
    })),
  ).flat();
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes: number) => `${(bytes / 1e6).toFixed(2)} MB`;

async function ourBurn(bytes: Uint8Array, boxes: RedactionBox[]): Promise<{ ms: number; size: number }> {
  const started = performance.now();
  const source = await openWithPdfjs(bytes);
  const output = await writeSanitizedPdf(source, boxes);
  const ms = performance.now() - started;
  source.close();
  return { ms, size: output.size };
}

it('burn against mutool draw + img2pdf', async () => {
  const inputs = await commands.burnBenchInputs();
  try {
    // One unmeasured pass warms up the engines on both sides.
    await ourBurn(base64ToBytes(inputs[0].base64), boxesFor(inputs[0].pages));
    await commands.nativeBurn(inputs[0].name);
    for (const input of inputs) {
      const bytes = base64ToBytes(input.base64);
      const boxes = boxesFor(input.pages);
      const ours: { ms: number; size: number }[] = [];
      const native: { ms: number; size: number }[] = [];
      for (let r = 0; r < RUNS; r++) {
        ours.push(await ourBurn(bytes, boxes));
        native.push(await commands.nativeBurn(input.name));
      }
      const oursMs = median(ours.map((o) => o.ms));
      const nativeMs = median(native.map((n) => n.ms));
      console.log(
        `burn ${input.name}: ours ${oursMs.toFixed(0)} ms, native ${nativeMs.toFixed(0)} ms, time ratio ${(oursMs / nativeMs).toFixed(2)}x; ` +
          `size ours ${mb(ours[0].size)}, native ${mb(native[0].size)}, size ratio ${(ours[0].size / native[0].size).toFixed(2)}x`,
      );
    }
  } finally {
    await commands.burnBenchCleanup();
  }
});
