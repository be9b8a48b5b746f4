// The PDF engine's worker on a thread of its own, as the studio runs it in a web worker: the
// benchmark's parsing then takes a core of its own instead of the main thread's time.
import { workerData } from 'node:worker_threads';
import { WorkerMessageHandler } from 'pdfjs-dist/legacy/build/pdf.worker.mjs';

WorkerMessageHandler.initializeFromPort(workerData.port);
