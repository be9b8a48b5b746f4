/** Text of a failure, for logs and for recognising the native error codes. */
export function errorText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure !== null && typeof failure === 'object' && 'message' in failure) {
    const message = (failure as { message?: unknown }).message;
    return message === undefined || message === null ? '' : String(message);
  }
  try {
    const json = JSON.stringify(failure);
    if (json !== undefined) return json;
  } catch {
    // Cycles and BigInts cannot become JSON; the plain text form still says something.
  }
  return String(failure);
}
