/**
 * Names, postal addresses and dates of birth as other producers write them
 * (scripts/make-personal-fixtures.sh): each planted value is found with its kind and covered, and
 * the traps beside them (companies, other dates, headings, reference codes) are left alone.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BoxType, RedactionBox } from '../model/redactionBox';
import { runTool } from '../export/testing/browserCommands';
import { openFallbackPdf } from '../intake/fallbackPdf';
import type { LoadedPdf } from '../model/studioState';
import { findPersonalData } from './personalFinder';
import { type ReferencePage, parseBboxLayout } from './testing/referenceWords';
import { coverage, locateValue, toPoints } from './testing/plantedValues';

type Kind = Extract<BoxType, 'person_name' | 'postal_address' | 'date_of_birth'>;
const name = (value: string) => ({ value, type: 'person_name' as Kind });
const address = (value: string) => ({ value, type: 'postal_address' as Kind });
const dob = (value: string) => ({ value, type: 'date_of_birth' as Kind });

const FIXTURES: Readonly<Record<string, { planted: { value: string; type: Kind }[]; traps: string[] }>> = {
  'personal-wkhtml.pdf': {
    planted: [
      name("Margaret O'Neill"), dob('17 August 1968'), address('22 Heathfield Crescent'), address('Harrogate'), address('HG2 0QP'),
      name('Aleksandra Nowak'), dob('02/05/2001'), name('Kofi Mensah'), dob('11/09/2004'),
    ],
    traps: ['Brightwater Engineering Ltd', '28/11/2025', 'PR-20931', 'Payroll Office', 'June 2025', 'Daughter'],
  },
  'personal-cairo.pdf': {
    planted: [
      name('Ewa Kowalczyk'), address('Flat 3, 27 Albion Road'), address('Hove'), address('BN3 4PL'), name('Tomasz Kowalczyk'),
      dob('3rd March 1979'), name('Priya Natarajan'), name('Hiroshi Tanaka'),
    ],
    traps: ['Northgate Lettings Ltd', 'Tenancy review', 'Grace Period', '30 June 2025', 'Lettings Manager'],
  },
  'personal-enscript.pdf': {
    planted: [name('Oliver Brennan'), dob('14/03/1986'), address('8 Mill Lane, Ely CB7 4AB'), name('Chinedu Okafor'), name('Siobhan Murphy')],
    traps: ['WESTFIELD MEDICAL PRACTICE', 'Victoria Station', '02/02/2026', 'AB12 3CD', 'Practice Manager'],
  },
  'personal-mutool.pdf': {
    planted: [name('Sam Rivera'), dob('07/04/1961'), address('1600 Elm Street Apt 4B'), address('Springfield, IL 62704-1234')],
    traps: ['Client Intake Form', '12/01/2025', 'Wells Fargo Advisors', 'Morgan Grenfell Holdings'],
  },
  'personal-wage-form.pdf': {
    planted: [name('Dolores M'), name('Fairweather'), address('2217 Linden Avenue Apt 3'), address('Dayton, OH 45410'), dob('04/11/1979')],
    traps: ['Harbourline Freight Inc', '58210.44', 'Last name', 'Wage and Tax Statement'],
  },
  'personal-permit-form.pdf': {
    planted: [
      name('OKONKWO-BLAKE'), name('Tobias Ikenna'), dob('09 06 1988'), address('Flat 12, Marlow Court'), address('41 Whitecross Road'),
      address('Sheffield'), name('T Okonkwo-Blake'),
    ],
    traps: ['28 11 2026', '14 03 2019', 'Home address', 'Parking Office', 'Forename'],
  },
};

interface Opened {
  readonly pdf: LoadedPdf;
  readonly reference: ReferencePage[];
  readonly boxes: RedactionBox[][];
}

const opened = new Map<string, Opened>();

beforeAll(async () => {
  for (const fixture of Object.keys(FIXTURES)) {
    const bytes = new Uint8Array(await (await fetch(new URL(`./fixtures/${fixture}`, import.meta.url))).arrayBuffer());
    const { stdout } = await runTool('pdftotext', ['-bbox-layout', '{in}', '-'], bytes);
    const pdf = await openFallbackPdf(new File([bytes as Uint8Array<ArrayBuffer>], fixture), 'blackout');
    // As the studio does: the pages' words are read where they were not placed at the open.
    const pages = await Promise.all(pdf.pages.map(async (p) => ({ pageNumber: p.pageNumber, width: p.width, height: p.height, items: p.readWords ? await p.readWords() : p.textItems })));
    opened.set(fixture, { pdf, reference: parseBboxLayout(stdout), boxes: await findPersonalData({ pages, style: 'blackout' }) });
  }
}, 120_000);

afterAll(() => {
  for (const { pdf } of opened.values()) pdf.close();
});

function located(fixture: string, value: string) {
  const { reference, boxes } = opened.get(fixture)!;
  for (let i = 0; i < reference.length; i += 1) {
    const pieces = locateValue(reference[i], value);
    if (pieces) return { pieces, boxes: boxes[i].map((b) => ({ type: b.type, ...toPoints(b.bbox, reference[i].width, reference[i].height) })) };
  }
  return undefined;
}

const planted = Object.entries(FIXTURES).flatMap(([fixture, f]) => f.planted.map((v) => [fixture, v.value, v.type] as const));
const traps = Object.entries(FIXTURES).flatMap(([fixture, f]) => f.traps.map((t) => [fixture, t] as const));

describe('personal data planted by other producers', () => {
  it.each(planted)('%s: %s is found as %s and covered', (fixture, value, type) => {
    const hit = located(fixture, value);
    expect(hit, 'the value is in the reference text').toBeDefined();
    const own = hit!.boxes.filter((b) => b.type === type);
    for (const piece of hit!.pieces) expect(coverage(piece, own), `covered: ${JSON.stringify(piece)}`).toBeGreaterThanOrEqual(0.98);
  });

  it.each(traps)('%s: %s is not boxed', (fixture, trap) => {
    const hit = located(fixture, trap);
    expect(hit, 'the trap is in the reference text').toBeDefined();
    for (const piece of hit!.pieces) expect(coverage(piece, hit!.boxes)).toBe(0);
  });
});
