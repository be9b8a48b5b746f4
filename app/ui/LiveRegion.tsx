/** The one polite live region of the window: it reads out what `announce` is given. */
import { useEffect, useRef, useState } from 'react';
import { subscribeAnnouncements } from './announcer';

/** How long a message stays in the region; long enough to be read, short enough not to pile up. */
export const MESSAGE_LIFETIME_MS = 8000;

interface Message {
  readonly key: number;
  readonly text: string;
}

export function LiveRegion() {
  const [messages, setMessages] = useState<readonly Message[]>([]);
  const nextKey = useRef(0);

  useEffect(() => {
    const timers = new Set<number>();
    const stop = subscribeAnnouncements((text) => {
      const key = nextKey.current++;
      // Each message is a new node, so two in quick succession are both read, and a repeat is read again.
      setMessages((list) => [...list.slice(-4), { key, text }]);
      const timer = window.setTimeout(() => {
        timers.delete(timer);
        setMessages((list) => list.filter((m) => m.key !== key));
      }, MESSAGE_LIFETIME_MS);
      timers.add(timer);
    });
    return () => {
      stop();
      for (const timer of timers) window.clearTimeout(timer);
    };
  }, []);

  return (
    <div data-live-region role="status" aria-live="polite" aria-atomic="false" className="sr-only">
      {messages.map((m) => (
        <p key={m.key}>{m.text}</p>
      ))}
    </div>
  );
}
