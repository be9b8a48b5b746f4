import { describe, expect, it } from 'vitest';
import { metadataBannerText, presenceWithReport } from './bannerText';
import type { HiddenReport } from '../model/hiddenData';

const facts = { gps: { latitude: 48.8584, longitude: 2.2945 }, camera: 'Test Cam 1', takenOn: '2024-05-17' };
const found = 'GPS position 48.8584 N, 2.2945 E, camera Test Cam 1, taken 2024-05-17';

describe('metadata banner', () => {
  it.each([
    ['purged', facts, true, true, `${found}. Purged from the export.`],
    ['kept', facts, false, true, `${found}. Only camera make, model, exposure and time are kept; location, previews and the rest are purged.`],
    ['asked to keep with nothing to write back', facts, false, false, `${found}. It cannot be written back: the export carries no metadata.`],
    ['nothing found', {}, true, false, 'No location or camera data found.'],
    ['nothing found, keep chosen', undefined, false, false, 'No location or camera data found.'],
  ])('%s', (_name, f, strip, canKeep, text) => expect(metadataBannerText(f, strip, canKeep)).toBe(text));

  // The inspector lists what the scan saw; the banner must not call such a photo empty.
  it.each([
    ['a location block whose coordinates cannot be read', { camera: 'Cam' }, { gpsDetected: true, metadataPresent: true }, 'camera Cam, GPS data that could not be read. Purged from the export.'],
    ['a metadata block that yields nothing readable', {}, { gpsDetected: false, metadataPresent: true }, 'Camera metadata that could not be read. Purged from the export.'],
    ['an unreadable location and nothing else', {}, { gpsDetected: true, metadataPresent: true }, 'GPS data that could not be read. Purged from the export.'],
    ['readable coordinates are not named twice', facts, { gpsDetected: true, metadataPresent: true }, `${found}. Purged from the export.`],
  ])('names %s', (_name, f, presence, text) => expect(metadataBannerText(f, true, false, presence)).toBe(text));
});

describe('presenceWithReport', () => {
  const none = { gpsDetected: false, metadataPresent: false };
  const report = (findings: HiddenReport['findings'], unreadable: HiddenReport['unreadable'] = []): HiddenReport => ({ kind: 'photo', findings, unreadable });
  it.each([
    ['thousands of EXIF entries and an unreadable GPS block', report([{ category: 'exif', count: 5715, details: [] }], [{ category: 'gps', reason: 'x' }]), { gpsDetected: true, metadataPresent: true }],
    ['only a colour profile', report([{ category: 'icc', count: 1, details: [] }]), none],
    ['nothing', report([{ category: 'exif', count: 0, details: [] }]), none],
  ])('%s', (_name, r, expected) => expect(presenceWithReport(none, r)).toEqual(expected));

  it('keeps what the load saw while the report is being read', () => {
    expect(presenceWithReport({ gpsDetected: true, metadataPresent: true }, null)).toEqual({ gpsDetected: true, metadataPresent: true });
  });
});
