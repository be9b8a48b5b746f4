// Runs the noise-seed recall benchmark in Node: it drives the built app in Chromium.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/seeds.bench.ts'], root: '.', environment: 'node', testTimeout: 7_200_000, hookTimeout: 600_000 },
});
