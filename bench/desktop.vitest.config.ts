// Runs the desktop benchmark in Node; it drives the built automation shell under Xvfb.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['bench/desktop.bench.ts'],
    root: '.',
    environment: 'node',
    testTimeout: 3_600_000,
    hookTimeout: 120_000,
  },
});
