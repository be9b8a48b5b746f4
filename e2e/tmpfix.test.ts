import { it } from 'vitest';
import { makeScanFixtures } from './support/scanFixtures';
it('x', async () => { const f = await makeScanFixtures(); console.log(JSON.stringify(f)); }, 120000);
