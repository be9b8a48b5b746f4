/** Which sample, if any, the start page's address asks for. */

export type StartSample = 'statement' | 'photo';

/** "sample=1" wins over "samplePhoto=1"; anything else asks for nothing. */
export function sampleFromQuery(search: string): StartSample | null {
  const params = new URLSearchParams(search);
  if (params.get('sample') === '1') return 'statement';
  if (params.get('samplePhoto') === '1') return 'photo';
  return null;
}

export const START_SAMPLE_DELAY_MS = 100;
