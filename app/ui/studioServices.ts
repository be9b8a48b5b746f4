/** The window's own studio services: the real load, burn, search and reset operations. */
import type { ReaderMatch } from '../detect';
import { burnRedactions } from '../export/burnRedactions';
import { sharedTextReader } from '../detect/tesseractReader';
import { readPhoto } from '../intake/photoReading';
import { browserLoadEnvironment, handleLoadFile, type PasswordAttempt } from '../intake/loadFile';
import { redactAllMatches, searchTextAsRead } from '../workspace/searchOperations';
import { growBoxesOnReadText, readTextGrowthSettled } from '../workspace/readTextGrowth';
import { OFF_THREAD_CHARS, searchPagesAsRead, textLength } from '../detect/searchOffThread';
import { resetStudio, toggleStripExifGps } from '../intake/studioOperations';
import type { PreferenceStorage } from './preferences';
import type { StudioServices } from './studioCommands';
import type { DiscardChoice, ReadingGatedAction, StillReadingChoice } from './StudioPrompts';

/** What the window's search gives: areas to cover, numbered by the occurrence they belong to. */
export type SearchMatch = ReaderMatch;

/** The questions the window's services put to the user through the controller's dialogs. */
export interface PageQuestions {
  readonly askPassword: (name: string, attempt: PasswordAttempt) => Promise<string | null>;
  readonly confirmDiscard: (name: string, leaving: boolean) => Promise<DiscardChoice>;
  readonly confirmStillReading: (text: string, action: ReadingGatedAction) => Promise<StillReadingChoice>;
}

export function createPageServices(storage: PreferenceStorage | null, questions?: PageQuestions): StudioServices<SearchMatch> {
  const loadEnv = questions ? { ...browserLoadEnvironment, askPassword: questions.askPassword } : browserLoadEnvironment;
  return {
    loadFile: (store, file) => handleLoadFile(store, file, loadEnv),
    confirmDiscard: questions?.confirmDiscard,
    confirmStillReading: questions?.confirmStillReading,
    // Search boxes on read text may still be growing to their ink: the burn takes them grown.
    burn: async (store, options) => {
      await readTextGrowthSettled();
      return burnRedactions(store, options);
    },
    // Long documents are searched off the page's thread, so that typing keeps up.
    searchText: (store, phrase, options) => {
      const pdf = store.getState().sourcePdf;
      return pdf && textLength(pdf.pages) > OFF_THREAD_CHARS ? searchPagesAsRead(pdf.pages, phrase, options) : searchTextAsRead(store.getState(), phrase, options);
    },
    addSearchBoxes: (store, matches, phrase) => {
      const before = new Set(store.getState().boxes.map((b) => b.id));
      const added = redactAllMatches(store, matches, phrase);
      void growBoxesOnReadText(store, store.getState().boxes.filter((b) => !before.has(b.id)).map((b) => b.id));
      return added;
    },
    resetStudio,
    toggleStripExifGps,
    storage,
    windowWidth: () => window.innerWidth,
    readPhotoText: async (store) => {
      const { doc, sourcePhoto } = store.getState();
      if (!doc || doc.type !== 'image' || !sourcePhoto) return 0;
      return readPhoto(store, doc, sourcePhoto, sharedTextReader(), true);
    },
  };
}
