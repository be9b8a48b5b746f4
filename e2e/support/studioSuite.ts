/** What every Chromium flow needs: the fixtures, a preview server of the built app and a browser, torn down after. */
import { afterAll, beforeAll } from 'vitest';
import { launchBrowser, type Browser } from './browser';
import { makeFixtures, type Fixtures } from './fixtures';
import { startPreview, type PreviewServer } from './server';

export interface StudioSuite {
  readonly fixtures: Fixtures;
  readonly server: PreviewServer;
  readonly browser: Browser;
}

/** Registers the file's set-up and tear-down hooks; the members are ready inside its tests. */
export function useStudioSuite(): StudioSuite {
  const suite = {} as { fixtures: Fixtures; server: PreviewServer; browser: Browser };
  beforeAll(async () => {
    suite.fixtures = await makeFixtures();
    suite.server = await startPreview();
    suite.browser = await launchBrowser();
  });
  afterAll(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}
