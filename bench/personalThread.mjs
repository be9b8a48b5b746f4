// The detection worker on a thread of its own, as the studio's is: names and addresses are looked
// for off the page's thread. The lexicon is made from the library as the worker makes it, once,
// before the first request.
import { parentPort } from 'node:worker_threads';
import nlp from 'compromise/two';
import { runnerImport } from 'vite';

const options = { configFile: false, logLevel: 'error' };
const [{ module: pages }, { module: names }] = await Promise.all([
  runnerImport('./app/detect/personalPages.ts', options),
  runnerImport('./app/detect/nameLexicon.ts', options),
]);
const lexicon = names.lexiconOf(nlp.model().one.lexicon);

parentPort.on('message', ({ id, message }) => {
  parentPort.postMessage({ id, answer: pages.detectPersonalPages(message, lexicon) });
});
