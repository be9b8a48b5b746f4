/** The photo branch of a load: metadata scan, upright clean photo, decoding, faces or sample presets. */
import { detectFaces, type FaceDetectorFactory } from '../detect/faces';
import type { TextReader } from '../detect/ocr';
import type { RedactionBox } from '../model/redactionBox';
import { closeAllDocuments } from './closeDocuments';
import { extractExifChunk } from '../inspect/exifSegments';
import { exifSegmentOf, heifExifTiff } from './heifExif';
import { readJpegFacts, readTiffFacts } from './photoFacts';
import type { PhotoFacts } from '../model/studioState';
import { type MetadataScanResult, decodeImage, scanPhotoMetadata } from './photoIntake';
import { readPhoto } from './photoReading';
import { samplePresetBoxes } from './samplePresets';
import { timeStep } from './stepTimes';
import { findingStyle } from './studioOperations';
import type { StudioStore } from './store';
import type { DecodedImage } from '../model/studioState';

export const PROGRESS_SCANNING_METADATA = 'Scanning EXIF & GPS metadata (on-device)...';
export const PROGRESS_RENDERING_PHOTO = 'Rendering photo onto canvas...';
export const PROGRESS_DETECTING_FACES = 'Detecting faces & focal privacy regions...';

export interface PhotoBranchEnvironment {
  readonly faceDetector: FaceDetectorFactory;
  /** The text reader for scanned pages and photographed documents; without one, nothing is read. */
  readonly textReader?: () => TextReader;
  readonly now: () => number;
}

function setProgress(store: StudioStore, progressText: string): void {
  store.setState((s) => (s.progressText === progressText ? s : { ...s, progressText }));
}

/**
 * What the photo says about itself, for the banner. A HEIC keeps its EXIF as an item of its own
 * container, not as a JPEG segment: it is read there and carried as a segment, so that keeping
 * camera metadata works for it as for a JPEG.
 */
function factsAndSegment(bytes: Uint8Array, segment: Uint8Array | null): { photoFacts: PhotoFacts; cameraMetadataSegment: Uint8Array | null } {
  if (segment || (bytes[0] === 0xff && bytes[1] === 0xd8)) return { photoFacts: readJpegFacts(bytes), cameraMetadataSegment: segment };
  const tiff = heifExifTiff(bytes);
  if (!tiff) return { photoFacts: {}, cameraMetadataSegment: null };
  return { photoFacts: readTiffFacts(tiff), cameraMetadataSegment: exifSegmentOf(tiff) };
}

async function decodeCleanOrOriginal(clean: Blob, file: File): Promise<DecodedImage> {
  try {
    return await decodeImage(clean);
  } catch (error) {
    console.warn('Clean blob decode warning, falling back to original file:', error);
    return decodeImage(file);
  }
}

/** Opens a photo into the store; fails only when neither the clean photo nor the file decodes. */
export async function loadPhoto(store: StudioStore, file: File, digest: string, env: PhotoBranchEnvironment): Promise<void> {
  setProgress(store, PROGRESS_SCANNING_METADATA);
  let scan: MetadataScanResult = { cleanBlob: file, hasGpsData: false, metadataFound: [] };
  let cameraMetadataSegment: Uint8Array | null = null;
  let photoFacts: PhotoFacts = {};
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    cameraMetadataSegment = extractExifChunk(bytes);
    ({ photoFacts, cameraMetadataSegment } = factsAndSegment(bytes, cameraMetadataSegment));
    scan = await timeStep('open: metadata', () => scanPhotoMetadata(file));
  } catch (error) {
    console.warn('Metadata scrub warning, using direct file:', error);
  }

  setProgress(store, PROGRESS_RENDERING_PHOTO);
  const image = await timeStep('open: decode', () => decodeCleanOrOriginal(scan.cleanBlob, file));

  store.setState((s) => ({
    ...closeAllDocuments(s),
    cameraMetadataSegment,
    photoBlob: scan.cleanBlob,
    photoImageElement: image,
    sourcePhoto: image,
    sourcePdf: null,
    pdfPages: [],
  }));

  const presets = samplePresetBoxes(file.name);
  let boxes: RedactionBox[] = presets ?? [];
  if (!presets) {
    setProgress(store, PROGRESS_DETECTING_FACES);
    try {
      const photo = { width: image.naturalWidth, height: image.naturalHeight, source: image };
      boxes = await timeStep('open: faces', () => detectFaces(photo, findingStyle(store.getState()), env.faceDetector, env.now));
    } catch (error) {
      console.warn('Face detector warning:', error);
      boxes = [];
    }
  }

  store.setState((s) => ({
    ...s,
    boxes,
    doc: {
      type: 'image',
      file,
      name: file.name,
      sizeBytes: file.size,
      totalPages: 1,
      originalSha256: digest,
      exifStripped: true,
      gpsDetected: scan.hasGpsData || photoFacts.gps !== undefined,
      photoFacts,
    },
    currentPage: 1,
  }));
  // A photographed card or letter is read after the photo opens, where a small look finds print; an ordinary photo is left unread.
  const doc = store.getState().doc;
  if (!presets && env.textReader && doc) void readPhoto(store, doc, image, env.textReader(), false);
}
