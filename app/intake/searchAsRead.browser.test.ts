import { describe, expect, it } from 'vitest';
import { LIGATURE_SURNAME, ligatureLetterPdf } from '../detect/testing/ligaturePdf';
import { burnRedactions } from '../export/burnRedactions';
import { readPixels } from '../export/testing/rasterFixtures';
import { handleLoadFile, type LoadEnvironment } from './loadFile';
import { redactAllMatches, searchText, searchTextAsRead } from '../workspace/searchOperations';
import { createStore } from './store';
import { createInitialState } from '../model/studioState';

const env = { alert: () => undefined, sha256: async () => '0'.repeat(64), faceDetector: async () => null, now: () => 1 } as unknown as LoadEnvironment;

describe('a surname typeset with a ligature glyph', () => {
  it('is found on every page, hyphenated over a line end too, and burnt out of every page', async () => {
    const store = createStore(createInitialState('light'));
    const file = new File([(await ligatureLetterPdf()) as Uint8Array<ArrayBuffer>], 'letter.pdf', { type: 'application/pdf' });
    await handleLoadFile(store, file, env);
    const page1 = store.getState().sourcePdf!.pages[0];
    // The engine spells the ligature out but gives it a run of its own (its font differs), so the
    // plain search, which stays inside one run, misses the name.
    expect(page1.textItems.map((i) => i.str).slice(0, 3)).toEqual(['Dear Ms Whit', 'fi', 'eld,']);
    expect(searchText(store.getState(), LIGATURE_SURNAME)).toEqual([]);

    const matches = searchTextAsRead(store.getState(), LIGATURE_SURNAME);
    expect([...new Set(matches.map((m) => m.page))]).toEqual([1, 2, 3]);
    expect(new Set(matches.map((m) => m.occurrence)).size).toBe(3);
    // Page 3's name runs over two lines: areas on each.
    expect(new Set(matches.filter((m) => m.page === 3).map((m) => Math.round(m.bbox.y))).size).toBe(2);
    // The area covers the whole name, from the W of "Whit" to the d of "eld".
    const whit = page1.textItems.find((i) => i.str.endsWith('Whit'))!;
    const eld = page1.textItems.find((i) => i.str.startsWith('eld'))!;
    const areas = matches.filter((m) => m.occurrence === matches[0].occurrence).map((m) => m.bbox);
    expect(Math.max(...areas.map((b) => b.x + b.w))).toBeGreaterThanOrEqual(eld.leftPct + eld.widthPct * (3 / eld.str.length));
    expect(Math.min(...areas.map((b) => b.x))).toBeLessThanOrEqual(whit.leftPct + whit.widthPct * (1 - 4 / whit.str.length));

    expect(redactAllMatches(store, matches, LIGATURE_SURNAME)).toBe(matches.length);
    const result = await burnRedactions(store);
    expect(result?.totalBoxesApplied).toBe(matches.length);
    // Every area is black in the burnt output.
    for (const box of store.getState().boxes) {
      const raster = await store.getState().sanitizedPdf!.pages[box.page - 1].renderPage(1);
      const pixels = readPixels(raster);
      const x = Math.round(((box.bbox.x + box.bbox.w / 2) / 100) * raster.width);
      const y = Math.round(((box.bbox.y + box.bbox.h / 2) / 100) * raster.height);
      const at = (y * raster.width + x) * 4;
      expect([...pixels.slice(at, at + 3)], `page ${box.page}`).toEqual([0, 0, 0]);
    }
    // The certificate that travels with the output holds the term's salted digest; the one in clear, asked for, the term.
    expect(JSON.parse(result!.certificateJsonInClear!).redaction_metrics.find_and_redact_terms).toEqual([LIGATURE_SURNAME]);
    expect(result!.certificateJson).not.toContain(LIGATURE_SURNAME);
  });
});
