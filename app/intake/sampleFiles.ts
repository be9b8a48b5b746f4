/** Draws the two sample files the landing screen offers: a statement and a camera photo. */

export const SAMPLE_STATEMENT_NAME = 'Confidential_Sample_Statement.png';
export const SAMPLE_PHOTO_NAME = 'Camera_Family_Photo.jpg';
/** Fictitious, 34 characters, drawn where the statement's e-mail preset box lies. */
export const SAMPLE_STATEMENT_EMAIL = 'tamsin.orrelby@privatemail-demo.uk';

const SANS = '-apple-system, BlinkMacSystemFont, sans-serif';
const MONO = 'ui-monospace, SFMono-Regular, Menlo, monospace';

const STATEMENT_ROWS: readonly (readonly [number, string, string])[] = [
  [160, 'Account Holder:', 'Tamsin Orrelby'],
  [200, 'Social Security (SSN):', '456-78-9012'],
  [240, 'Direct Contact Email:', SAMPLE_STATEMENT_EMAIL],
  [280, 'Direct Phone:', '(415) 892-4412'],
  [320, 'Bank Routing / IBAN:', 'GB29NWBK60161331926819'],
  [360, 'Corporate Credit Card:', '4532-8901-2345-6789'],
];

type Painter = (ctx: CanvasRenderingContext2D) => void;

/** Paints a fresh bitmap and wraps its encoding as a file; none when the bitmap cannot be encoded. */
async function drawFile(width: number, height: number, paint: Painter, name: string, type: string): Promise<File | null> {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  paint(ctx);
  const blob = await new Promise<Blob | null>((resolve) => {
    try {
      // No quality argument: the encoder's default is what the photo sample is made with.
      canvas.toBlob(resolve, type);
    } catch {
      resolve(null);
    }
  });
  canvas.width = 0;
  canvas.height = 0;
  if (!blob || blob.size === 0) return null;
  return new File([blob], name, { type });
}

export const paintStatement: Painter = (ctx) => {
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, 680, 900);
  ctx.textAlign = 'left';
  ctx.textBaseline = 'alphabetic';

  ctx.font = `bold 22px ${SANS}`;
  ctx.fillStyle = '#0f172a';
  ctx.fillText('ACCOUNT STATEMENT & DISCLOSURE', 50, 70);

  ctx.font = `12px ${SANS}`;
  ctx.fillStyle = '#64748b';
  ctx.fillText('CONFIDENTIAL FINANCIAL RECORD • MAY 2026', 50, 95);

  ctx.strokeStyle = '#e2e8f0';
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.moveTo(50, 115);
  ctx.lineTo(630, 115);
  ctx.stroke();

  ctx.fillStyle = '#1e293b';
  for (const [y, label, value] of STATEMENT_ROWS) {
    ctx.font = `bold 13px ${SANS}`;
    ctx.fillText(label, 50, y);
    ctx.font = `13px ${MONO}`;
    ctx.fillText(value, 200, y);
  }
};

export const paintPhoto: Painter = (ctx) => {
  const gradient = ctx.createLinearGradient(0, 0, 960, 720);
  gradient.addColorStop(0, '#1e293b');
  gradient.addColorStop(0.5, '#334155');
  gradient.addColorStop(1, '#0f172a');
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, 960, 720);

  ctx.fillStyle = '#64748b';
  ctx.beginPath();
  ctx.arc(480, 280, 110, 0, Math.PI * 2);
  ctx.fill();
  ctx.beginPath();
  ctx.ellipse(480, 540, 210, 150, 0, 0, Math.PI * 2);
  ctx.fill();

  ctx.textAlign = 'center';
  ctx.textBaseline = 'alphabetic';
  ctx.font = `bold 24px ${SANS}`;
  ctx.fillStyle = '#ffffff';
  ctx.fillText('Mobile Camera Photo · Embedded GPS Coordinates', 480, 620);
  ctx.font = `15px ${MONO}`;
  ctx.fillStyle = '#94a3b8';
  ctx.fillText('EXIF Metadata: Apple iPhone 16 Pro · GPS 37.7749° N, 122.4194° W · ISO 100', 480, 655);
};

/** The sample statement as a PNG file of 680 × 900 pixels. */
export function makeSampleStatement(): Promise<File | null> {
  return drawFile(680, 900, paintStatement, SAMPLE_STATEMENT_NAME, 'image/png');
}

/** The sample photo as a JPEG of 960 × 720 pixels; it carries no camera metadata. */
export function makeSamplePhoto(): Promise<File | null> {
  return drawFile(960, 720, paintPhoto, SAMPLE_PHOTO_NAME, 'image/jpeg');
}
