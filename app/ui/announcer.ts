/** What a screen-reader user cannot see happen: one channel of short messages for the polite live region. */

type Listener = (text: string) => void;

const listeners = new Set<Listener>();

/** Says the text through the live region, if one is mounted; blank texts are dropped. */
export function announce(text: string): void {
  const message = text.trim();
  if (!message) return;
  for (const listener of [...listeners]) listener(message);
}

/** The live region listens here; gives the function that stops listening. */
export function subscribeAnnouncements(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
