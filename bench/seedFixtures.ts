/**
 * What the recall benchmarks share, in Chromium and in the desktop window: every scan and photo
 * fixture made with a given noise seed, and which found values a saved burn leaves without a
 * stroke in the clear.
 */
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { type GreyRaster, burntPageImage, greyOf, sourcePage, strokesLeft } from '../e2e/support/burntInk';
import { makeHardScans } from '../e2e/support/hardScans';
import { type ShownBox, covers, missedValues, unlistedValues } from '../e2e/support/scanChecks';
import { type PlantedValue, type ScanFixture, makeScanFixtures } from '../e2e/support/scanFixtures';
import { makeTurnedScans } from '../e2e/support/turnedScans';

/** What a run covers: SEEDS (else the given ones), FIXTURES (a pattern on the fixture's name) and BURN=0. */
export interface RunOptions {
  readonly seeds: readonly number[];
  readonly only: RegExp | null;
  readonly burn: boolean;
}

export function runOptions(defaultSeeds: string): RunOptions {
  return {
    seeds: (process.env.SEEDS ?? defaultSeeds).split(/[\s,]+/).filter(Boolean).map(Number),
    only: process.env.FIXTURES ? new RegExp(process.env.FIXTURES, 'i') : null,
    burn: process.env.BURN !== '0',
  };
}

/** When the page's reading status appeared and went, as WATCH_READING notes them. */
export interface ReadingTimes {
  readonly started?: number;
  readonly ended?: number;
}

/**
 * Polls the reading's times until it has ended. A photo the studio decides not to read never shows
 * the reading status: after a minute without it, the run counts as unread.
 */
export async function readingEnded(poll: () => Promise<ReadingTimes | null | undefined>): Promise<ReadingTimes> {
  let t: ReadingTimes = {};
  const unstarted = Date.now() + 60_000;
  for (const until = Date.now() + 600_000; t.ended === undefined && Date.now() < until; ) {
    if (t.started === undefined && Date.now() > unstarted) break;
    await new Promise((resolve) => setTimeout(resolve, 250));
    t = (await poll()) ?? {};
  }
  return t;
}

/** The fixture's values against what the page shows: those no box covers, those no row lists, and those found. */
export function judged(scan: ScanFixture, boxes: readonly ShownBox[], rows: readonly string[]) {
  return {
    missed: missedValues(boxes, scan.values),
    // A box on turned print may reach over its neighbours: a value counts as listed once it is a finding of its own.
    unlisted: unlistedValues(rows, scan.values),
    found: scan.values.filter((v) => boxes.some((b) => covers(b, v))),
  };
}

/** Every scan and photo fixture, its noise drawn from `seed`; `only` narrows them by name. */
export async function fixturesFor(seed: number, only: RegExp | null): Promise<ScanFixture[]> {
  const scans = await makeScanFixtures(seed);
  const dir = mkdtempSync(join(tmpdir(), `murkel-seed-${seed}-`));
  const all = [...scans.scans, scans.cardPhoto, ...(await makeHardScans(dir, seed)), ...(await makeTurnedScans(dir, seed))];
  return all.filter((f) => !only || only.test(f.name));
}

/** The values whose every stroke the saved burn covers, as the flows check them. */
export function burntClean(saved: string, scan: ScanFixture, values: readonly PlantedValue[]): PlantedValue[] {
  let burnt: GreyRaster;
  let source: GreyRaster;
  let size: { width: number; height: number };
  if (scan.path.endsWith('.jpg')) {
    burnt = greyOf(saved);
    source = greyOf(scan.path);
    size = { width: source.width, height: source.height };
  } else {
    burnt = burntPageImage(saved);
    source = sourcePage(scan.path, burnt.width, burnt.height);
    // Poppler sizes a page stored turned (a sideways scan shown upright) before its turn.
    if (source.width !== burnt.width) source = sourcePage(scan.path, burnt.height, burnt.width);
    size = burnt.width > burnt.height ? { width: 792, height: 612 } : { width: 612, height: 792 };
  }
  return values.filter((v) => strokesLeft(source, burnt, v, size).left === 0);
}

/** Found, planted and burnt-clean counts, summed per fixture and over the run, and printed as the benches print them. */
export class RecallTally {
  private readonly perFixture = new Map<string, { found: number; listed: number; planted: number; clean: number }>();
  private found = 0;
  private listed = 0;
  private planted = 0;
  private clean = 0;

  constructor(
    private readonly seeds: readonly number[],
    private readonly burn: boolean,
  ) {}

  /** One fixture's run: the values no box covers, those the sidebar does not list, those found and those burnt clean. */
  add(seed: number, scan: ScanFixture, missed: readonly string[], unlisted: readonly string[], found: readonly PlantedValue[], clean: readonly PlantedValue[], times: ReadingTimes): void {
    const secs = (((times.ended ?? NaN) - (times.started ?? NaN)) / 1000).toFixed(1);
    const got = scan.values.length - missed.length;
    const inList = scan.values.length - unlisted.length;
    this.found += got;
    this.listed += inList;
    this.planted += scan.values.length;
    this.clean += clean.length;
    const sum = this.perFixture.get(scan.name) ?? { found: 0, listed: 0, planted: 0, clean: 0 };
    this.perFixture.set(scan.name, {
      found: sum.found + got,
      listed: sum.listed + inList,
      planted: sum.planted + scan.values.length,
      clean: sum.clean + clean.length,
    });
    const showing = found.filter((v) => !clean.includes(v)).map((v) => `${v.kind} ${v.value}`);
    const notes = [
      missed.length ? `missed: ${missed.join(', ')}` : '',
      unlisted.length ? `not listed: ${unlisted.join(', ')}` : '',
      showing.length ? `strokes left: ${showing.join(', ')}` : '',
    ].filter(Boolean);
    console.log(`seed ${seed}, ${scan.name}: ${got}/${scan.values.length}, ${inList} listed${this.burnt(clean.length)} in ${secs} s${notes.length ? `; ${notes.join('; ')} (${scan.path})` : ''}`);
  }

  print(): void {
    for (const [name, sum] of this.perFixture) console.log(`fixture ${name}: ${sum.found}/${sum.planted}, ${sum.listed} listed${this.burnt(sum.clean)} over seeds ${this.seeds.join(' ')}`);
    console.log(`recall over seeds ${this.seeds.join(' ')}: ${this.found}/${this.planted}, ${this.listed} listed${this.burnt(this.clean)}`);
  }

  private burnt(n: number): string {
    return this.burn ? `, ${n} burnt clean` : '';
  }
}
