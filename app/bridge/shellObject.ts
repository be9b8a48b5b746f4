/** The objects the desktop shell injects into the page before any script runs. */

export interface ShellBridge {
  /** Invokes a command by address; answers with the decoded reply or rejects with the shell's failure. */
  invoke(command: string, args: Record<string, unknown>, options?: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    __MURKEL_IPC__?: ShellBridge;
    __MURKEL__?: Readonly<Record<string, unknown>>;
  }
}

export const NATIVE_COMMAND_PREFIX = 'plugin:murkel-native|';

export function shellBridge(): ShellBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__MURKEL_IPC__;
}
