/**
 * The build's second English text model: the smaller, faster LSTM model of the installed
 * tesseract-ocr-eng package (Apache-2.0), gzipped once into a cache folder of the project and
 * shipped as an asset like the main model. The app imports it by `FAST_TEXT_MODEL`.
 */
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import type { Plugin } from 'vite';

/** What the app imports; the engine asks for the model by this file name under the folder it is given. */
export const FAST_TEXT_MODEL = 'murkel-fast-text-model/eng.traineddata.gz?url';
const INSTALLED = '/usr/share/tesseract-ocr/5/tessdata/eng.traineddata';
const CACHED = join(dirname(fileURLToPath(import.meta.url)), '../node_modules/.cache/murkel-fast-text-model/eng.traineddata.gz');

/** The gzipped model, made again whenever the installed one is newer. */
export function gzippedFastModel(): string {
  let source: ReturnType<typeof statSync>;
  try {
    source = statSync(INSTALLED);
  } catch {
    throw new Error(`The fast English text model is missing: install tesseract-ocr-eng (scripts/install-deps.sh), which puts it at ${INSTALLED}`);
  }
  let cached: ReturnType<typeof statSync> | undefined;
  try {
    cached = statSync(CACHED);
  } catch {
    cached = undefined;
  }
  if (!cached || cached.mtimeMs < source.mtimeMs) {
    mkdirSync(dirname(CACHED), { recursive: true });
    writeFileSync(CACHED, gzipSync(readFileSync(INSTALLED), { level: 9 }));
  }
  return CACHED;
}

/** Resolves the app's import of the fast model to the gzipped file, as a URL like any other asset. */
export function fastTextModel(): Plugin {
  return {
    name: 'murkel-fast-text-model',
    enforce: 'pre',
    resolveId(id) {
      return id === FAST_TEXT_MODEL ? `${gzippedFastModel()}?url` : null;
    },
  };
}
