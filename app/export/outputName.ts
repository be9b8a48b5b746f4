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

/** The base of the name given in place of one that would repeat a searched word. */
export const NEUTRAL_BASE = 'document';

/** Letters and digits only, lower-cased, words split by single spaces: "Jane_Example-2" and "jane example 2" compare equal. */
function wordsOf(text: string): string {
  return text.toLowerCase().normalize('NFC').replace(/[^\p{L}\p{N}]+/gu, ' ').trim();
}

/** Whether the file name spells out any of the searched words, whatever its separators and case. */
export function nameRepeatsTerm(name: string, terms: readonly string[]): boolean {
  const spaced = ` ${wordsOf(name)} `;
  const compact = spaced.replace(/ /g, '');
  return terms.some((term) => {
    const words = wordsOf(term);
    // "JaneExample.pdf" spells "Jane Example" too: the joined form is checked as well.
    return words !== '' && (spaced.includes(words) || compact.includes(words.replace(/ /g, '')));
  });
}

export interface OutputName {
  readonly filename: string;
  /** The source's name was withheld because it repeats a searched word. */
  readonly neutral: boolean;
}

/** The output's name: "sanitized_{name}", or "sanitized_document" with the output's extension when the name repeats a searched word. */
export function outputFileName(name: string, mimeType: string, terms: readonly string[]): OutputName {
  if (!nameRepeatsTerm(name, terms)) return { filename: sanitizedFileName(name, mimeType), neutral: false };
  // The extension says what the bytes are; the source's own is not kept, as it too is part of the name.
  const extension = mimeType === 'application/pdf' ? '.pdf' : (EXTENSIONS[mimeType]?.[0] ?? '');
  return { filename: `sanitized_${NEUTRAL_BASE}${extension}`, neutral: true };
}
