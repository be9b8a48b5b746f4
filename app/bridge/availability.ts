import { invokeNative, isInShell } from './invoke';

export interface NativeAvailability {
  readonly available: true;
  readonly platform: string;
}

interface IsAvailableAnswer {
  readonly available?: unknown;
  readonly platform?: unknown;
}

/** Makes a probe that asks the native side once and hands every caller the same answer. */
export function createAvailabilityProbe(
  inShell: () => boolean,
  invoke: (name: string, args: Record<string, unknown>) => Promise<unknown>,
): () => Promise<NativeAvailability | null> {
  let answer: Promise<NativeAvailability | null> | undefined;
  const probe = async (): Promise<NativeAvailability | null> => {
    if (!inShell()) return null;
    try {
      const reply = (await invoke('is_available', {})) as IsAvailableAnswer | null | undefined;
      if (!reply || reply.available !== true) return null;
      return { available: true, platform: String(reply.platform ?? '') };
    } catch {
      // A shell without the native side is the normal case: stay on the page's own paths.
      return null;
    }
  };
  return () => (answer ??= probe());
}

/** Whether the native command set answers; asked once per page load. */
export const nativeAvailability = createAvailabilityProbe(isInShell, invokeNative);
