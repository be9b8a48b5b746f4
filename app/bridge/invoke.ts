import { NATIVE_COMMAND_PREFIX, shellBridge } from './shellObject';

/** True when the page runs inside the desktop shell. */
export function isInShell(): boolean {
  if (typeof window === 'undefined') return false;
  return window.__MURKEL_IPC__ !== undefined || window.__MURKEL__ !== undefined;
}

/** Invokes a command of the native command set; rejects with the failure the shell reports. */
export async function invokeNative<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = shellBridge();
  if (!bridge) throw new Error(`native bridge unavailable: ${name}`);
  return (await bridge.invoke(NATIVE_COMMAND_PREFIX + name, args)) as T;
}
