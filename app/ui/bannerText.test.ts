import { describe, expect, it } from 'vitest';
import { metadataBannerText } from './bannerText';

const facts = { gps: { latitude: 48.8584, longitude: 2.2945 }, camera: 'Test Cam 1', takenOn: '2024-05-17' };
const found = 'GPS position 48.8584 N, 2.2945 E, camera Test Cam 1, taken 2024-05-17';

describe('metadata banner', () => {
  it.each([
    ['purged', facts, true, true, `${found}. Purged from the export.`],
    ['kept', facts, false, true, `${found}. Kept in the export.`],
    ['asked to keep with nothing to write back', facts, false, false, `${found}. It cannot be written back: the export carries no metadata.`],
    ['nothing found', {}, true, false, 'No location or camera data found.'],
    ['nothing found, keep chosen', undefined, false, false, 'No location or camera data found.'],
  ])('%s', (_name, f, strip, canKeep, text) => expect(metadataBannerText(f, strip, canKeep)).toBe(text));
});
