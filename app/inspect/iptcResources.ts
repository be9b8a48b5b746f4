/** IPTC data inside a Photoshop resource block (APP13): counted, with the author, caption and place named. */
import { type ReportBuilder, shortValue } from '../model/hiddenData';
import { bytesToText } from './xmpPacket';

const IPTC_RESOURCE = 0x0404;
const THUMBNAIL_RESOURCES = new Set([0x0409, 0x040c]);

const DATASET_LABELS: Record<number, string> = {
  5: 'Object name',
  25: 'Keyword',
  80: 'By-line',
  90: 'City',
  95: 'Province or state',
  101: 'Country',
  110: 'Credit',
  115: 'Source',
  116: 'Copyright',
  120: 'Caption',
};

function readIptc(data: Uint8Array, report: ReportBuilder): void {
  let at = 0;
  while (at + 5 <= data.length && data[at] === 0x1c) {
    const record = data[at + 1];
    const dataset = data[at + 2];
    const size = (data[at + 3] << 8) | data[at + 4];
    if (size & 0x8000) throw new Error('IPTC extended dataset sizes are not read');
    const value = data.subarray(at + 5, at + 5 + size);
    if (at + 5 + size > data.length) throw new Error('IPTC dataset runs past the data');
    // Dataset 2:00 is the record's version number, not information about the photo.
    if (record === 2 && dataset !== 0) {
      const label = DATASET_LABELS[dataset];
      report.add('iptc', 1, label ? { label, value: shortValue(bytesToText(value)) } : undefined);
    }
    at += 5 + size;
  }
}

/** Walks the "8BIM" resources: IPTC datasets are counted, a stored thumbnail is listed. */
export function readIptcResources(bytes: Uint8Array, report: ReportBuilder): void {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 0;
  while (at + 12 <= bytes.length && bytesToText(bytes.subarray(at, at + 4)) === '8BIM') {
    const id = view.getUint16(at + 4);
    const nameLength = bytes[at + 6];
    // The name is a Pascal string padded to an even length, its length byte included.
    const p = at + 6 + nameLength + 1 + ((nameLength + 1) % 2);
    if (p + 4 > bytes.length) throw new Error('Photoshop resource runs past the data');
    const size = view.getUint32(p);
    const data = bytes.subarray(p + 4, p + 4 + size);
    if (p + 4 + size > bytes.length) throw new Error('Photoshop resource runs past the data');
    if (id === IPTC_RESOURCE) readIptc(data, report);
    else if (THUMBNAIL_RESOURCES.has(id)) report.add('thumbnails', 1, { label: 'Photoshop thumbnail', value: `${size} bytes` });
    at = p + 4 + size + (size % 2);
  }
}
