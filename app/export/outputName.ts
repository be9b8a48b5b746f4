/** The sanitized output's file name, whose extension says what its bytes are. */

const EXTENSIONS: Readonly<Record<string, readonly string[]>> = {
  'image/png': ['.png'],
  'image/jpeg': ['.jpg', '.jpeg'],
};

/**
 * "sanitized_{name}", with the extension made to match the encoding: a photo purged to PNG must not
 * be saved as .jpg or .heic, where viewers and upload forms would take it for what it is not. A
 * name that already ends in a fitting extension, and every PDF, keep their name whole.
 */
export function sanitizedFileName(name: string, mimeType: string): string {
  const fitting = EXTENSIONS[mimeType];
  if (!fitting || fitting.some((ext) => name.toLowerCase().endsWith(ext))) return `sanitized_${name}`;
  const base = name.replace(/\.[^./]+$/, '');
  return `sanitized_${base}${fitting[0]}`;
}
