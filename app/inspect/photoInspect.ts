/** What a photo carries besides its pixels: JPEG segments, PNG chunks or HEIF items, read without decoding the image. */
import { isJpeg, walkSegments } from './exifSegments';
import { type HiddenReport, ReportBuilder, shortValue } from '../model/hiddenData';
import { isHeif, readHeifItems } from './heifBoxes';
import { readIccProfile } from './iccProfile';
import { readIptcResources } from './iptcResources';
import { readExifBlock } from './tiffReader';
import { addXmp, bytesToText } from './xmpPacket';

const XMP_ID = 'http://ns.adobe.com/xap/1.0/\0';
const XMP_EXTENSION_ID = 'http://ns.adobe.com/xmp/extension/\0';
const ICC_ID = 'ICC_PROFILE\0';
const MPF_ID = 'MPF\0';
const PHOTOSHOP_ID = 'Photoshop 3.0\0';
const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

function startsWith(bytes: Uint8Array, at: number, id: string): boolean {
  if (at + id.length > bytes.length) return false;
  for (let i = 0; i < id.length; i++) if (bytes[at + i] !== id.charCodeAt(i)) return false;
  return true;
}

function readJpeg(bytes: Uint8Array, report: ReportBuilder): void {
  let segments = 0;
  for (const segment of walkSegments(bytes, 'cut')) {
    segments += 1;
    const data = segment.start + 4;
    const body = bytes.subarray(data, segment.end);
    if (segment.marker === 0xe1 && startsWith(bytes, data, 'Exif\0\0')) {
      report.guard('exif', () => readExifBlock(bytes.subarray(data + 6, segment.end), report));
    } else if (segment.marker === 0xe1 && startsWith(bytes, data, XMP_ID)) {
      addXmp(report, body.subarray(XMP_ID.length));
    } else if (segment.marker === 0xe1 && startsWith(bytes, data, XMP_EXTENSION_ID)) {
      report.detail('xmp', { label: 'Extended XMP part', value: `${body.length} bytes` });
    } else if (segment.marker === 0xe2 && startsWith(bytes, data, ICC_ID)) {
      // A large profile spans several segments; only the first one starts a profile.
      if (body[ICC_ID.length] === 1) report.guard('icc', () => readIccProfile(body.subarray(ICC_ID.length + 2), report));
    } else if (segment.marker === 0xe2 && startsWith(bytes, data, MPF_ID)) {
      report.guard('thumbnails', () => readMultiPicture(body.subarray(MPF_ID.length), report));
    } else if (segment.marker === 0xed && startsWith(bytes, data, PHOTOSHOP_ID)) {
      report.guard('iptc', () => readIptcResources(body.subarray(PHOTOSHOP_ID.length), report));
    } else if (segment.marker === 0xfe) {
      report.add('exif', 1, { label: 'Comment', value: shortValue(bytesToText(body)) });
    }
  }
  if (segments === 0 && bytes.length > 4 && bytes[2] === 0xff && bytes[3] !== 0xda) {
    report.unreadable('exif', 'JPEG segments could not be walked');
  }
}

/** A multi-picture index lists the further images (previews) stored after the main one. */
function readMultiPicture(bytes: Uint8Array, report: ReportBuilder): void {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const little = bytes[0] === 0x49;
  if (bytes.length < 8) throw new Error('Multi-picture index is too short');
  const ifd = view.getUint32(4, little);
  if (ifd + 2 > bytes.length) throw new Error('Multi-picture index points outside the data');
  const count = view.getUint16(ifd, little);
  for (let i = 0; i < count; i++) {
    const e = ifd + 2 + i * 12;
    if (e + 12 > bytes.length) throw new Error('Multi-picture index runs past the data');
    if (view.getUint16(e, little) === 0xb001) {
      const images = view.getUint32(e + 4, little) / 16;
      if (images > 1) report.add('thumbnails', images - 1, { label: 'Preview images', value: String(images - 1) });
    }
  }
}

function readPng(bytes: Uint8Array, report: ReportBuilder): void {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 8;
  while (at + 8 <= bytes.length) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const end = at + 12 + length;
    if (end > bytes.length) {
      report.unreadable('exif', `PNG chunk ${type} runs past the end of the file`);
      return;
    }
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'eXIf') report.guard('exif', () => readExifBlock(data, report));
    else if (type === 'iCCP') {
      const name = bytesToText(data.subarray(0, Math.max(0, data.indexOf(0))));
      report.add('icc', 1, { label: 'Profile', value: shortValue(name) });
    } else if (type === 'iTXt' || type === 'tEXt' || type === 'zTXt') {
      readPngText(type, data, report);
    } else if (type === 'IEND') return;
    at = end;
  }
}

function readPngText(type: string, data: Uint8Array, report: ReportBuilder): void {
  const keywordEnd = data.indexOf(0);
  const keyword = bytesToText(data.subarray(0, Math.max(0, keywordEnd)));
  if (type === 'iTXt' && keyword === 'XML:com.adobe.xmp') {
    // Keyword, compression flag and method, then a language tag and a translated keyword, each ended by 0.
    if (data[keywordEnd + 1] !== 0) {
      report.add('xmp');
      report.unreadable('xmp', 'Compressed XMP in a PNG is not read');
      return;
    }
    const language = data.indexOf(0, keywordEnd + 3);
    const translated = data.indexOf(0, language + 1);
    addXmp(report, data.subarray(translated + 1));
    return;
  }
  const value = type === 'tEXt' ? bytesToText(data.subarray(keywordEnd + 1)) : undefined;
  report.add('exif', 1, { label: keyword || 'Text', value: value === undefined ? undefined : shortValue(value) });
}

/** WebP keeps its metadata in RIFF chunks: "EXIF" (a TIFF block, at times after an "Exif" header), "XMP " and "ICCP". */
function readWebp(bytes: Uint8Array, report: ReportBuilder): void {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 12;
  while (at + 8 <= bytes.length) {
    const type = String.fromCharCode(...bytes.subarray(at, at + 4));
    const length = view.getUint32(at + 4, true);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (at + 8 + length > bytes.length) {
      report.unreadable('exif', `WebP chunk ${type.trim()} runs past the end of the file`);
      return;
    }
    if (type === 'EXIF') report.guard('exif', () => readExifBlock(startsWith(data, 0, 'Exif\0\0') ? data.subarray(6) : data, report));
    else if (type === 'XMP ') addXmp(report, data);
    else if (type === 'ICCP') report.guard('icc', () => readIccProfile(data, report));
    at += 8 + length + (length % 2);
  }
}

function isWebp(bytes: Uint8Array): boolean {
  return startsWith(bytes, 0, 'RIFF') && startsWith(bytes, 8, 'WEBP');
}

/** The photo's hidden data; a part that cannot be read is listed as such and the rest still counts. */
export function inspectPhotoBytes(bytes: Uint8Array): HiddenReport {
  const report = new ReportBuilder('photo');
  try {
    if (isJpeg(bytes)) readJpeg(bytes, report);
    else if (PNG_SIGNATURE.every((b, i) => bytes[i] === b)) readPng(bytes, report);
    else if (isWebp(bytes)) readWebp(bytes, report);
    else if (isHeif(bytes)) readHeifItems(bytes, report);
  } catch (error) {
    report.unreadable('exif', error instanceof Error ? error.message : String(error));
  }
  return report.build();
}
