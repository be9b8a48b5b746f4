/** The preset boxes of the two sample files; face detection does not run for them. */
import type { RedactionBox } from '../model/redactionBox';
import { SAMPLE_PHOTO_NAME, SAMPLE_STATEMENT_EMAIL, SAMPLE_STATEMENT_NAME } from './sampleFiles';

/** A rectangle in pixels of the sample as a percent box. */
function pct(x: number, y: number, w: number, h: number, width: number, height: number) {
  return { x: (x / width) * 100, y: (y / height) * 100, w: (w / width) * 100, h: (h / height) * 100 };
}

const statement = (px: [number, number, number, number]) => pct(...px, 680, 900);

const STATEMENT_BOXES: readonly RedactionBox[] = [
  { id: 'sample-ssn', refCode: 'SSN-01', category: 'identity', type: 'ssn', label: 'Social Security Number', valuePreview: '456-78-9012', bbox: statement([200, 188, 160, 22]), active: true, page: 1, style: 'blackout' },
  { id: 'sample-email', refCode: 'EML-01', category: 'contact', type: 'email', label: 'Direct Contact Email', valuePreview: SAMPLE_STATEMENT_EMAIL, bbox: statement([200, 228, 375, 22]), active: true, page: 1, style: 'blackout' },
  { id: 'sample-iban', refCode: 'IBAN-01', category: 'financial', type: 'iban', label: 'Bank Routing / IBAN', valuePreview: 'GB29NWBK60161331926819', bbox: statement([200, 308, 300, 22]), active: true, page: 1, style: 'blackout' },
  { id: 'sample-card', refCode: 'CC-01', category: 'financial', type: 'credit-card', label: 'Corporate Credit Card', valuePreview: '4532-8901-2345-6789', bbox: statement([200, 348, 255, 22]), active: true, page: 1, style: 'blackout' },
];

const PHOTO_BOXES: readonly RedactionBox[] = [
  { id: 'sample-face', refCode: 'FACE-01', category: 'faces', type: 'face', label: 'Detected Face', valuePreview: 'Face (Camera Photo)', bbox: pct(370, 170, 220, 220, 960, 720), active: true, page: 1, style: 'blur' },
];

/** The preset boxes for a sample file's exact name, or null for any other file. */
export function samplePresetBoxes(name: string): RedactionBox[] | null {
  if (name === SAMPLE_STATEMENT_NAME) return STATEMENT_BOXES.map((box) => ({ ...box, bbox: { ...box.bbox } }));
  if (name === SAMPLE_PHOTO_NAME) return PHOTO_BOXES.map((box) => ({ ...box, bbox: { ...box.bbox } }));
  return null;
}
