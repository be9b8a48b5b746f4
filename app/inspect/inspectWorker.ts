/** Worker that reads a file's hidden data, so a large PDF's structure is parsed off the page thread. */
import { inspectBytes } from './inspectBytes';

interface WorkerScope {
  onmessage: ((event: MessageEvent<{ id: number; bytes: Uint8Array; isPdf: boolean }>) => void) | null;
  postMessage(message: unknown): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = async (event) => {
  const { id, bytes, isPdf } = event.data;
  try {
    scope.postMessage({ id, report: await inspectBytes(bytes, isPdf) });
  } catch (error) {
    scope.postMessage({ id, error: String(error) });
  }
};
