/** The strip under the toolbar that says what happens to a photo's camera metadata on export. */
import { MapPin, MapPinOff } from 'lucide-react';
import type { PhotoFacts, Theme } from '../model/studioState';
import { metadataBannerText, type MetadataPresence } from './bannerText';

export interface MetadataBannerProps {
  readonly stripExifGps: boolean;
  /** What the photo carries, as read at load. */
  readonly facts?: PhotoFacts;
  /** There is camera metadata that a kept export can write back. */
  readonly canKeep?: boolean;
  /** What the scan saw besides the readable facts. */
  readonly presence?: MetadataPresence;
  readonly theme: Theme;
  readonly onToggleStripExifGps: () => void;
}

export function MetadataBanner({ stripExifGps, facts, canKeep = false, presence, theme, onToggleStripExifGps }: MetadataBannerProps) {
  const dark = theme === 'dark';
  return (
    <div
      id="metadata-banner"
      className={`flex shrink-0 items-center gap-3 border-b px-3 py-2 text-xs sm:px-4 ${
        dark ? 'border-purple-500/20 bg-purple-500/10 text-purple-100' : 'border-purple-200 bg-purple-50 text-purple-900'
      }`}
    >
      <span
        className={`flex h-7 w-7 shrink-0 items-center justify-center rounded-lg ${
          stripExifGps ? 'bg-purple-500/20 text-purple-500' : 'bg-amber-500/20 text-amber-500'
        }`}
      >
        {stripExifGps ? <MapPinOff size={15} /> : <MapPin size={15} />}
      </span>
      <p id="metadata-found" className="min-w-0 flex-1">
        <b>EXIF GPS:</b> {metadataBannerText(facts, stripExifGps, canKeep, presence)}
      </p>
      <label className="flex shrink-0 cursor-pointer items-center gap-1.5 font-bold">
        <input
          id="metadata-purge"
          type="checkbox"
          checked={stripExifGps}
          onChange={onToggleStripExifGps}
          className="h-4 w-4 accent-purple-600"
        />
        {stripExifGps ? 'Purge' : 'Keep'}
      </label>
    </div>
  );
}
