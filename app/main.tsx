import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { StudioController } from './ui/StudioController';
import { subscribeToShellFileDrops } from './bridge/shellDrops';
import './styles.css';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <StudioController subscribeToWindowDrops={subscribeToShellFileDrops} />
    </StrictMode>,
  );
}
