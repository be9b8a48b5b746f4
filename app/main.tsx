import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { StudioController } from './ui/StudioController';
import { subscribeToShellFileDrops } from './bridge/shellDrops';
import { warmFallbackEngine } from './intake/fallbackPdf';
import './styles.css';

const ENGINE_WARM_DELAY_MS = 500;

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <StudioController subscribeToWindowDrops={subscribeToShellFileDrops} />
    </StrictMode>,
  );
  // Once the landing screen is up, while the user picks a file.
  setTimeout(warmFallbackEngine, ENGINE_WARM_DELAY_MS);
}
