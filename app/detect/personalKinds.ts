/** The kinds of personal finding (people's names, postal addresses, dates of birth) and their box records. */
import type { KindRecord } from './findingKinds';

export type PersonalKind = 'name' | 'address' | 'dob';

export const PERSONAL_KIND_RECORDS: Readonly<Record<PersonalKind, KindRecord>> = {
  name: { idPrefix: 'name', refCode: 'NAME', category: 'personal', type: 'person_name', label: 'Person Name' },
  address: { idPrefix: 'address', refCode: 'ADDR', category: 'personal', type: 'postal_address', label: 'Postal Address' },
  dob: { idPrefix: 'dob', refCode: 'DOB', category: 'personal', type: 'date_of_birth', label: 'Date of Birth' },
};

/** One personal value on one line of a page: characters [start, end) of the line's text. */
export interface PersonalMatch {
  readonly kind: PersonalKind;
  readonly line: number;
  readonly start: number;
  readonly end: number;
  readonly preview: string;
}

/** The sidebar's preview of a value: enough to recognise it, no more than the page shows. */
export function personalPreview(kind: PersonalKind, value: string): string {
  const text = value.replace(/\s+/g, ' ').trim();
  switch (kind) {
    case 'name':
      return text;
    case 'address':
      return `Address: ${text.length > 28 ? `${text.slice(0, 27)}\u2026` : text}`;
    case 'dob':
      return `DOB: ${text}`;
  }
}
