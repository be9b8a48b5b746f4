/** The window's own studio services: the real load, burn, search and reset operations. */
import type { SearchMatch } from '../detect';
import { burnRedactions } from '../export/burnRedactions';
import { sharedTextReader } from '../detect/tesseractReader';
import { handleLoadFile } from '../intake/loadFile';
import { readPhoto } from '../intake/readPages';
import { redactAllMatches, searchText } from '../intake/searchOperations';
import { resetStudio, toggleStripExifGps } from '../intake/studioOperations';
import type { PreferenceStorage } from './preferences';
import type { StudioServices } from './studioCommands';

export type { SearchMatch };

export function createPageServices(storage: PreferenceStorage | null): StudioServices<SearchMatch> {
  return {
    loadFile: (store, file) => handleLoadFile(store, file),
    burn: (store, options) => burnRedactions(store, options),
    searchText: (store, phrase) => searchText(store.getState(), phrase),
    addSearchBoxes: (store, matches, phrase) => redactAllMatches(store, matches, phrase),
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
