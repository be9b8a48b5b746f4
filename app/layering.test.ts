import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { describe, expect, it } from 'vitest';

const appDir = new URL('.', import.meta.url).pathname;

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$|TestKit\.tsx?$/.test(name) ? [path] : [];
  });
}

function importsOf(path: string): string[] {
  // Type-only imports vanish at build time, so they do not tie a module to a library.
  const code = readFileSync(path, 'utf8').replace(/^import type [^;]+;/gm, '');
  return [...code.matchAll(/(?:from|import)\s*\(?\s*'([^']+)'/g)].map((m) => m[1]);
}

const files = sourceFiles(appDir).map((path) => ({ path: relative(appDir, path), imports: importsOf(path) }));
const layer = (path: string) => path.split('/')[0];
const viewLibrary = /^(react|react-dom|lucide-react)(\/|$)/;

// Lower layers never reach up: logic stays testable without a browser or a view library.
describe('layering', () => {
  it('plain logic modules import no view library', () => {
    const offenders = files
      // React hooks (use*.ts) are view code even outside ui/.
      .filter((f) => f.path.endsWith('.ts') && !/(^|\/)use[A-Z]\w*\.ts$/.test(f.path) && layer(f.path) !== 'ui')
      .filter((f) => f.imports.some((specifier) => viewLibrary.test(specifier)))
      .map((f) => f.path);
    expect(offenders).toEqual([]);
  });

  it('only the user interface imports the user interface', () => {
    const offenders = files
      .filter((f) => !['ui', 'main.tsx'].includes(layer(f.path)))
      .filter((f) => f.imports.some((specifier) => /(^|\/)ui(\/|$)/.test(specifier) && specifier.startsWith('.')))
      .map((f) => f.path);
    expect(offenders).toEqual([]);
  });

  it('detection depends on nothing above it', () => {
    const offenders = files
      .filter((f) => layer(f.path) === 'detect')
      .filter((f) => f.imports.some((specifier) => /^\.\.\/(intake|export|ui|bridge)(\/|$)/.test(specifier)))
      .map((f) => f.path);
    expect(offenders).toEqual([]);
  });
});
