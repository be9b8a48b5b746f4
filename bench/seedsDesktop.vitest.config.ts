// Runs the desktop window's noise-seed recall benchmark in Node: it drives the built automation shell under Xvfb.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/seedsDesktop.bench.ts'], root: '.', environment: 'node', testTimeout: 7_200_000, hookTimeout: 600_000 },
});
