/** The controller's questions to the user, as promises the load and the commands can wait on. */
import { useMemo, useState } from 'react';
import type { PasswordAttempt } from '../intake/loadFile';
import type { DiscardChoice, ReadingGatedAction, StillReadingChoice, StudioPrompt } from './StudioPrompts';

export interface StudioPrompts {
  readonly prompt: StudioPrompt | null;
  readonly askPassword: (name: string, attempt: PasswordAttempt) => Promise<string | null>;
  readonly confirmDiscard: (name: string, leaving: boolean) => Promise<DiscardChoice>;
  readonly confirmStillReading: (text: string, action: ReadingGatedAction) => Promise<StillReadingChoice>;
}

export function useStudioPrompts(): StudioPrompts {
  const [prompt, setPrompt] = useState<StudioPrompt | null>(null);
  const asks = useMemo(() => {
    let nextId = 1;
    return {
      askPassword: (name: string, attempt: PasswordAttempt) =>
        new Promise<string | null>((resolve) => {
          setPrompt({
            kind: 'password',
            id: nextId++,
            name,
            attempt,
            answer: (password) => {
              setPrompt(null);
              resolve(password);
            },
          });
        }),
      confirmDiscard: (name: string, leaving: boolean) =>
        new Promise<DiscardChoice>((resolve) => {
          setPrompt({
            kind: 'discard',
            id: nextId++,
            name,
            leaving,
            answer: (choice) => {
              setPrompt(null);
              resolve(choice);
            },
          });
        }),
      confirmStillReading: (text: string, action: ReadingGatedAction) =>
        new Promise<StillReadingChoice>((resolve) => {
          setPrompt({
            kind: 'stillReading',
            id: nextId++,
            text,
            action,
            answer: (choice) => {
              setPrompt(null);
              resolve(choice);
            },
          });
        }),
    };
  }, []);
  return { prompt, ...asks };
}
