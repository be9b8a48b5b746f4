import { describe, expect, it } from 'vitest';
import { samplePresetBoxes } from './samplePresets';

describe('samplePresetBoxes', () => {
  it('gives the four statement boxes with the documented percentages', () => {
    const boxes = samplePresetBoxes('Confidential_Sample_Statement.png')!;
    expect(boxes.map((b) => [b.id, b.refCode, b.type, b.style])).toEqual([
      ['sample-ssn', 'SSN-01', 'ssn', 'blackout'],
      ['sample-email', 'EML-01', 'email', 'blackout'],
      ['sample-iban', 'IBAN-01', 'iban', 'blackout'],
      ['sample-card', 'CC-01', 'credit-card', 'blackout'],
    ]);
    expect(boxes[0].bbox).toEqual({ x: 29.411764705882355, y: 20.88888888888889, w: 23.52941176470588, h: 2.4444444444444446 });
    expect(boxes[1].bbox).toEqual({ x: 29.411764705882355, y: 25.333333333333336, w: 55.14705882352941, h: 2.4444444444444446 });
    expect(boxes[2].bbox.w).toBe(44.11764705882353);
    expect(boxes[3].bbox).toEqual({ x: 29.411764705882355, y: 38.666666666666664, w: 37.5, h: 2.4444444444444446 });
    expect(boxes.every((b) => b.active && b.page === 1 && !('rotation' in b.bbox) && !('customColor' in b))).toBe(true);
  });

  it('gives the one blurred face box for the sample photo', () => {
    expect(samplePresetBoxes('Camera_Family_Photo.jpg')).toEqual([
      {
        id: 'sample-face',
        refCode: 'FACE-01',
        category: 'faces',
        type: 'face',
        label: 'Detected Face',
        valuePreview: 'Face (Camera Photo)',
        bbox: { x: 38.54166666666667, y: 23.61111111111111, w: 22.916666666666664, h: 30.555555555555557 },
        active: true,
        page: 1,
        style: 'blur',
      },
    ]);
  });

  it.each(['camera_family_photo.jpg', 'Camera_Family_Photo.jpeg', ' Confidential_Sample_Statement.png'])(
    '%s is not a sample',
    (name) => expect(samplePresetBoxes(name)).toBeNull(),
  );
});
