/** Sensitive-data detection in page text, text geometry, merging and find. */
export type { DetectionInput, IdSource } from './detectionTypes';
export { systemIdSource } from './detectionTypes';
export type { PctBox, TextItem, WordBox, WordLocator } from '../model/textTypes';
export { detectInTextItem } from './detectInTextItem';
export { isServiceNumber, isValidCardNumber, isValidIban } from './validators';
export { makeWordLocator, padBox } from './boxGeometry';
export type { PageText, PageViewportLike, PdfTextContentLike, PdfTextRun } from './pageText';
export { extractPageText } from './pageText';
export { detectPageBoxes } from './detectPageBoxes';
export type { PageGeometry } from './pagePass';
export { detectPage } from './pagePass';
export { mergeOverlappingBoxes } from './mergeBoxes';
export type { SearchablePage, SearchBoxesResult, SearchMatch } from './search';
export { addSearchBoxes, searchText } from './search';
export type { ReadablePage, ReaderMatch, ReaderSearchOptions } from './readerSearch';
export { searchAsRead } from './readerSearch';
