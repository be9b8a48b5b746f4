import { describe, expect, it } from 'vitest';
import { type HiddenCategory, type HiddenDetail, type HiddenKind, type HiddenReport, PDF_CATEGORIES, PHOTO_CATEGORIES } from '../model/hiddenData';
import { certificateCounts, checkHiddenDataGone, removedItems } from './hiddenDataProof';
import { SANITIZED_CREATOR, SANITIZED_PRODUCER } from './pdfWriter';

type Found = Partial<Record<HiddenCategory, number | HiddenDetail[]>>;

function report(kind: HiddenKind, found: Found, unreadable: HiddenReport['unreadable'] = []): HiddenReport {
  const categories = kind === 'pdf' ? PDF_CATEGORIES : PHOTO_CATEGORIES;
  return {
    kind,
    findings: categories.map((category) => {
      const value = found[category] ?? 0;
      return Array.isArray(value) ? { category, count: value.length, details: value } : { category, count: value, details: [] };
    }),
    unreadable,
  };
}

const FIXED_INFO: HiddenDetail[] = [
  { label: 'Producer', value: SANITIZED_PRODUCER },
  { label: 'Creator tool', value: SANITIZED_CREATOR },
  { label: 'Created', value: '1970-01-01 00:00:00' },
  { label: 'Modified', value: '1970-01-01 00:00:00' },
];

const source = report('pdf', {
  info: [{ label: 'Author', value: 'Jane' }, { label: 'Creator tool', value: 'Writer 2' }, { label: 'Created', value: '2024-03-01 09:30:00' }],
  attachments: 1,
  revisions: 3,
  formFields: 14,
});

describe('removedItems', () => {
  it('names information entries and counts the rest, singular and plural', () => {
    expect(removedItems(source, report('pdf', { info: FIXED_INFO }))).toEqual(['author', 'creator tool', 'created', '3 earlier revisions', '1 attachment', '14 form fields']);
  });

  it('leaves out what the output still holds', () => {
    const photo = report('photo', { exif: 12, gps: 1, thumbnails: 2, icc: 1 });
    expect(removedItems(photo, report('photo', { exif: 12, gps: 1, icc: 1 }))).toEqual(['2 thumbnails']);
  });
});

describe('checkHiddenDataGone', () => {
  it.each([
    ['a PDF with only the fixed entries', report('pdf', { info: FIXED_INFO }), 'pdf'],
    ['a stripped photo with nothing', report('photo', {}), 'photo'],
    ['a kept photo with its camera data and the encoder profile', report('photo', { exif: 9, gps: 1, xmp: 1, icc: 1 }), 'photoWithCamera'],
  ] as const)('accepts %s', (_, after, expectation) => expect(() => checkHiddenDataGone(after, expectation)).not.toThrow());

  it.each([
    ['a PDF whose producer is not ours', report('pdf', { info: [{ label: 'Producer', value: 'Other' }] }), 'pdf', '1 information entry'],
    ['a PDF with an attachment left', report('pdf', { info: FIXED_INFO, attachments: 1 }), 'pdf', '1 attachment'],
    ['a stripped photo with GPS', report('photo', { gps: 1 }), 'photo', '1 GPS position'],
    ['a kept photo with a thumbnail', report('photo', { exif: 3, thumbnails: 1 }), 'photoWithCamera', '1 thumbnail'],
    ['an output with a part it could not read', report('pdf', {}, [{ category: 'xmp', reason: 'bad' }]), 'pdf', 'xmp unreadable (bad)'],
  ] as const)('rejects %s', (_, after, expectation, message) => expect(() => checkHiddenDataGone(after, expectation)).toThrow(message));
});

describe('certificateCounts', () => {
  it('records counts only, the fixed entries not counted as left, and the unreadable categories', () => {
    const before = report('pdf', { info: 3, attachments: 1 }, [{ category: 'revisions', reason: 'loop' }]);
    const counts = certificateCounts({ before, after: report('pdf', { info: FIXED_INFO }), removed: [] }, 'pdf');
    expect(counts.found_in_original).toMatchObject({ info: 3, attachments: 1, xmp: 0 });
    expect(Object.values(counts.remaining_in_output).every((n) => n === 0)).toBe(true);
    expect(counts.unreadable_in_original).toEqual(['revisions']);
    expect(JSON.stringify(counts)).not.toContain('Jane');
  });
});
