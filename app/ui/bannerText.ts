/** The photo banner's sentence: what this photo carries, and what the export does with it. */
import { describePhotoFacts } from '../intake/photoFacts';
import type { PhotoFacts } from '../model/studioState';
import type { HiddenCategory, HiddenReport } from '../model/hiddenData';

export const NOTHING_FOUND = 'No location or camera data found';
export const KEPT_FIELDS_TEXT = 'Only camera make, model, exposure and time are kept; location, previews and the rest are purged.';

/** What the metadata scan saw beyond the facts it could read out. */
export interface MetadataPresence {
  /** The photo has a location block, whether or not its coordinates could be read. */
  readonly gpsDetected: boolean;
  /** The photo carries a camera-metadata block. */
  readonly metadataPresent: boolean;
}

const NO_PRESENCE: MetadataPresence = { gpsDetected: false, metadataPresent: false };

const CAMERA_BLOCKS: readonly HiddenCategory[] = ['exif', 'gps', 'xmp', 'iptc', 'makerNotes', 'thumbnails'];

/** What the hidden-data inspector saw, found or unreadable, added to what the load's scan saw. */
export function presenceWithReport(presence: MetadataPresence, report: HiddenReport | null): MetadataPresence {
  if (!report) return presence;
  const seen = (categories: readonly HiddenCategory[]) =>
    report.findings.some((f) => f.count > 0 && categories.includes(f.category)) || report.unreadable.some((u) => categories.includes(u.category));
  return {
    gpsDetected: presence.gpsDetected || seen(['gps']),
    metadataPresent: presence.metadataPresent || seen(CAMERA_BLOCKS),
  };
}

/**
 * What was found, in words. A block that is there but cannot be read is named as such, so the
 * banner never says "nothing found" about a photo whose inspector lists its metadata.
 */
function foundText(facts: PhotoFacts | undefined, presence: MetadataPresence): string | null {
  const parts: string[] = [];
  const described = describePhotoFacts(facts);
  if (described) parts.push(described);
  if (presence.gpsDetected && !facts?.gps) parts.push('GPS data that could not be read');
  if (parts.length === 0 && presence.metadataPresent) parts.push('Camera metadata that could not be read');
  return parts.length > 0 ? parts.join(', ') : null;
}

export function metadataBannerText(facts: PhotoFacts | undefined, stripExifGps: boolean, canKeep: boolean, presence = NO_PRESENCE): string {
  const found = foundText(facts, presence);
  if (!found) return `${NOTHING_FOUND}.`;
  if (stripExifGps) return `${found}. Purged from the export.`;
  // Keeping is only true when there is a segment to write back; a converted photo may have none.
  return canKeep ? `${found}. ${KEPT_FIELDS_TEXT}` : `${found}. It cannot be written back: the export carries no metadata.`;
}
