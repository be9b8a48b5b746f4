// Prints the failed tests of Vitest JSON reports, one line each, so the end of a long log names them.
import { existsSync, readFileSync } from 'node:fs';
import { relative } from 'node:path';

for (const report of process.argv.slice(2)) {
  if (!existsSync(report)) continue;
  const { testResults = [] } = JSON.parse(readFileSync(report, 'utf8'));
  for (const file of testResults) {
    for (const test of file.assertionResults ?? []) {
      if (test.status !== 'failed') continue;
      const message = (test.failureMessages?.[0] ?? '').split('\n')[0].slice(0, 300);
      console.log(`FAILED ${relative(process.cwd(), file.name)} > ${test.fullName} (${Math.round(test.duration ?? 0)} ms): ${message}`);
    }
    if (file.status === 'failed' && (file.assertionResults ?? []).every((t) => t.status !== 'failed')) {
      console.log(`FAILED ${relative(process.cwd(), file.name)}: ${(file.message ?? '').split('\n')[0].slice(0, 300)}`);
    }
  }
}
