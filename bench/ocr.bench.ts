// Reading scanned pages on the device: seconds per page and recall on the scanned fixtures, in
// headless Chromium against the built app and, when it is built, in the desktop shell. Run by
// bench/ocr.bench.sh.
import { existsSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { it } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { WATCH_READING, missedValues, shownBoxes } from '../e2e/support/scanChecks';
import { makeHardScans } from '../e2e/support/hardScans';
import { makeScanFixtures } from '../e2e/support/scanFixtures';
import { makeTurnedScans } from '../e2e/support/turnedScans';
import { startPreview } from '../e2e/support/server';
import { tellPinnedCores } from './desktopScans';
import { AUTOMATION_BINARY, openSession, startShellEnvironment, waitFor, waitForApp } from '../e2e/shell/support/shellHarness';

interface Times {
  started?: number;
  ended?: number;
}

it('measures reading scanned pages', async () => {
  const fixtures = await makeScanFixtures();
  // The office scan, the letter with a pasted card photo and the scan under a lying text layer; the
  // statement turned every way, photographed in perspective, and with a block turned a quarter.
  const scans = [...fixtures.scans, ...(await makeHardScans(fixtures.dir)), ...(await makeTurnedScans(fixtures.dir))];
  const lines: string[] = [];

  const server = await startPreview();
  const browser = await launchBrowser();
  // The page is told the cores this process may use, so that its pool of readers is sized as on a
  // machine of that many cores (see bench/desktopScans.ts).
  const cores = availableParallelism();
  await browser.context.addInitScript((n) => Object.defineProperty(navigator, 'hardwareConcurrency', { value: n, configurable: true }), cores);
  lines.push(`chromium and desktop shell: the page is told of ${cores} cores`);
  try {
    const page = browser.page;
    let found = 0;
    let planted = 0;
    // The first run pays for starting the worker and the model; each file is opened afresh, as a user would.
    for (const scan of scans) {
      await page.goto(server.url);
      await page.evaluate(`(() => { ${WATCH_READING} })()`);
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#browse-files')]);
      await chooser.setFiles(scan.path);
      // Polled from here: the page's policy forbids the string evaluation a page-side wait would use.
      let t: Times = {};
      for (const until = Date.now() + 600_000; t.ended === undefined && Date.now() < until; ) {
        await new Promise((resolve) => setTimeout(resolve, 250));
        t = ((await page.evaluate('window.__readingTimes')) as Times | undefined) ?? {};
      }
      const missed = missedValues(await shownBoxes(page), scan.values);
      found += scan.values.length - missed.length;
      planted += scan.values.length;
      lines.push(`chromium, ${scan.name}: ${(((t.ended ?? NaN) - (t.started ?? NaN)) / 1000).toFixed(1)} s for its page; missed: ${missed.join(', ') || 'none'}`);
    }
    lines.push(`chromium recall: ${found}/${planted}`);
  } finally {
    await browser.close();
    await server.close();
  }

  if (existsSync(AUTOMATION_BINARY)) {
    const env = await startShellEnvironment();
    const session = await openSession(env.driver);
    try {
      await waitForApp(session);
      await tellPinnedCores(session);
      for (const scan of fixtures.scans.filter((s) => s.name.includes('300 dpi'))) {
        await session.execute(WATCH_READING);
        await session.sendKeys(await session.findElement('#file-input'), scan.path);
        const t = await waitFor('the reading to end', () => session.execute<Times>('return window.__readingTimes;').then((x) => (x.ended ? x : undefined)), 600_000);
        const rows = await session.execute<string[]>("return [...document.querySelectorAll('#assistant-sidebar [data-box-row]')].map((r) => r.textContent);");
        lines.push(`desktop shell, ${scan.name}: ${(((t.ended ?? NaN) - (t.started ?? NaN)) / 1000).toFixed(1)} s for its page, ${rows.length} findings listed`);
      }
    } finally {
      await session.quit().catch(() => {});
      await env.stop();
    }
  } else {
    lines.push('desktop shell: not built, skipped');
  }
  console.log(lines.join('\n'));
}, 1_800_000);
