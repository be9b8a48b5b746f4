// The page worker on a thread of its own, as the studio's runs it: a page's detection.
import { parentPort } from 'node:worker_threads';
import { runnerImport } from 'vite';

const { module } = await runnerImport('./app/detect/pagePass.ts', { configFile: false, logLevel: 'error' });

parentPort.on('message', ({ id, message }) => {
  parentPort.postMessage({ id, answer: module.detectPage(message.items, message.page, 'blackout') });
});
