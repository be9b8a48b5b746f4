// Runs the burn benchmark in the same headless Chromium as the browser tests.
import { defineConfig } from 'vitest/config';
import { playwright } from '@vitest/browser-playwright';
import { chromiumArgs } from '../vitest.config.js';
import { burnBenchCleanup, burnBenchInputs, nativeBurn } from './burn.commands.js';

export default defineConfig({
  test: {
    include: ['bench/burn.bench.browser.ts'],
    root: '.',
    testTimeout: 1_200_000,
    browser: {
      enabled: true,
      headless: true,
      screenshotFailures: false,
      provider: playwright({ launchOptions: { executablePath: '/usr/bin/chromium', args: chromiumArgs } }),
      instances: [{ browser: 'chromium' }],
      commands: { burnBenchInputs, nativeBurn, burnBenchCleanup },
    },
  },
});
