import { describe, expect, it } from 'vitest';
import { FIRM_NAME_KEY, SEARCHABLE_TEXT_KEY, THEME_KEY, readFirmName, readSearchableText, readTheme, writeFirmName, writeSearchableText, writeTheme, type PreferenceStorage } from './preferences';

function memoryStorage(initial: Record<string, string> = {}): PreferenceStorage & { data: Map<string, string> } {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (k) => data.get(k) ?? null,
    setItem: (k, v) => void data.set(k, String(v)),
    removeItem: (k) => void data.delete(k),
  };
}

const refusing: PreferenceStorage = {
  getItem: () => { throw new Error('denied'); },
  setItem: () => { throw new Error('denied'); },
  removeItem: () => { throw new Error('denied'); },
};

describe('theme preference', () => {
  it.each([
    [undefined, 'light'],
    ['dark', 'dark'],
    ['Dark', 'light'],
    ['DARK', 'light'],
    ['light', 'light'],
    ['', 'light'],
  ])('stored %s reads as %s', (stored, theme) => {
    const storage = memoryStorage(stored === undefined ? {} : { [THEME_KEY]: stored });
    expect(readTheme(storage)).toBe(theme);
  });

  it('writes the theme and survives a refusing storage', () => {
    const storage = memoryStorage();
    writeTheme(storage, 'dark');
    expect(storage.data.get(THEME_KEY)).toBe('dark');
    expect(readTheme(refusing)).toBe('light');
    expect(() => writeTheme(refusing, 'dark')).not.toThrow();
    expect(readTheme(null)).toBe('light');
  });
});

describe('firm name preference', () => {
  it('stores the name trimmed, on one line, and clears it when blank', () => {
    const storage = memoryStorage();
    expect(writeFirmName(storage, '  Orrelby & Partners LLP \n')).toBe('Orrelby & Partners LLP');
    expect(storage.data.get(FIRM_NAME_KEY)).toBe('Orrelby & Partners LLP');
    expect(readFirmName(storage)).toBe('Orrelby & Partners LLP');
    expect(writeFirmName(storage, 'Line one\nline two')).toBe('Line one line two');
    expect(writeFirmName(storage, '   ')).toBe('');
    expect(storage.data.has(FIRM_NAME_KEY)).toBe(false);
    expect(readFirmName(storage)).toBe('');
  });

  it('reads a stored blank name as none', () => {
    expect(readFirmName(memoryStorage({ [FIRM_NAME_KEY]: '   ' }))).toBe('');
    expect(readFirmName(refusing)).toBe('');
  });
});

describe('searchable text preference', () => {
  it.each([
    [undefined, true],
    ['on', true],
    ['off', false],
    ['anything else', true],
  ])('stored %s reads as %s', (stored, on) => {
    expect(readSearchableText(memoryStorage(stored === undefined ? {} : { [SEARCHABLE_TEXT_KEY]: stored }))).toBe(on);
  });

  it('round-trips, and a refusing or missing storage leaves it on', () => {
    const storage = memoryStorage();
    writeSearchableText(storage, false);
    expect(readSearchableText(storage)).toBe(false);
    writeSearchableText(storage, true);
    expect(readSearchableText(storage)).toBe(true);
    expect(() => writeSearchableText(refusing, false)).not.toThrow();
    expect(readSearchableText(refusing)).toBe(true);
    expect(readSearchableText(null)).toBe(true);
  });
});
