/** The photo banner's sentence: what this photo carries, and what the export does with it. */
import { describePhotoFacts } from '../intake/photoFacts';
import type { PhotoFacts } from '../model/studioState';

export const NOTHING_FOUND = 'No location or camera data found';

export function metadataBannerText(facts: PhotoFacts | undefined, stripExifGps: boolean, canKeep: boolean): string {
  const found = describePhotoFacts(facts);
  if (!found) return `${NOTHING_FOUND}.`;
  if (stripExifGps) return `${found}. Purged from the export.`;
  // Keeping is only true when there is a segment to write back; a converted photo may have none.
  return canKeep ? `${found}. Kept in the export.` : `${found}. It cannot be written back: the export carries no metadata.`;
}
