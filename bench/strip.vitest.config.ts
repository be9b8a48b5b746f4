// Runs the page strip benchmark in Node; it drives the built automation shell under Xvfb.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['bench/strip.bench.ts'],
    root: '.',
    environment: 'node',
    testTimeout: 1_800_000,
    hookTimeout: 120_000,
  },
});
