/** The description and size of an embedded ICC colour profile. */
import { type ReportBuilder, shortValue } from '../model/hiddenData';

function utf16be(bytes: Uint8Array): string {
  let out = '';
  for (let i = 0; i + 1 < bytes.length; i += 2) out += String.fromCharCode((bytes[i] << 8) | bytes[i + 1]);
  return out.replace(/\0+$/, '');
}

function ascii(bytes: Uint8Array): string {
  let out = '';
  for (const b of bytes) {
    if (b === 0) break;
    out += String.fromCharCode(b);
  }
  return out;
}

/** The profile's description tag, in its version 2 ("desc") or version 4 ("mluc") form. */
function description(profile: Uint8Array, view: DataView): string | null {
  if (profile.length < 132) return null;
  const count = view.getUint32(128);
  for (let i = 0; i < count; i++) {
    const t = 132 + i * 12;
    if (t + 12 > profile.length) return null;
    if (ascii(profile.subarray(t, t + 4)) !== 'desc') continue;
    const at = view.getUint32(t + 4);
    const size = view.getUint32(t + 8);
    if (at + size > profile.length || size < 12) return null;
    const type = ascii(profile.subarray(at, at + 4));
    if (type === 'desc') return ascii(profile.subarray(at + 12, at + 12 + view.getUint32(at + 8)));
    if (type === 'mluc' && size >= 28) {
      const length = view.getUint32(at + 20);
      const offset = view.getUint32(at + 24);
      return utf16be(profile.subarray(at + offset, at + offset + length));
    }
  }
  return null;
}

/** Counts one profile; its description is shown when it can be read. */
export function readIccProfile(profile: Uint8Array, report: ReportBuilder): void {
  report.add('icc');
  const view = new DataView(profile.buffer, profile.byteOffset, profile.byteLength);
  const declared = profile.length >= 4 ? view.getUint32(0) : 0;
  const name = description(profile, view);
  report.detail('icc', { label: name ? shortValue(name) : 'Profile', value: `${declared || profile.length} bytes` });
}
