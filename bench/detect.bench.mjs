// Loads the TypeScript benchmark through Vite's module runner, so no separate build is needed.
import { runnerImport } from 'vite';

const { module } = await runnerImport('./bench/detectBench.ts', { configFile: false, logLevel: 'error' });
await module.main();
