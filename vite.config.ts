import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { VitePWA } from 'vite-plugin-pwa';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { fastTextModel } from './scripts/fastTextModel';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

/**
 * The content security policy, one directive a line in the file the desktop shell also compiles in,
 * so its response header and this tag can never disagree.
 */
export const contentSecurityPolicy = readFileSync(here('./resources/content-security-policy.txt'), 'utf8')
  .split('\n')
  .map((line) => line.trim())
  .filter(Boolean)
  .join(' ');

/** Puts the policy first in the built start page, so the browser build enforces it before any script. */
const contentSecurityPolicyTag: Plugin = {
  name: 'murkel-content-security-policy',
  apply: 'build',
  transformIndexHtml: () => [
    { tag: 'meta', attrs: { 'http-equiv': 'Content-Security-Policy', content: contentSecurityPolicy }, injectTo: 'head-prepend' },
  ],
};

export default defineConfig({
  root: here('./resources'),
  publicDir: here('./resources/public'),
  base: '/',
  plugins: [
    contentSecurityPolicyTag,
    fastTextModel(),
    react(),
    tailwindcss(),
    VitePWA({
      registerType: 'autoUpdate',
      injectRegister: false,
      manifest: {
        name: 'Murkel Studio',
        short_name: 'Murkel',
        description: '100% On-Device Document & Photo Sanitizer with Zero Cloud Transmission',
        start_url: '/',
        scope: '/',
        display: 'standalone',
        orientation: 'any',
        lang: 'en',
        background_color: '#0b0c10',
        theme_color: '#0b0c10',
        icons: [
          { src: 'pwa-192x192.png', sizes: '192x192', type: 'image/png' },
          { src: 'pwa-512x512.png', sizes: '512x512', type: 'image/png', purpose: 'any maskable' },
        ],
      },
      workbox: {
        clientsClaim: true,
        skipWaiting: true,
        cleanupOutdatedCaches: true,
        globPatterns: ['**/*.{js,mjs,css,html,woff2,png,ico,wasm,json,bin,bcmap,gz}'],
        maximumFileSizeToCacheInBytes: 20 * 1024 * 1024,
        navigateFallback: 'index.html',
        runtimeCaching: [
          {
            urlPattern: ({ request }) => request.destination === 'image',
            handler: 'CacheFirst',
            options: { cacheName: 'images-cache', expiration: { maxEntries: 50, maxAgeSeconds: 2592000 } },
          },
        ],
      },
    }),
  ],
  server: { host: '127.0.0.1', fs: { allow: [here('.')] } },
  preview: { host: '127.0.0.1', port: 4173, strictPort: true },
  build: {
    outDir: here('./build/app'),
    emptyOutDir: true,
    chunkSizeWarningLimit: 4096,
    // PDF CMaps stay files of their own, fetched only when a document needs one, not inlined into the app script.
    assetsInlineLimit: (file) => (file.endsWith('.bcmap') ? false : undefined),
    rolldownOptions: {
      output: {
        // The text reader asks for its model by the exact name "eng.traineddata.gz" under a folder it
        // is given, so the model keeps its name and the content hash goes into the folder instead.
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith('.traineddata.gz'))
            ? 'assets/tessdata-[hash]/[name][extname]'
            : 'assets/[name]-[hash][extname]',
      },
    },
  },
  worker: { format: 'es' },
});
