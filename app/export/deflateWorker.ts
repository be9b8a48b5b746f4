/** Worker that compresses page images while the page thread renders the next page. */
// Only the compressor itself: the worker must not carry the code that starts workers.
import { deflateBytes } from './nativeDeflate';

interface WorkerScope {
  onmessage: ((event: MessageEvent<{ id: number; bytes: Uint8Array }>) => void) | null;
  postMessage(message: unknown, transfer: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = async (event) => {
  const { id, bytes } = event.data;
  try {
    const out = await deflateBytes(bytes);
    scope.postMessage({ id, bytes: out }, [out.buffer]);
  } catch (error) {
    scope.postMessage({ id, error: String(error) }, []);
  }
};
