import { describe, expect, it } from 'vitest';
import { certificateFileName, idleSaveLabel, isImageOutput, savedMessage } from './exportNames';

describe('certificateFileName', () => {
  it.each([
    ['sanitized_contract.pdf', 'Murkel_Certificate_sanitized_contract.json'],
    ['sanitized_scan.2024.pdf', 'Murkel_Certificate_sanitized_scan.2024.json'],
    ['sanitized_notes', 'Murkel_Certificate_sanitized_notes.json'],
    ['sanitized_IMG_1.JPG', 'Murkel_Certificate_sanitized_IMG_1.json'],
    ['dir.v2/sanitized_x', 'Murkel_Certificate_dir.v2/sanitized_x.json'],
    ['sanitized_trailing.', 'Murkel_Certificate_sanitized_trailing..json'],
  ])('%s gives %s', (name, expected) => {
    expect(certificateFileName(name)).toBe(expected);
  });
});

describe('save path and labels', () => {
  it.each([
    ['sanitized_a.pdf', false, 'Save to Files'],
    ['sanitized_A.PDF', false, 'Save to Files'],
    ['sanitized_photo.jpg', true, 'Save Image'],
    // A PDF recognised only by its media type keeps a name without ".pdf".
    ['sanitized_statement', true, 'Save Image'],
  ])('%s: image %s, label %s', (name, image, label) => {
    expect(isImageOutput(name)).toBe(image);
    expect(idleSaveLabel(name)).toBe(label);
  });

  it.each([
    ['android', false, 'Saved to Gallery'],
    ['ios', false, 'Saved to Photos'],
    [null, false, 'Saved to Photos'],
    [null, true, 'Saved to Downloads'],
    ['', true, 'Saved to Photos'],
  ] as const)('platform %s in shell %s says %s', (platform, inShell, text) => {
    expect(savedMessage(platform, inShell)).toBe(text);
  });
});
