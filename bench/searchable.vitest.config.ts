// Runs the searchable-text benchmark in Node; it drives the built automation shell under Xvfb.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['bench/searchable.bench.ts'],
    root: '.',
    environment: 'node',
    testTimeout: 3_600_000,
    hookTimeout: 120_000,
  },
});
