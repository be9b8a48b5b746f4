/** US ABA routing numbers: nine digits whose weighted sum (3, 7, 1 repeating) is a multiple of ten. */

const WEIGHTS = [3, 7, 1, 3, 7, 1, 3, 7, 1];

/**
 * Whether the digits of `text` make a routing number: nine of them, a first pair that a Federal Reserve
 * district, a thrift or an electronic prefix uses (00 to 12, 21 to 32, 61 to 72, 80), and the check.
 */
export function isValidRoutingNumber(text: string): boolean {
  const digits = text.replace(/\D/g, '');
  if (digits.length !== 9) return false;
  const prefix = Number(digits.slice(0, 2));
  const known = prefix <= 12 || (prefix >= 21 && prefix <= 32) || (prefix >= 61 && prefix <= 72) || prefix === 80;
  if (!known) return false;
  let sum = 0;
  for (let i = 0; i < 9; i += 1) sum += WEIGHTS[i] * (digits.charCodeAt(i) - 48);
  return sum % 10 === 0;
}
