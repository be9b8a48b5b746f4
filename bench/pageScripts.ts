/** Scripts the desktop benches run in the studio's page through WebDriver. */

/** Answers "Discard" where the studio asks; true once the landing screen is back. */
export const DISCARD_AND_CHECK = `
  const asked = document.querySelector('#discard-dialog[open]');
  const discard = asked && [...asked.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Discard');
  if (discard) discard.click();
  return !document.querySelector('#workspace') && !!document.querySelector('#file-input');`;

/** Total time of each named step of the last load or burn, from the studio's own measures. */
export const STEP_TOTALS = `
  const totals = {};
  for (const m of performance.getEntriesByType('measure')) {
    if (!m.name.startsWith('murkel:')) continue;
    const t = (totals[m.name.slice(7)] ??= { ms: 0, n: 0 });
    t.ms += m.duration; t.n += 1;
  }
  return totals;`;

export type StepTotals = Record<string, { ms: number; n: number }>;
