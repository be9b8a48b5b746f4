import { describe, expect, it } from 'vitest';
import { MAX_FILE_BYTES, declaredPixelSize, loadFailureText, routeFile, sniffFileKind } from './fileKind';

const bytes = (...parts: (string | number[])[]): Uint8Array =>
  Uint8Array.from(parts.flatMap((p) => (typeof p === 'string' ? [...p].map((c) => c.charCodeAt(0)) : p)));
const u32 = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const u16 = (n: number) => [(n >>> 8) & 255, n & 255];

const PNG_SIG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const png = (w: number, h: number) => bytes(PNG_SIG, u32(13), 'IHDR', u32(w), u32(h), [8, 6, 0, 0, 0]);
/** A JPEG head: SOI, an APP0 segment, then a baseline frame header of the given size. */
const jpeg = (w: number, h: number) => bytes([0xff, 0xd8, 0xff, 0xe0], u16(16), 'JFIF', new Array(10).fill(0), [0xff, 0xc0], u16(17), [8], u16(h), u16(w), [3]);
const heic = bytes(u32(24), 'ftyp', 'heic', u32(0), 'mif1', 'heic');

describe('sniffFileKind', () => {
  it.each([
    ['a PDF', 'pdf', bytes('%PDF-1.7\n')],
    ['a PDF after some leading bytes', 'pdf', bytes('junk junk\n%PDF-1.4')],
    ['a JPEG', 'jpeg', jpeg(10, 10)],
    ['a PNG', 'png', png(1, 1)],
    ['a WebP', 'webp', bytes('RIFF', u32(0), 'WEBPVP8 ')],
    ['a GIF', 'gif', bytes('GIF89a', [1, 0, 1, 0])],
    ['a HEIC', 'heic', heic],
    ['an AVIF', 'avif', bytes(u32(20), 'ftyp', 'avif', u32(0), 'mif1')],
    ['plain text', 'unknown', bytes('hello, this is a note')],
    ['an MP4 video', 'unknown', bytes(u32(20), 'ftyp', 'isom', u32(0), 'mp41')],
    ['nothing', 'unknown', bytes()],
  ])('%s is %s', (_name, kind, head) => expect(sniffFileKind(head)).toBe(kind));
});

describe('declaredPixelSize', () => {
  it.each([
    ['png', png(640, 480), { width: 640, height: 480 }],
    ['jpeg', jpeg(4000, 3000), { width: 4000, height: 3000 }],
    ['heic', heic, null],
  ] as const)('reads a %s header', (kind, head, size) => expect(declaredPixelSize(kind, head)).toEqual(size));
});

describe('routeFile', () => {
  it.each([
    ['PDF bytes, whatever the name', 100, bytes('%PDF-1.7'), { branch: 'pdf', kind: 'pdf' }],
    ['JPEG bytes, whatever the name', 100, jpeg(10, 10), { branch: 'photo', kind: 'jpeg' }],
    ['unknown bytes to the photo decoder', 100, bytes('hello there'), { branch: 'photo', kind: 'unknown' }],
    ['an empty file', 0, bytes(), { refused: 'empty', kind: 'unknown' }],
    ['a file over 150 MB', MAX_FILE_BYTES + 1, bytes('%PDF-1.7'), { refused: 'too-large', kind: 'pdf' }],
    ['exactly 150 MB', MAX_FILE_BYTES, bytes('%PDF-1.7'), { branch: 'pdf', kind: 'pdf' }],
    ['a small PNG claiming 20000 × 20000 pixels', 2000, png(20000, 20000), { refused: 'too-many-pixels', kind: 'png' }],
    ['a 12000 × 9000 JPEG', 2000, jpeg(12000, 9000), { branch: 'photo', kind: 'jpeg' }],
  ])('routes %s', (_name, size, head, route) => expect(routeFile(size, head)).toEqual(route));
});

it('words every failure with the file name', () => {
  expect(loadFailureText('notes.png', 'unreadable')).toBe('notes.png is not a PDF or photo the studio can read.');
  expect(loadFailureText('scan.pdf', 'damaged')).toBe('scan.pdf is damaged and cannot be opened.');
  expect(loadFailureText('big.pdf', 'too-large')).toBe('big.pdf is too large: the studio opens files up to 150 MB.');
});
