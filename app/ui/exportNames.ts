/** Names and labels the export dialog derives from the sanitized output's file name. */

/** The file name without its last extension; a name without one stays whole. */
export function baseName(filename: string): string {
  return filename.replace(/\.[^./]+$/, '');
}

/** The certificate's download name for an output file name. */
export function certificateFileName(filename: string): string {
  return `Murkel_Certificate_${baseName(filename)}.json`;
}

/** Whether an output is saved by the photo path; decided by the name, not the document type. */
export function isImageOutput(filename: string): boolean {
  return !filename.toLowerCase().endsWith('.pdf');
}

/** The Save button's resting label. */
export function idleSaveLabel(filename: string): string {
  return isImageOutput(filename) ? 'Save Image' : 'Save to Files';
}

/** The Save confirmation for a photo; a plain download must not claim the photo library. */
export function savedMessage(platform: string | null, inShell: boolean): string {
  if (platform === 'android') return 'Saved to Gallery';
  // An answering bridge saved it natively, whatever platform name it gave.
  if (platform !== null) return 'Saved to Photos';
  return inShell ? 'Saved to Downloads' : 'Saved to Photos';
}
