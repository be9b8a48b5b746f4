/** Checks that back the text detectors: Luhn, the IBAN checksum and the service-number filter. */

function digitsOf(text: string): string {
  return text.replace(/\D/g, '');
}

/** Luhn (mod 10) over the digits of `text`; 13 to 19 digits only. */
export function isValidCardNumber(text: string): boolean {
  const digits = digitsOf(text);
  if (digits.length < 13 || digits.length > 19) return false;
  let sum = 0;
  for (let pos = 0; pos < digits.length; pos += 1) {
    let d = digits.charCodeAt(digits.length - 1 - pos) - 48;
    if (pos % 2 === 1) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  return sum % 10 === 0;
}

/** ISO 13616 check (MOD 97-10) over the letters and digits of `text`; no per-country lengths. */
export function isValidIban(text: string): boolean {
  const compact = text.replace(/[^A-Za-z0-9]/g, '').toUpperCase();
  if (compact.length < 15 || compact.length > 34) return false;
  const moved = compact.slice(4) + compact.slice(0, 4);
  let digits = '';
  for (const ch of moved) {
    const code = ch.charCodeAt(0);
    digits += code >= 65 ? String(code - 55) : ch;
  }
  // Seven digits at a time keep every intermediate below 969,999,999, well inside exact doubles.
  let r = 0;
  for (let i = 0; i < digits.length; i += 7) {
    r = Number(String(r) + digits.slice(i, i + 7)) % 97;
  }
  return r === 1;
}

const UK_SERVICE = /^(?:0800|0808|0845|0870|0844|0300|0333|0345|44800|44808|44333|44300)/;
const NA_TOLL_FREE = /^1?(?:800|888|877|866|855|844|833)/;

/** True for UK freephone and non-geographic numbers and North-American toll-free numbers. */
export function isServiceNumber(text: string): boolean {
  const digits = digitsOf(text);
  return UK_SERVICE.test(digits) || NA_TOLL_FREE.test(digits);
}
