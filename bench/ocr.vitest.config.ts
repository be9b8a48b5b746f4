// Runs the reading benchmark in Node: it drives the built app in Chromium and the desktop shell.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/ocr.bench.ts'], root: '.', environment: 'node', testTimeout: 1_800_000, hookTimeout: 600_000 },
});
