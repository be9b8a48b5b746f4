/** The studio's plain setters, the metadata choice and reset. */
import { closeAllDocuments } from './closeDocuments';
import type { StudioState, Theme, Tool } from '../model/studioState';
import type { BoxStyle } from '../model/redactionBox';

export function setCurrentPage(state: StudioState, page: number): StudioState {
  return state.currentPage === page ? state : { ...state, currentPage: page };
}

export function setZoom(state: StudioState, zoom: number): StudioState {
  return state.zoom === zoom ? state : { ...state, zoom };
}

export function setTheme(state: StudioState, theme: Theme): StudioState {
  return state.theme === theme ? state : { ...state, theme };
}

export function setActiveTool(state: StudioState, tool: Tool): StudioState {
  return state.activeTool === tool ? state : { ...state, activeTool: tool };
}

/** The style new findings take: the default, unless the user chose the toolbar's style for them too. */
export function findingStyle(state: StudioState): BoxStyle {
  return state.styleForFindings ? state.activeStyle : DEFAULT_FINDING_STYLE;
}

export const DEFAULT_FINDING_STYLE: BoxStyle = 'blackout';

export function toggleStyleForFindings(state: StudioState): StudioState {
  return { ...state, styleForFindings: !state.styleForFindings };
}

export function setStripExifGps(state: StudioState, strip: boolean): StudioState {
  return state.stripExifGps === strip ? state : { ...state, stripExifGps: strip };
}

/** Flips whether camera metadata is purged; an earlier burn no longer matches the choice. */
export function toggleStripExifGps(state: StudioState): StudioState {
  return { ...state, stripExifGps: !state.stripExifGps, isBurned: false };
}

/** Releases the burned photo's temporary locator, if any. */
export function releaseBurnedPhotoUrl(url: string | null): void {
  if (url && typeof URL !== 'undefined' && typeof URL.revokeObjectURL === 'function') URL.revokeObjectURL(url);
}

/**
 * Closes everything and returns to the landing screen. Theme, zoom, style, colour and the
 * progress of a running load stay as they are.
 */
export function resetStudio(state: StudioState): StudioState {
  releaseBurnedPhotoUrl(state.burnedPhotoUrl);
  return {
    ...closeAllDocuments(state),
    doc: null,
    pdfPages: [],
    sourcePdf: null,
    photoImageElement: null,
    sourcePhoto: null,
    photoBlob: null,
    boxes: [],
    undoStack: [],
    redoStack: [],
    selectedBoxId: null,
    hoveredBoxId: null,
    sanitizedResult: null,
    isBurned: false,
    burnedBlob: null,
    burnedPhotoUrl: null,
    currentPage: 1,
    activeTool: 'select',
    stripExifGps: true,
    cameraMetadataSegment: null,
    readingText: '',
    pagesToRead: [],
    pagesToCheck: [],
    pagesToFindPeople: [],
    readingNotes: [],
    viewedPages: [],
    savedBoxes: null,
    deliveredResult: null,
    loadFailure: null,
    burnFailure: null,
  };
}
