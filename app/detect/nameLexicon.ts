/**
 * What a word is known to be, for telling names from other capitalised words: given names and
 * surnames from the natural-language library's lexicon, and the places, organisations, months and
 * the like that it also knows. The library is imported only here and only when first asked for, so it
 * is loaded where names are looked for (the detection worker), not with the page.
 */
export interface NameLexicon {
  /** A given name, in any letter case. */
  isGivenName(word: string): boolean;
  isSurname(word: string): boolean;
  /** A place, organisation, month, day or other known word that is not a person's name. */
  isOtherProperNoun(word: string): boolean;
}

const GIVEN = /\b(?:FirstName|MaleName|FemaleName)\b/;
const OTHER = /\b(?:City|Country|Region|Place|Organization|SportsTeam|Month|WeekDay|Demonym|Currency|Unit)\b/;

/** A lexicon over a word → tags table such as the library's. */
export function lexiconOf(table: Readonly<Record<string, string | readonly string[]>>): NameLexicon {
  const tagsOf = (word: string) => String(table[word.toLowerCase()] ?? '');
  return {
    isGivenName: (word) => GIVEN.test(tagsOf(word)),
    isSurname: (word) => /\bLastName\b/.test(tagsOf(word)),
    isOtherProperNoun: (word) => OTHER.test(tagsOf(word)),
  };
}

let loading: Promise<NameLexicon> | undefined;

/** The library's lexicon, loaded once. */
export function loadNameLexicon(): Promise<NameLexicon> {
  loading ??= import('compromise/two').then((library) => {
    const model = library.default.model() as { one: { lexicon: Record<string, string> } };
    return lexiconOf(model.one.lexicon);
  });
  return loading;
}
