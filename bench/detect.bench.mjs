// Loads the TypeScript benchmark through Vite's module runner, so no separate build is needed.
import { runnerImport } from 'vite';

// The engine's build for this Node replaces Array.prototype.push and JSON.parse with slower script
// versions of its own, for older engines; the studio's web view loads the engine's plain build,
// which leaves them alone. They are put back, so that detection here runs as it does there.
const natives = { push: Array.prototype.push, parse: JSON.parse };
const { module } = await runnerImport('./bench/detectBench.ts', { configFile: false, logLevel: 'error' });
Array.prototype.push = natives.push;
JSON.parse = natives.parse;
await module.main();
