import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, posix, relative } from 'node:path';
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

const isFile = (path: string) => existsSync(join(appDir, path)) && statSync(join(appDir, path)).isFile();

/** Every app file that a relative import, re-export, dynamic import or worker URL of the module names, type-only ones included. */
function dependenciesOf(path: string): string[] {
  const code = readFileSync(join(appDir, path), 'utf8');
  const specifiers = [...code.matchAll(/(?:from|import)\s*\(?\s*'(\.[^'?]*)|new URL\(\s*'(\.[^'?]*)/g)].map((m) => m[1] ?? m[2]);
  return specifiers.flatMap((specifier) => {
    const target = posix.normalize(posix.join(posix.dirname(path), specifier));
    const found = ['', '.ts', '.tsx', '/index.ts'].map((end) => target + end).find((candidate) => isFile(candidate));
    // Style sheets and fixtures are not modules of any floor.
    return found && /\.tsx?$/.test(found) ? [found] : [];
  });
}

/** Floors from the ground up: a folder imports its own files and those of lower floors, never a neighbour's or a higher one's. */
const FLOORS: Readonly<Record<string, number>> = {
  model: 0,
  bridge: 1,
  detect: 1,
  inspect: 1,
  intake: 2,
  workspace: 3,
  export: 4,
  ui: 5,
  'main.tsx': 6,
};

const graph = new Map(files.map((f) => [f.path, dependenciesOf(f.path)]));

/** The first circle of imports found, as the files around it with the first repeated at the end; null when there is none. */
function firstCircle(edges: ReadonlyMap<string, readonly string[]>): string[] | null {
  const done = new Set<string>();
  const path: string[] = [];
  const onPath = new Set<string>();
  const visit = (file: string): string[] | null => {
    if (onPath.has(file)) return [...path.slice(path.indexOf(file)), file];
    if (done.has(file)) return null;
    path.push(file);
    onPath.add(file);
    for (const next of edges.get(file) ?? []) {
      const circle = visit(next);
      if (circle) return circle;
    }
    path.pop();
    onPath.delete(file);
    done.add(file);
    return null;
  };
  for (const file of edges.keys()) {
    const circle = visit(file);
    if (circle) return circle;
  }
  return null;
}

describe('floors', () => {
  it('puts every folder of the app on a floor', () => {
    expect([...new Set(files.map((f) => layer(f.path)))].filter((name) => !(name in FLOORS))).toEqual([]);
  });

  it('has no import that runs up a floor or across to a neighbour', () => {
    const offenders = [...graph].flatMap(([path, targets]) =>
      targets
        .filter((target) => layer(target) !== layer(path) && !(FLOORS[layer(target)] < FLOORS[layer(path)]))
        .map((target) => `${path} -> ${target}`),
    );
    expect(offenders).toEqual([]);
  });

  it('has no files that import each other in a circle', () => {
    expect(firstCircle(graph)).toBeNull();
  });

  it('finds a circle that runs through several files', () => {
    const edges = new Map([
      ['a.ts', ['b.ts']],
      ['b.ts', ['c.ts', 'd.ts']],
      ['c.ts', []],
      ['d.ts', ['b.ts']],
    ]);
    expect(firstCircle(edges)).toEqual(['b.ts', 'd.ts', 'b.ts']);
    expect(firstCircle(new Map([['a.ts', ['b.ts']], ['b.ts', []]]))).toBeNull();
  });
});
