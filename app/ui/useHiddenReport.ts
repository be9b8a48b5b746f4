/** The hidden-data report of the open file, read in the background once the file is open. */
import { useEffect, useState } from 'react';
import type { HiddenReport } from '../model/hiddenData';
import { inspectFileOnce } from '../inspect/inspectFile';

export type HiddenReportState =
  | { readonly status: 'reading' }
  | { readonly status: 'ready'; readonly report: HiddenReport }
  | { readonly status: 'failed' };

export function useHiddenReport(file: File | null): HiddenReportState {
  const [state, setState] = useState<{ file: File | null; value: HiddenReportState }>({ file: null, value: { status: 'reading' } });
  useEffect(() => {
    if (!file) return;
    let current = true;
    inspectFileOnce(file).then(
      (report) => current && setState({ file, value: { status: 'ready', report } }),
      () => current && setState({ file, value: { status: 'failed' } }),
    );
    return () => {
      current = false;
    };
  }, [file]);
  // A report of the previous file is never shown for the next one.
  return state.file === file ? state.value : { status: 'reading' };
}
