/**
 * Read text in the forms the layer's standard font can hold. The font's encoding (WinAnsi) has the
 * common typographic characters but not every form a reader may give: ligatures, the minus sign,
 * non-breaking hyphens, primes, thin spaces. Each such character becomes the character that
 * readers of the file extract for it, so a word is not lost for want of one of its characters.
 */

/** Characters with no compatibility form in the font, and the form it holds. */
const TYPOGRAPHIC: Readonly<Record<string, string>> = {
  '\u2010': '-', // hyphen
  '\u2011': '-', // non-breaking hyphen
  '\u2012': '-', // figure dash
  '\u2043': '-', // hyphen bullet
  '\u2212': '-', // minus sign
  '\u2015': '\u2014', // horizontal bar
  '\u2032': "'", // prime
  '\u2033': '"', // double prime
  '\u02BC': '\u2019', // modifier letter apostrophe
  '\u201B': '\u2018', // reversed single quotation mark
  '\u201F': '\u201C', // reversed double quotation mark
  '\u2044': '/', // fraction slash
  '\u2215': '/', // division slash
  '\u2027': '\u00B7', // hyphenation point
  '\u2219': '\u00B7', // bullet operator
  '\u25CF': '\u2022', // black circle
  '\u03BC': '\u00B5', // Greek mu, as the micro sign
};

/** Characters that show nothing and carry no text of their own. */
const INVISIBLE = /[\u200B-\u200D\u2060\uFEFF]/u;

export interface WinAnsiText {
  readonly text: string;
  /** Characters that have no form in the font and were left out. */
  readonly leftOut: number;
}

/**
 * The text as the font can hold it: composed (a letter and its accent as one character, as the
 * font holds them), every character it lacks in the nearest form it has, the rest left out and counted.
 */
export function winAnsiForm(text: string, holds: (char: string) => boolean): WinAnsiText {
  let out = '';
  let leftOut = 0;
  for (const char of text.normalize('NFC')) {
    if (holds(char)) {
      out += char;
      continue;
    }
    if (INVISIBLE.test(char)) continue;
    const typographic = TYPOGRAPHIC[char];
    const compatible = char.normalize('NFKC');
    const form = typographic ?? (/^\s+$/u.test(compatible) ? ' ' : compatible);
    if (form !== char && [...form].every(holds)) out += form;
    else leftOut += 1;
  }
  return { text: out, leftOut };
}
