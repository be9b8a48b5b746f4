/** Worker that reads a certificate, so no certificate, however it is built, holds up the window. */
import { parseCertificate } from './certificateReading';

interface WorkerScope {
  onmessage: ((event: MessageEvent<{ certificate: Blob }>) => void) | null;
  postMessage(message: unknown): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = async (event) => {
  try {
    scope.postMessage({ parsed: parseCertificate(await event.data.certificate.text()) });
  } catch (error) {
    scope.postMessage({ error: String(error) });
  }
};
