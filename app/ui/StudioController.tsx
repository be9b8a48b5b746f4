/** The root of the studio: owns the one state, keeps the preferences and arranges the views. */
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { noteStep, stepStart } from '../intake/stepTimes';
import { createStore, type StudioStore } from '../intake/store';
import { createInitialState } from '../model/studioState';
import { ExportDialog } from './ExportDialog';
import { HeaderBar } from './HeaderBar';
import { CHOOSER_ACCEPT, LandingScreen } from './LandingScreen';
import { crashNoticeOnStart, keepWorkingMark, windowSessionStorage } from './crashNotice';
import { StudioPromptView, type ReadingGatedAction } from './StudioPrompts';
import { useStudioPrompts } from './useStudioPrompts';
import { useWindowIntegration } from './useWindowIntegration';
import { Workspace } from './Workspace';
import { keepViewedMarks } from './reviewCommands';
import { ExportReview } from './ExportReview';
import { readFirmName, readSearchableText, readTheme, windowStorage, writeSearchableText, writeTheme, type PreferenceStorage } from './preferences';
import { createStudioCommands, type StudioServices } from './studioCommands';
import { createPageServices, type SearchMatch } from './studioServices';
import { WithProgress, useStudioView } from './useStudio';
import { LiveRegion } from './LiveRegion';
import { useStudioAnnouncements } from './useStudioAnnouncements';
import { useStudioMenu } from './useStudioMenu';
import { VerifyAction } from './VerifyAction';

export interface StudioControllerProps {
  /** Tests hand in their own storage and services; the window uses its own. */
  readonly storage?: PreferenceStorage | null;
  readonly services?: StudioServices<SearchMatch>;
  readonly subscribeToWindowDrops?: (onFile: (file: File) => void) => () => void;
  /** Where the mark of a file being worked on is kept across a reload after a crash. */
  readonly sessionStorage?: PreferenceStorage | null;
}

export function StudioController(props: StudioControllerProps) {
  const storage = props.storage === undefined ? windowStorage() : props.storage;
  const [store] = useState<StudioStore>(() => createStore(createInitialState(readTheme(storage))));
  const state = useStudioView(store);
  // Each change of the state redraws the tree from here: its cost shows in a load's or a burn's profile.
  const renderStart = stepStart();
  useLayoutEffect(() => noteStep('ui: render', renderStart));
  const [exportDialogOpen, setExportDialogOpen] = useState(false);
  const [mobileSidebarOpen, setMobileSidebarOpen] = useState(false);
  const [waitingFor, setWaitingFor] = useState<ReadingGatedAction | null>(null);
  const [firmName, setFirmName] = useState(() => readFirmName(storage));
  const [searchableText, setSearchableText] = useState(() => readSearchableText(storage));
  useStudioAnnouncements(store);

  const prompts = useStudioPrompts();
  const sessionStorage = props.sessionStorage === undefined ? windowSessionStorage() : props.sessionStorage;
  const [crashNotice, setCrashNotice] = useState(() => crashNoticeOnStart(window.location.search, sessionStorage));
  useEffect(() => keepWorkingMark(store, sessionStorage), [store, sessionStorage]);
  useEffect(() => keepViewedMarks(store), [store]);
  const chooserRef = useRef<HTMLInputElement>(null);

  const commands = useMemo(
    () => {
      const services = props.services
        ? { confirmDiscard: prompts.confirmDiscard, confirmStillReading: prompts.confirmStillReading, ...props.services }
        : createPageServices(storage, prompts);
      return createStudioCommands(store, services, { setExportDialogOpen, setMobileSidebarOpen, setWaitingFor });
    },
    // The store and services live as long as the controller; the prompt functions never change.
    [store],
  );
  useStudioMenu(store, commands);
  const loadFile = (file: File) => {
    setCrashNotice(null);
    void commands.loadFile(file);
  };

  useWindowIntegration({
    store,
    doc: state.doc,
    openChooser: () => chooserRef.current?.click(),
    undo: commands.undo,
    redo: commands.redo,
    openFile: loadFile,
    subscribeToWindowDrops: props.subscribeToWindowDrops,
  });

  // A file dropped outside the landing zone would make the window open it in place of the studio,
  // throwing away the open document and its edits; such drops are refused.
  useEffect(() => {
    const refuseFileDrop = (event: DragEvent) => {
      if (event.dataTransfer?.types.includes('Files')) event.preventDefault();
    };
    window.addEventListener('dragover', refuseFileDrop);
    window.addEventListener('drop', refuseFileDrop);
    return () => {
      window.removeEventListener('dragover', refuseFileDrop);
      window.removeEventListener('drop', refuseFileDrop);
    };
  }, []);

  // Stored at start as well as on every change, so a first start leaves "light" behind.
  useEffect(() => writeTheme(storage, state.theme), [storage, state.theme]);

  const dark = state.theme === 'dark';
  const isImageDoc = state.doc?.type === 'image';
  return (
    <div
      id="studio"
      data-theme={state.theme}
      className={`flex h-full w-full select-none flex-col overflow-hidden font-sans transition-colors duration-200 ${
        dark ? 'dark bg-[#0b0c10] text-zinc-100' : 'bg-[#f5f5f7] text-[#1d1d1f]'
      }`}
    >
      <HeaderBar
        document={state.doc}
        zoom={state.zoom}
        theme={state.theme}
        firmName={firmName}
        onToggleTheme={commands.toggleTheme}
        onZoomChange={commands.setZoom}
        onFitPage={commands.fitPage}
        onReset={() => void commands.reset()}
        onSaveFirmName={(name) => setFirmName(commands.saveFirmName(name))}
      />
      {state.doc ? (
        <Workspace state={state} store={store} commands={commands} mobileSidebarOpen={mobileSidebarOpen} waitingFor={waitingFor} />
      ) : (
        <WithProgress store={store}>
          {(progress) => (
            <LandingScreen
              isProcessing={state.isProcessing}
              progressText={progress.progressText}
              theme={state.theme}
              onFileSelect={loadFile}
              subscribeToWindowDrops={props.subscribeToWindowDrops}
              loadFailure={state.loadFailure ?? crashNotice}
            />
          )}
        </WithProgress>
      )}
      <LiveRegion />
      {/* The window menu's Verify works on either screen; the landing screen has its own button. */}
      {state.doc && <VerifyAction theme={state.theme} openerHidden />}
      {/* The window menu's File > Open works on either screen. */}
      <input
        ref={chooserRef}
        id="menu-file-input"
        type="file"
        accept={CHOOSER_ACCEPT}
        className="hidden"
        onChange={(event) => {
          const input = event.currentTarget;
          const file = input.files?.[0];
          input.value = '';
          if (file) loadFile(file);
        }}
      />
      <StudioPromptView prompt={prompts.prompt} theme={state.theme} />
      <ExportDialog
        result={state.sanitizedResult}
        isOpen={exportDialogOpen}
        theme={state.theme}
        isImageDoc={isImageDoc}
        // Camera metadata is preserved only in a photo written back as JPEG with its segment.
        stripExifGps={state.sanitizedResult ? state.sanitizedResult.blob.type !== 'image/jpeg' : state.stripExifGps}
        firmName={readFirmName(storage)}
        onClose={commands.closeExport}
        onReset={commands.reset}
        onDelivered={commands.exported}
        reviewSlot={<ExportReview state={state} uncheckedAtBurn={state.sanitizedResult?.pagesNotChecked} onShow={commands.showFromSummary} />}
        searchableText={searchableText}
        onSearchableTextChange={(on) => {
          setSearchableText(on);
          writeSearchableText(storage, on);
        }}
      />
    </div>
  );
}
