/** The README stays a usable front page: set-up first, and a screenshot that exists and stays small. */
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { expect, it } from 'vitest';

const root = join(import.meta.dirname, '..');
const readme = readFileSync(join(root, 'README.md'), 'utf8');

it('opens with the two set-up commands, before anything else of substance', () => {
  const firstBlock = /```\n([\s\S]*?)```/.exec(readme)?.[1] ?? '';
  expect(firstBlock).toMatch(/^make run\b/m);
  expect(firstBlock).toMatch(/^make test\b/m);
  expect(readme.indexOf('make run')).toBeLessThan(readme.indexOf('## What it does'));
});

it('shows a workspace screenshot that is committed small', () => {
  const image = /!\[[^\]]*\]\(([^)]+)\)/.exec(readme)?.[1];
  expect(image).toBeDefined();
  const path = join(root, image!);
  expect(existsSync(path)).toBe(true);
  expect(statSync(path).size).toBeLessThan(200_000);
});

it.each(['What it finds', 'What it does not find', 'What the output is', 'Where saved files go', 'Privacy', 'Layout', 'Tests', 'make bench'])(
  'covers %s',
  (topic) => expect(readme).toContain(topic),
);
