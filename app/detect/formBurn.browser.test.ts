/**
 * A filled form with a FreeText annotation: its field values and the annotation's text are found,
 * searched and burnt like page text, so OCR of the burnt page no longer reads them.
 */
import { describe, expect, it } from 'vitest';
import { burnRedactions } from '../export/burnRedactions';
import { base64ToBytes, runTool } from '../export/testing/browserCommands';
import { handleLoadFile, type LoadEnvironment } from '../intake/loadFile';
import { searchText } from '../workspace/searchOperations';
import { createStore } from '../intake/store';
import { createInitialState } from '../model/studioState';

const loadEnv = {
  alert: () => undefined,
  sha256: async () => 'f'.repeat(64),
  faceDetector: async () => null,
  now: () => 1,
} as unknown as LoadEnvironment;

/** What tesseract reads on the PDF's first page rendered at 200 dpi, spaces squeezed out. */
async function ocrFirstPage(pdf: Uint8Array): Promise<string> {
  const png = await runTool('pdftoppm', ['-r', '200', '-f', '1', '-l', '1', '-png', '{in}', '{out}/page'], pdf, 'in.pdf');
  const [name] = Object.keys(png.files);
  const read = await runTool('tesseract', ['{in}', 'stdout'], base64ToBytes(png.files[name]), 'page.png');
  return read.stdout.replace(/\s+/g, '');
}

describe('form fields and annotations', () => {
  it('are found, searched and burnt, so OCR of the burnt page cannot read them', async () => {
    const bytes = new Uint8Array(await (await fetch(new URL('./fixtures/form.pdf', import.meta.url))).arrayBuffer());
    const values = ['GB29NWBK60161331926819', '+442079460321', '07700900456'];
    // The renderer draws the appearances, so OCR reads them on the source page.
    const before = await ocrFirstPage(bytes);
    for (const v of values) expect(before).toContain(v);

    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, new File([bytes as Uint8Array<ArrayBuffer>], 'form.pdf', { type: 'application/pdf' }), loadEnv);
    const previews = store.getState().boxes.map((b) => b.valuePreview);
    expect(previews).toEqual(expect.arrayContaining(['IBAN: GB29 NWBK ...', 'Phone: +44 20 7946 0321', 'Phone: 07700 900456', 'Account: •••6819']));
    // The sticky note's text is never drawn on the page (only in the viewer's pop-up), so nothing of
    // it reaches the burnt pixels: it is listed under what the file hides, not boxed.
    expect(previews).not.toContain('m.okafor@example.com');
    expect(store.getState().doc!.unreachedFindings!.map((b) => b.valuePreview)).toEqual(['m.okafor@example.com']);
    expect(searchText(store.getState(), 'after six')).toHaveLength(1);

    await burnRedactions(store);
    const burnt = new Uint8Array(await store.getState().burnedBlob!.arrayBuffer());
    const after = await ocrFirstPage(burnt);
    for (const v of values) expect(after).not.toContain(v);
    // The page around them survives: the burn took the values, not the form.
    expect(after).toContain('Directdebitinstruction');
  });
});
