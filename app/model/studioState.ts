/**
 * The one studio state of the window: what is open, its pages, the boxes and the view state. Its
 * operations live with their owners (box operations and history in workspace/, loading and the
 * studio's setters in intake/), and intake/store.ts holds the current record.
 */
import type { RedactionBox, BoxStyle } from './redactionBox';
import type { PctBox, TextItem, TextLayerStatus } from './textTypes';
import type { BurnResult } from './burnTypes';
import type { Raster } from './raster';

export type Tool = 'select' | 'draw' | 'pan';
export type Theme = 'light' | 'dark';

/** A decoded photo as the page shows it. */
export type DecodedImage = HTMLImageElement;

/** Where, with what and when a photo says it was taken; intake/photoFacts.ts reads it. */
export interface PhotoFacts {
  /** Decimal degrees, north and east positive. */
  readonly gps?: { readonly latitude: number; readonly longitude: number };
  readonly camera?: string;
  /** The day it was taken, as YYYY-MM-DD. */
  readonly takenOn?: string;
}

export interface DocumentInfo {
  readonly type: 'pdf' | 'image';
  readonly file: File;
  readonly name: string;
  readonly sizeBytes: number;
  readonly totalPages: number;
  readonly originalSha256: string;
  readonly exifStripped?: boolean;
  readonly gpsDetected?: boolean;
  /** Photos only: where, with what and when the photo says it was taken. */
  readonly photoFacts?: PhotoFacts;
  /** PDFs only: findings on text that never reaches the page's pixels; listed, not boxed. */
  readonly unreachedFindings?: readonly RedactionBox[];
}

/** An annotation whose appearance draws text other than what its value or contents say. */
export interface DrawnAppearance {
  readonly page: number;
  readonly subtype: string;
  /** Its value or contents; empty where it has none. */
  readonly holds: string;
  /** What its appearance draws, as its glyphs spell it or as read from its pixels. */
  readonly draws: string;
}

/** A region an annotation draws that is to be read from pixels. */
export interface AppearanceRegion {
  readonly box: PctBox;
  readonly subtype: string;
  /** Its value or contents; empty where it has none. */
  readonly holds: string;
}

/** A font that draws some of a page's text, as the PDF engine tells of it. */
export interface TextFont {
  /** Its name in the file, without a subset tag: the subsets of one font on many pages share it. */
  readonly name: string;
  /**
   * Its glyphs are drawn from a program the file carries (an embedded font, or Type 3 procedures),
   * so the characters its codes are said to stand for need not be what is drawn.
   */
  readonly drawnFromFile: boolean;
}

export interface PageModel {
  readonly pageNumber: number;
  /** Displayed size in points. */
  readonly width: number;
  readonly height: number;
  readonly detectedBoxes: readonly RedactionBox[];
  readonly textItems: readonly TextItem[];
  /**
   * Set when the page's text could not be read ("missing": none at all, as on a scan) or placed
   * ("unplaced"), so nothing on it was checked; reading the page by other means may clear it.
   */
  readonly textLayer?: TextLayerStatus;
  /** Renders into a new raster that the caller owns; scale defaults to 2. */
  readonly renderPage: (scale?: number) => Promise<Raster>;
  /**
   * Set on a page opened without word boxes because nothing on it was found: gives the page's own
   * text items, in the same order, with their word boxes, so later boxes (find and redact) cover
   * only the words.
   */
  readonly readWords?: () => Promise<readonly TextItem[]>;
  /**
   * Regions drawn by annotations whose text could not be taken from their glyphs, or was not
   * what they say they hold: they are read from pixels before the page counts as checked.
   */
  readonly appearancesToRead?: readonly AppearanceRegion[];
  /** Annotations that draw text other than what they say they hold. */
  readonly drawnAppearances?: readonly DrawnAppearance[];
  /**
   * The fonts that the page's text items name (their `font`), as far as the engine knows them:
   * it knows a page's fonts once the page has been drawn.
   */
  readonly textFonts?: () => ReadonlyMap<string, TextFont>;
}

export interface LoadedPdf {
  readonly numPages: number;
  readonly pages: readonly PageModel[];
  readonly engine: string;
  /** Releases the document; a second call does nothing. */
  readonly close: () => void;
}

export interface StudioState {
  readonly doc: DocumentInfo | null;
  readonly pdfPages: readonly PageModel[];
  readonly sourcePdf: LoadedPdf | null;
  readonly openDocuments: readonly LoadedPdf[];
  readonly sanitizedPdf: LoadedPdf | null;
  readonly currentPage: number;
  readonly photoImageElement: DecodedImage | null;
  readonly photoBlob: Blob | null;
  readonly sourcePhoto: DecodedImage | null;
  readonly cameraMetadataSegment: Uint8Array | null;
  readonly stripExifGps: boolean;
  readonly boxes: readonly RedactionBox[];
  readonly selectedBoxId: string | null;
  readonly hoveredBoxId: string | null;
  readonly activeStyle: BoxStyle;
  readonly customColor: string;
  /** The user chose to give new findings the toolbar's style too; otherwise they take the default style. */
  readonly styleForFindings: boolean;
  readonly activeTool: Tool;
  readonly zoom: number;
  readonly undoStack: readonly (readonly RedactionBox[])[];
  readonly redoStack: readonly (readonly RedactionBox[])[];
  readonly isBurned: boolean;
  readonly burnedBlob: Blob | null;
  readonly burnedPhotoUrl: string | null;
  readonly sanitizedResult: BurnResult | null;
  readonly isProcessing: boolean;
  readonly progressText: string;
  /** Status line of text being read from the open document's pixels while it stays usable; empty when none. */
  readonly readingText: string;
  /** Pages known to need reading that are not read yet, in the order they will be read. */
  readonly pagesToRead: readonly number[];
  /**
   * Pages the background reading has not finished with yet (neither found to hold enough text nor
   * read), in order; a burn or export now would miss what they still hold.
   */
  readonly pagesToCheck: readonly number[];
  /** Pages not yet looked over for names, postal addresses and dates of birth, in order. */
  readonly pagesToFindPeople: readonly number[];
  /** What the reading has to say about the open document: parts it could not read, text layers it did not trust. */
  readonly readingNotes: readonly string[];
  /** Pages of the open document shown at least once, in order. */
  readonly viewedPages: readonly number[];
  readonly theme: Theme;
  /** The box list last loaded or exported; edits since then would be lost on closing. */
  readonly savedBoxes: readonly RedactionBox[] | null;
  /** The burn result last delivered (saved or shared); an output other than this one is not out of the studio yet. */
  readonly deliveredResult: BurnResult | null;
  /** What the landing screen says about the last file that could not be opened. */
  readonly loadFailure: string | null;
  /** What the workspace says about the last burn that failed. */
  readonly burnFailure: string | null;
  /** Pages done of the running burn, for its progress bar; null while no PDF burn runs. */
  readonly burnProgress: BurnProgress | null;
}

export interface BurnProgress {
  /** The page being burnt, from 1. */
  readonly page: number;
  readonly count: number;
}

/** The studio as the window opens; without a stored "dark" the theme is light. */
export function createInitialState(theme: Theme = 'light'): StudioState {
  return {
    doc: null,
    pdfPages: [],
    sourcePdf: null,
    openDocuments: [],
    sanitizedPdf: null,
    currentPage: 1,
    photoImageElement: null,
    photoBlob: null,
    sourcePhoto: null,
    cameraMetadataSegment: null,
    stripExifGps: true,
    boxes: [],
    selectedBoxId: null,
    hoveredBoxId: null,
    activeStyle: 'blackout',
    customColor: '#475569',
    styleForFindings: false,
    activeTool: 'select',
    zoom: 1,
    undoStack: [],
    redoStack: [],
    isBurned: false,
    burnedBlob: null,
    burnedPhotoUrl: null,
    sanitizedResult: null,
    isProcessing: false,
    progressText: '',
    readingText: '',
    pagesToRead: [],
    pagesToCheck: [],
    pagesToFindPeople: [],
    readingNotes: [],
    viewedPages: [],
    theme,
    savedBoxes: null,
    deliveredResult: null,
    loadFailure: null,
    burnFailure: null,
    burnProgress: null,
  };
}
