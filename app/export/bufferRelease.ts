/**
 * Gives a large buffer's memory back at once. A page's pixels are megabytes held by a small object,
 * so the collector of a worker that allocates little else lets dozens pile up between collections;
 * detaching the buffer (ArrayBuffer.prototype.transfer) frees them as soon as they are used.
 */
interface Transferable {
  transfer?: (length?: number) => ArrayBuffer;
  readonly detached?: boolean;
}

/** Frees the buffer behind the bytes where the platform can; every view of it is empty afterwards. */
export function releaseBuffer(bytes: ArrayBufferView | null | undefined): void {
  const buffer = bytes?.buffer as (ArrayBuffer & Transferable) | undefined;
  if (!buffer || !(buffer instanceof ArrayBuffer) || buffer.detached || typeof buffer.transfer !== 'function') return;
  buffer.transfer(0);
}
