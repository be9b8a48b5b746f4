// Runs the signs-of-life benchmark in Node; it drives the built automation shell under Xvfb.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['bench/signs.bench.ts'],
    root: '.',
    environment: 'node',
    testTimeout: 3_600_000,
    hookTimeout: 120_000,
  },
});
