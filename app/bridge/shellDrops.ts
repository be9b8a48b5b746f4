/**
 * Files dropped on the desktop window.
 *
 * Since a WebKit security fix the page's own drop event carries no files in the GTK shell, so the
 * shell takes the drop itself: it dispatches the window event "murkel:file-drop" with the detail
 * { files: [{ name, url }], x, y } (x and y in page pixels), and serves each dropped file's bytes from
 * its own scheme at url, "/__murkel_drops__/{drop}/{index}", only until the next drop.
 */
import { isInShell } from './invoke';

export const SHELL_FILE_DROP_EVENT = 'murkel:file-drop';
export const SHELL_DROP_ROUTE = '/__murkel_drops__/';

export interface DroppedFileRef {
  readonly name: string;
  readonly url: string;
}

/** The files named by a drop event's detail; anything malformed or outside the drop route is left out. */
export function parseDropDetail(detail: unknown): DroppedFileRef[] {
  if (typeof detail !== 'object' || detail === null) return [];
  const files = (detail as { files?: unknown }).files;
  if (!Array.isArray(files)) return [];
  return files.flatMap((entry: unknown) => {
    if (typeof entry !== 'object' || entry === null) return [];
    const { name, url } = entry as { name?: unknown; url?: unknown };
    if (typeof name !== 'string' || typeof url !== 'string' || !url.startsWith(SHELL_DROP_ROUTE)) return [];
    return [{ name, url }];
  });
}

/** The MIME type a browser would give the file: the response's type without parameters, '' when unknown. */
function fileType(response: Response): string {
  const type = (response.headers.get('Content-Type') ?? '').split(';')[0].trim().toLowerCase();
  return type === 'application/octet-stream' ? '' : type;
}

export interface ShellDropDeps {
  readonly target: EventTarget;
  readonly fetchFile: (url: string) => Promise<Response>;
  readonly inShell: () => boolean;
}

function defaultDeps(): ShellDropDeps {
  return { target: window, fetchFile: (url) => fetch(url), inShell: isInShell };
}

/**
 * In the desktop shell, hands every file dropped on the window to onFile, in drop order.
 * Outside the shell it does nothing. Gives the function that ends the subscription.
 */
export function subscribeToShellFileDrops(
  onFile: (file: File) => void,
  deps: ShellDropDeps = defaultDeps(),
): () => void {
  if (!deps.inShell()) return () => {};
  let subscribed = true;

  const deliver = async (refs: DroppedFileRef[]) => {
    for (const ref of refs) {
      try {
        const response = await deps.fetchFile(ref.url);
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        const bytes = await response.arrayBuffer();
        if (!subscribed) return;
        onFile(new File([bytes], ref.name, { type: fileType(response) }));
      } catch (error) {
        console.warn('Dropped file could not be read:', error);
      }
    }
  };

  const onDrop = (event: Event) => {
    const refs = parseDropDetail((event as CustomEvent<unknown>).detail);
    if (refs.length > 0) void deliver(refs);
  };
  deps.target.addEventListener(SHELL_FILE_DROP_EVENT, onDrop);
  return () => {
    subscribed = false;
    deps.target.removeEventListener(SHELL_FILE_DROP_EVENT, onDrop);
  };
}
