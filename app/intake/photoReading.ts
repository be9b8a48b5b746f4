/**
 * Reading a photo for text in the background: after an open only where a small look finds text
 * may be, or whole when the user asks; its findings join the studio when the photo looks like a
 * document.
 */
import { detectReadPage } from '../detect/uncertainReads';
import { growBoxesToInk } from '../detect/strokeCover';
import { type GreyImage, type TextReader, readPageTextItems, wellReadWordCount } from '../detect/ocr';
import { findPageOutline, outlineIsSlanted } from '../detect/pageOutline';
import { sheetFindings } from '../detect/sheetFindings';
import { greyOfImage } from './greyPixels';
import { NO_TEXT_SEEN_NOTE, looksLikeNoise, photoNotReadNote, unreadableSize } from './readableImage';
import { PHOTO_READING_TEXT, addFindings, addReadingNote, removeReadingNote, setPagesToCheck, setReadingStatus } from './readingOperations';
import { type PhotoReading, readPhotoUpright } from './uprightReading';
import { findingStyle } from './studioOperations';
import { untilIdle, untilQuiet } from './backgroundTurn';
import { nextPaint } from './nextPaint';
import { decideRegions, lookAtPhoto, readPhotoRegions } from './photoRegions';
import { timeStep } from './stepTimes';
import { begin, finish, isAbort, newFindings } from './readingRun';
import type { StudioStore } from './store';
import type { DecodedImage, DocumentInfo, StudioState } from '../model/studioState';

/** A photo is read at most this many pixels on its long side. */
const PHOTO_READ_SIDE = 2400;
/** A photo with at least this many well-read words is taken for a document. */
const DOCUMENT_WORDS = 6;

/**
 * Reads a photo. Asked for (`always`), the whole photo is read and its findings kept. After an
 * open, a small look first decides where text may be, and only those regions are read; a photo
 * without any is not read, and the sidebar says so. Findings are then kept only when the photo
 * looks like a document (enough words read with good confidence), so the texture of an ordinary
 * photo never turns into boxes. Gives the number of findings added.
 */
export async function readPhoto(
  store: StudioStore,
  doc: DocumentInfo,
  photo: DecodedImage,
  reader: TextReader,
  always: boolean,
): Promise<number> {
  const width = photo.naturalWidth;
  const height = photo.naturalHeight;
  const unreadable = unreadableSize(width, height);
  if (unreadable) {
    store.setState((s) => addReadingNote(s, doc, photoNotReadNote(unreadable)));
    return 0;
  }
  const controller = begin(store, doc);
  const { signal } = controller;
  const reading = (s: StudioState) => setPagesToCheck(setReadingStatus(s, doc, PHOTO_READING_TEXT, []), doc, [1]);
  if (always) store.setState((s) => reading(removeReadingNote(s, doc, NO_TEXT_SEEN_NOTE)));
  try {
    // Asked for, the reading starts at once; after an open it waits its turn and the first paint.
    await (always ? untilIdle(store, signal) : untilQuiet(store, signal));
    if (signal.aborted) return 0;
    let grey: GreyImage;
    try {
      if (!always) await nextPaint();
      grey = always ? greyOfImage(photo, width, height, PHOTO_READ_SIDE / Math.max(width, height)) : await lookAtPhoto(photo, width, height);
    } catch (error) {
      if (signal.aborted) return 0;
      console.warn('Reading text in photo failed:', error);
      store.setState((s) => addReadingNote(s, doc, photoNotReadNote('it could not be drawn')));
      return 0;
    }
    if (looksLikeNoise(grey)) {
      store.setState((s) => addReadingNote(s, doc, photoNotReadNote('it shows no print, only noise')));
      return 0;
    }
    let result: PhotoReading;
    if (always) {
      result = await readPhotoUpright(reader, grey, signal);
    } else {
      // A sheet of paper photographed slanted is drawn flat and read whole; any other photo only where text may be.
      const outline = findPageOutline(grey);
      const sheet = outline !== null && outlineIsSlanted(outline);
      const regions = sheet ? [] : await timeStep('reading: photo regions', () => decideRegions(grey, store, signal));
      if (!sheet && regions.length === 0) {
        store.setState((s) => addReadingNote(s, doc, NO_TEXT_SEEN_NOTE));
        return 0;
      }
      store.setState(reading);
      result = sheet
        ? await readPhotoUpright(reader, greyOfImage(photo, width, height, PHOTO_READ_SIDE / Math.max(width, height)), signal)
        : { read: await readPhotoRegions(reader, photo, grey, regions, store, signal), sheet: null };
    }
    if (!always && wellReadWordCount(result.read) < DOCUMENT_WORDS) return 0;
    const style = findingStyle(store.getState());
    // A sheet drawn flat is searched there, where its lines lie level and apart, and its boxes placed on the photo.
    const found = result.sheet
      ? sheetFindings(result.sheet, { width, height }, style)
      : growBoxesToInk(detectReadPage(readPageTextItems(result.read), { pageNumber: 1, width, height }, style), grey);
    const fresh = newFindings(found, store.getState().boxes);
    store.setState((s) => addFindings(s, doc, fresh));
    return store.getState().doc === doc ? fresh.length : 0;
  } catch (error) {
    if (!signal.aborted && !isAbort(error)) {
      console.warn('Reading text in photo failed:', error);
      store.setState((s) => addReadingNote(s, doc, photoNotReadNote('the reader failed on it')));
    }
    return 0;
  } finally {
    finish(store, doc, controller);
  }
}
