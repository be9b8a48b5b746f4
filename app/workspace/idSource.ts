/** Time and randomness for generated ids, injectable so that tests are deterministic. */
export interface IdSource {
  /** Milliseconds since 1970-01-01 UTC. */
  readonly now: () => number;
  /** A number in [0, 1). */
  readonly random: () => number;
}

export const systemIdSource: IdSource = { now: () => Date.now(), random: () => Math.random() };

const ID_ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Four characters from 0-9 and a-z. */
export function randomSuffix(source: IdSource): string {
  let out = '';
  for (let i = 0; i < 4; i += 1) {
    out += ID_ALPHABET[Math.min(ID_ALPHABET.length - 1, Math.floor(source.random() * ID_ALPHABET.length))];
  }
  return out;
}

/** At least two digits, a leading zero below 10 (01, 99, 100). */
export function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

/** Whole percent as shown in previews: nearest whole number, halves up. */
export function wholePercent(value: number): number {
  return Math.floor(value + 0.5);
}
