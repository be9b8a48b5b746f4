// Runs the face benchmark in the same headless Chromium as the browser tests.
import { defineConfig } from 'vitest/config';
import { playwright } from '@vitest/browser-playwright';
import { chromiumArgs } from '../vitest.config.js';

const skimageData = process.env.VITE_SKIMAGE_DATA;

export default defineConfig({
  // scikit-image's photos are read from where Debian installs them, when present.
  server: { fs: { allow: ['.', ...(skimageData ? [skimageData] : [])] } },
  test: {
    include: ['bench/faces.bench.browser.ts'],
    root: '.',
    testTimeout: 300_000,
    browser: {
      enabled: true,
      headless: true,
      screenshotFailures: false,
      provider: playwright({ launchOptions: { executablePath: '/usr/bin/chromium', args: chromiumArgs } }),
      instances: [{ browser: 'chromium' }],
    },
  },
});
