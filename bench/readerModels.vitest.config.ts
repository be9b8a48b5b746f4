// Runs the Node side of the searchable text reading benchmark: models and engine settings.
import { defineConfig } from 'vitest/config';
import { fastTextModel } from '../scripts/fastTextModel';

export default defineConfig({
  plugins: [fastTextModel()],
  test: {
    include: ['bench/readerModels.bench.ts'],
    root: '.',
    environment: 'node',
    testTimeout: 3_600_000,
    hookTimeout: 120_000,
  },
});
