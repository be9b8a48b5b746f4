/**
 * Whether the platform's decoders already turn photos upright by their EXIF orientation. Web views
 * differ: some honour it in bitmaps and image elements, older ones in neither. Both routes of the
 * upright re-encoding depend on the answer, or a photo is left sideways or turned twice.
 */

// A 2 × 1 white JPEG tagged with orientation 6: decoded upright it is 1 × 2.
const PROBE_JPEG =
  '/9j/4AAQSkZJRgABAQAAAQABAAD/4QBiRXhpZgAATU0AKgAAAAgABQESAAMAAAABAAYAAAEaAAUAAAABAAAASgEbAAUAAAABAAAAUgEoAAMAAAABAAEAAAITAAMAAAABAAEAAAAAAAAAAAABAAAAAQAAAAEAAAAB/9sAQwAQCwwODAoQDg0OEhEQExgoGhgWFhgxIyUdKDozPTw5Mzg3QEhcTkBEV0U3OFBtUVdfYmdoZz5NcXlwZHhcZWdj/8AACwgAAQACAQERAP/EABQAAQAAAAAAAAAAAAAAAAAAAAf/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/9oACAEBAAA/AEB//9k=';

function probeBlob(): Blob {
  const binary = atob(PROBE_JPEG);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type: 'image/jpeg' });
}

let bitmapAnswer: Promise<boolean> | undefined;
let elementAnswer: Promise<boolean> | undefined;

/** True when createImageBitmap with imageOrientation "from-image" gives upright pixels. */
export function bitmapsApplyOrientation(): Promise<boolean> {
  bitmapAnswer ??= (async () => {
    if (typeof createImageBitmap !== 'function') return false;
    try {
      const bitmap = await createImageBitmap(probeBlob(), { imageOrientation: 'from-image' });
      const upright = bitmap.width === 1 && bitmap.height === 2;
      bitmap.close();
      return upright;
    } catch {
      return false;
    }
  })();
  return bitmapAnswer;
}

/** True when a decoded image element already reports and draws the upright photo. */
export function imageElementsApplyOrientation(): Promise<boolean> {
  elementAnswer ??= new Promise<boolean>((resolve) => {
    if (typeof Image !== 'function') {
      resolve(false);
      return;
    }
    const url = URL.createObjectURL(probeBlob());
    const image = new Image();
    image.onload = () => {
      URL.revokeObjectURL(url);
      resolve(image.naturalWidth === 1 && image.naturalHeight === 2);
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      resolve(false);
    };
    image.src = url;
  });
  return elementAnswer;
}
