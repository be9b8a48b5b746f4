/** The two preferences the studio keeps in the view's local storage. */
import type { Theme } from '../model/studioState';

export const THEME_KEY = 'murkel_theme';
export const FIRM_NAME_KEY = 'murkel_firm_name_v1';

/** The part of the Storage interface the preferences use. */
export type PreferenceStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/** Browsers may refuse storage (private modes, quotas); the studio then runs without it. */
function safely<T>(fallback: T, read: () => T): T {
  try {
    return read();
  } catch {
    return fallback;
  }
}

/** "dark" only for exactly that stored text; anything else is the light theme. */
export function readTheme(storage: PreferenceStorage | null): Theme {
  return safely<Theme>('light', () => (storage?.getItem(THEME_KEY) === 'dark' ? 'dark' : 'light'));
}

export function writeTheme(storage: PreferenceStorage | null, theme: Theme): void {
  safely(undefined, () => storage?.setItem(THEME_KEY, theme));
}

/** The stored firm name, trimmed; empty when none is set. */
export function readFirmName(storage: PreferenceStorage | null): string {
  return safely('', () => (storage?.getItem(FIRM_NAME_KEY) ?? '').trim());
}

/** Stores the name without surrounding blanks; an empty name clears the setting. */
export function writeFirmName(storage: PreferenceStorage | null, name: string): string {
  const trimmed = name.replace(/[\r\n]+/g, ' ').trim();
  safely(undefined, () => {
    if (trimmed) storage?.setItem(FIRM_NAME_KEY, trimmed);
    else storage?.removeItem(FIRM_NAME_KEY);
  });
  return trimmed;
}

/** The window's local storage, or none where the platform refuses it. */
export function windowStorage(): PreferenceStorage | null {
  return safely<PreferenceStorage | null>(null, () => window.localStorage);
}

export const SEARCHABLE_TEXT_KEY = 'murkel_searchable_text_v1';

/** Whether sanitized PDFs get a searchable text layer: on unless the user turned it off. */
export function readSearchableText(storage: PreferenceStorage | null): boolean {
  return safely(true, () => storage?.getItem(SEARCHABLE_TEXT_KEY) !== 'off');
}

export function writeSearchableText(storage: PreferenceStorage | null, on: boolean): void {
  safely(undefined, () => storage?.setItem(SEARCHABLE_TEXT_KEY, on ? 'on' : 'off'));
}
