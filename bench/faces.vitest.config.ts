// Runs the face benchmark in the same headless Chromium as the browser tests.
import { defineConfig } from 'vitest/config';
import { playwright } from '@vitest/browser-playwright';
import { chromiumArgs } from '../vitest.config';

export default defineConfig({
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
