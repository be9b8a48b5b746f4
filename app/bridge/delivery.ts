/** Handing a finished file to the user: native share or save where the platform answers, else the page's own ways. */
import { nativeAvailability } from './availability';
import { toBase64 } from './base64';
import { errorText } from './errorText';
import { invokeNative, isInShell } from './invoke';

export type DeliveryOutcome =
  | { readonly ok: true }
  | { readonly ok: false; readonly reason: 'permission' | 'error'; readonly message: string };

const DOWNLOAD_LINK_LIFETIME_MS = 1000;

function isAbortError(error: unknown): boolean {
  return error instanceof Error ? error.name === 'AbortError' : (error as { name?: unknown } | null)?.name === 'AbortError';
}

/** Tries the web view's share sheet; gives undefined when it is absent, refuses files or fails. */
async function shareThroughPage(bytes: Blob, name: string): Promise<true | undefined> {
  if (typeof navigator === 'undefined' || typeof navigator.share !== 'function') return undefined;
  const file = new File([bytes], name, { type: bytes.type || 'application/octet-stream' });
  if (typeof navigator.canShare !== 'function' || !navigator.canShare({ files: [file] })) return undefined;
  try {
    await navigator.share({ files: [file] });
    return true;
  } catch (error) {
    return isAbortError(error) ? true : undefined;
  }
}

function download(bytes: Blob, name: string): boolean {
  try {
    const url = URL.createObjectURL(bytes);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.target = '_blank';
    document.body.appendChild(link);
    link.click();
    setTimeout(() => {
      link.remove();
      URL.revokeObjectURL(url);
    }, DOWNLOAD_LINK_LIFETIME_MS);
    return true;
  } catch (error) {
    console.error('Download fallback failed:', error);
    return false;
  }
}

/** Shares the file natively, through the page's share sheet, or by download; true when handed on. */
export async function shareOrDownload(bytes: Blob, name: string): Promise<boolean> {
  if (await nativeAvailability()) {
    try {
      await invokeNative('share_file', { base64Data: await toBase64(bytes), filename: name });
      return true;
    } catch (failure) {
      console.error('Native share error:', errorText(failure));
      return false;
    }
  }
  if (!isInShell() && (await shareThroughPage(bytes, name))) return true;
  return download(bytes, name);
}

/** Saves the file to the photo library or file system where the platform can, else shares or downloads it. */
export async function saveToDevice(bytes: Blob, name: string, isImage: boolean): Promise<DeliveryOutcome> {
  const answer = isImage ? await nativeAvailability() : null;
  if (answer) {
    try {
      await invokeNative('save_image', { base64Data: await toBase64(bytes) });
      return { ok: true };
    } catch (failure) {
      const text = errorText(failure);
      if (text.includes('PHOTOS_PERMISSION_DENIED')) {
        const message = answer.platform === 'ios' ? 'Allow Photos access in Settings' : 'Allow storage access in Settings';
        return { ok: false, reason: 'permission', message };
      }
      if (!text.includes('SAVE_UNSUPPORTED')) {
        console.error('Save image failed:', text);
        return { ok: false, reason: 'error', message: 'Could not save — try Share' };
      }
    }
  } else if (!isImage) {
    const native = await nativeAvailability();
    if (native?.platform === 'android') {
      try {
        await invokeNative('save_file', { base64Data: await toBase64(bytes), filename: name });
        return { ok: true };
      } catch (failure) {
        console.error('Save file failed:', errorText(failure));
      }
    }
  }
  return (await shareOrDownload(bytes, name)) ? { ok: true } : { ok: false, reason: 'error', message: 'Could not save' };
}
