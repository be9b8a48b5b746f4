// The PDF engine's worker on a thread of its own, as the studio runs it in a web worker: the
// benchmark's parsing then takes a core of its own instead of the main thread's time.
import { workerData } from 'node:worker_threads';

// As on the main thread (detect.bench.mjs): the natives the engine's build replaces are put back.
const natives = { push: Array.prototype.push, parse: JSON.parse };
const { WorkerMessageHandler } = await import('pdfjs-dist/legacy/build/pdf.worker.mjs');
Array.prototype.push = natives.push;
JSON.parse = natives.parse;

WorkerMessageHandler.initializeFromPort(workerData.port);
