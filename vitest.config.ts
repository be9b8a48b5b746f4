import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { playwright } from '@vitest/browser-playwright';
import tailwindcss from '@tailwindcss/vite';
import { runTool } from './app/export/testing/toolCommand.js';
import { fastTextModel } from './scripts/fastTextModel';

// Chromium as Debian ships it; the flags keep it off the network and quiet.
export const chromiumArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export default defineConfig({
  plugins: [react(), fastTextModel()],
  // Pre-bundled up front: discovering these mid-run makes Vite reload the page under a running test.
  optimizeDeps: { include: ['@vladmandic/face-api', 'libheif-js/libheif-wasm/libheif-bundle.mjs', 'pdfjs-dist', 'pdf-lib'] },
  test: {
    projects: [
      {
        extends: true,
        test: {
          name: 'unit',
          environment: 'node',
          include: ['app/**/*.test.ts', 'shell/**/*.test.ts'],
          exclude: ['**/*.browser.test.*', '**/node_modules/**'],
        },
      },
      {
        extends: true,
        // Views are styled with Tailwind classes; browser tests and screenshots need them compiled.
        plugins: [tailwindcss()],
        test: {
          name: 'browser',
          include: ['app/**/*.browser.test.{ts,tsx}'],
          testTimeout: 60_000,
          browser: {
            enabled: true,
            headless: true,
            screenshotFailures: false,
            provider: playwright({
              launchOptions: { executablePath: '/usr/bin/chromium', args: chromiumArgs },
            }),
            instances: [{ browser: 'chromium' }],
            // Lets browser tests check their outputs with the installed PDF and image tools.
            commands: { runTool },
          },
        },
      },
      {
        extends: true,
        test: {
          name: 'e2e',
          environment: 'node',
          include: ['e2e/**/*.test.ts'],
          testTimeout: 180_000,
          hookTimeout: 180_000,
          fileParallelism: false,
        },
      },
    ],
  },
});
