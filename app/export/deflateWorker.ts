/** Worker that compresses page images and encodes photos while the page thread renders the next page. */
// Only the compressors themselves: the worker must not carry the code that starts workers.
import type { CompressionJob } from './compressionJobs';
import { runCompressionJob } from './compressionJobs';

interface WorkerScope {
  onmessage: ((event: MessageEvent<{ id: number; job: CompressionJob }>) => void) | null;
  postMessage(message: unknown, transfer: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = async (event) => {
  const { id, job } = event.data;
  try {
    const { result, transfer } = await runCompressionJob(job);
    scope.postMessage({ id, result }, transfer);
  } catch (error) {
    scope.postMessage({ id, error: String(error) }, []);
  }
};
