/** The workspace of an open document: toolbar, metadata banner, sidebar, canvas with navigator, action bar. */
import { useState } from 'react';
import type { StudioState } from '../model/studioState';
import type { StudioStore } from '../intake/store';
import { shownPdfPages, shownPhoto } from '../intake/shownSource';
import { canRedo, canUndo } from '../workspace/boxOperations';
import { PageCanvas } from '../workspace/PageCanvas';
import { focusBoxWhenDrawn } from '../workspace/boxFocus';
import { maySoften } from '../workspace/softenRule';
import { AssistantSidebar } from './AssistantSidebar';
import { BurnStatus } from './BurnStatus';
import { FindRedactPanel } from './FindRedactPanel';
import { HiddenDataCard } from './HiddenDataCard';
import { drawnAppearancesOf } from './DrawnAppearanceList';
import { KeyboardShortcuts } from './KeyboardShortcuts';
import { MobileActionBar } from './MobileActionBar';
import { Toolbar } from './Toolbar';
import { MetadataBanner } from './MetadataBanner';
import { PageNavigator } from './PageNavigator';
import { ReviewStrip } from './ReviewStrip';
import { useWheelZoom } from './useWheelZoom';
import { ShortcutsHelp } from './ShortcutsHelp';
import { ReadingBar } from './ReadingBar';
import { unreadPagesNotice, unreadPagesOf } from './unreadPages';
import type { StudioCommands } from './studioCommands';
import type { ReadingGatedAction } from './StudioPrompts';
import { isStillReading } from '../intake/readingOperations';
import { NO_TEXT_SEEN_NOTE } from '../intake/readableImage';
import type { SearchMatch } from './studioServices';
import { useHiddenReport } from './useHiddenReport';
import { presenceWithReport } from './bannerText';
import { movedByKey } from './selectedBoxKeys';
import { type StudioProgress, WithProgress } from './useStudio';

/** Shown while pages are looked over for print their text layer lacks, before any is read. */
const CHECKING_PAGES_TEXT = 'Checking pages for text to read\u2026';

export interface WorkspaceProps {
  readonly state: StudioState;
  /** Where the live progress of a burn is read; without it, the progress is the state's. */
  readonly store?: StudioStore;
  readonly commands: StudioCommands<SearchMatch>;
  readonly mobileSidebarOpen: boolean;
  /** The command that starts once the reading ends, or none. */
  readonly waitingFor?: ReadingGatedAction | null;
}

export function Workspace({ state, store, commands, mobileSidebarOpen, waitingFor = null }: WorkspaceProps) {
  const doc = state.doc!;
  const isImageDoc = doc.type === 'image';
  const manyPages = doc.totalPages > 1;
  const activeCount = state.boxes.filter((b) => b.active).length;
  const selected = state.selectedBoxId ? state.boxes.find((b) => b.id === state.selectedBoxId) : undefined;
  const undoable = canUndo(state);
  const redoable = canRedo(state);
  const hiddenReport = useHiddenReport(doc.file);
  // What the search panel found, marked on the page before "Redact all".
  const [findHighlights, setFindHighlights] = useState<readonly SearchMatch[]>([]);
  useWheelZoom(commands.zoomIn, commands.zoomOut);
  const [shortcutsShown, setShortcutsShown] = useState(false);
  const burnStatus = (progress: StudioProgress) => (
    <BurnStatus
      isProcessing={state.isProcessing}
      progressText={progress.progressText}
      burnProgress={progress.burnProgress}
      burnFailure={state.burnFailure}
      theme={state.theme}
      onCancelBurn={commands.cancelBurn}
      onDismissFailure={commands.dismissBurnFailure}
    />
  );
  return (
    <div id="workspace" className="flex min-h-0 flex-1 flex-col">
      <Toolbar
        activeTool={state.activeTool}
        activeStyle={state.activeStyle}
        customColor={state.customColor}
        activeCount={activeCount}
        totalBoxesCount={state.boxes.length}
        isBurned={state.isBurned}
        theme={state.theme}
        hasSelectedBox={!!selected}
        selectedBoxStyle={selected?.style}
        selectedBoxColor={selected?.customColor}
        selectedBoxMaySoften={selected ? maySoften(selected) : false}
        canUndo={undoable}
        canRedo={redoable}
        onUndo={commands.undo}
        onRedo={commands.redo}
        onSetTool={commands.setTool}
        onAddKeyboardZone={() => {
          const id = commands.addKeyboardZone();
          if (id) focusBoxWhenDrawn(id);
        }}
        onSetStyle={commands.setStyle}
        onApplyStyleToAll={commands.applyStyleToAll}
        styleForFindings={state.styleForFindings}
        onToggleStyleForFindings={commands.toggleStyleForFindings}
        onClearCanvas={commands.clearCanvas}
        onBurnRedactions={commands.burn}
        onOpenExportModal={() => void commands.openExport()}
      />
      {store ? <WithProgress store={store}>{(progress) => burnStatus(progress)}</WithProgress> : burnStatus(state)}
      {isImageDoc && (
        <MetadataBanner
          stripExifGps={state.stripExifGps}
          facts={doc.photoFacts}
          canKeep={state.cameraMetadataSegment !== null}
          presence={presenceWithReport(
            { gpsDetected: doc.gpsDetected === true, metadataPresent: state.cameraMetadataSegment !== null },
            hiddenReport.status === 'ready' ? hiddenReport.report : null,
          )}
          theme={state.theme} onToggleStripExifGps={commands.toggleStripExifGps} />
      )}
      <div className="flex min-h-0 flex-1">
        <AssistantSidebar
          boxes={state.boxes}
          selectedBoxId={state.selectedBoxId}
          hoveredBoxId={state.hoveredBoxId}
          theme={state.theme}
          isOpenOnMobile={mobileSidebarOpen}
          isImageDoc={isImageDoc}
          stripExifGps={state.stripExifGps}
          hiddenDataSlot={<HiddenDataCard state={hiddenReport} unreached={doc.unreachedFindings} drawn={drawnAppearancesOf(state.sourcePdf?.pages ?? [])} />}
          isReading={isStillReading(state)}
          readingNotes={state.readingNotes}
          onReadTextInPhoto={isImageDoc && !state.readingText && state.readingNotes.includes(NO_TEXT_SEEN_NOTE) ? commands.readTextInPhoto : undefined}
          unreadNotice={
            isImageDoc
              ? undefined
              : // A page being read is announced by the reading status; the notice stays for pages reading left without text.
                unreadPagesNotice(unreadPagesOf(state.sourcePdf?.pages ?? []).filter((u) => !state.pagesToRead.includes(u.page)))
          }
          topSlot={
            isImageDoc ? undefined : (
              <FindRedactPanel
                theme={state.theme}
                onSearch={commands.search}
                onRedactAll={commands.redactAll}
                onJumpToPage={commands.jumpToPage}
                onShowMatches={setFindHighlights}
              />
            )
          }
          onSelectBox={commands.selectBoxFromList}
          onHoverBox={commands.hoverBox}
          onToggleActive={commands.toggleActive}
          onRemoveBox={commands.removeBox}
          onApproveAll={commands.approveAll}
          onDismissAll={commands.dismissAll}
          onUpdateStyle={commands.updateStyle}
          onJumpToPage={commands.jumpToPageFromList}
          onToggleStripExifGps={commands.toggleStripExifGps}
          onCloseMobile={commands.closeSidebar}
        />
        <div id="canvas-area" className="relative min-w-0 flex-1">
          <PageCanvas
            document={doc}
            currentPage={state.currentPage}
            pdfPages={shownPdfPages(state)}
            photoImageElement={shownPhoto(state)}
            boxes={state.boxes}
            selectedBoxId={state.selectedBoxId}
            hoveredBoxId={state.hoveredBoxId}
            activeTool={state.activeTool}
            zoom={state.zoom}
            isBurned={state.isBurned}
            theme={state.theme}
            onZoomChange={commands.setZoom}
            onTransformStart={commands.transformStart}
            onSelectBox={commands.selectBox}
            onUpdateBBox={commands.updateBBox}
            onRemoveBox={commands.removeBox}
            onUpdateStyle={commands.updateStyle}
            onAddCustomBox={commands.addCustomBox}
            highlights={findHighlights}
          />
          <ReadingBar
            readingText={state.readingText || (isStillReading(state) ? CHECKING_PAGES_TEXT : '')}
            waitingFor={waitingFor}
            isImageDoc={isImageDoc}
            theme={state.theme}
            onReadTextInPhoto={commands.readTextInPhoto}
          />
          {manyPages && (
            <PageNavigator
              currentPage={state.currentPage}
              totalPages={doc.totalPages}
              theme={state.theme}
              onPrevPage={commands.prevPage}
              onNextPage={commands.nextPage}
            />
          )}
        </div>
        <ReviewStrip state={state} onGoToPage={commands.jumpToPage} onShowShortcuts={() => setShortcutsShown(true)} />
      </div>
      <MobileActionBar
        activeCount={activeCount}
        totalBoxesCount={state.boxes.length}
        isBurned={state.isBurned}
        theme={state.theme}
        canUndo={undoable}
        canRedo={redoable}
        isMobileSidebarOpen={mobileSidebarOpen}
        onUndo={commands.undo}
        onRedo={commands.redo}
        onBurnRedactions={commands.burn}
        onOpenExportModal={() => void commands.openExport()}
        onToggleMobileSidebar={commands.toggleSidebar}
        onClearCanvas={commands.clearCanvas}
      />
      <KeyboardShortcuts
        selectedBoxId={state.selectedBoxId}
        onUndo={commands.undo}
        onRedo={commands.redo}
        onRemoveSelectedBox={commands.removeBox}
        onDeselect={commands.deselect}
        onSetStyle={commands.setStyleFromKey}
        onSetTool={commands.setTool}
        onNextFinding={commands.nextFinding}
        onPrevFinding={commands.prevFinding}
        onZoomIn={commands.zoomIn}
        onZoomOut={commands.zoomOut}
        onZoomFit={commands.fitPage}
        onShowShortcuts={() => setShortcutsShown(true)}
        onNextPage={manyPages ? commands.nextPage : undefined}
        onPrevPage={manyPages ? commands.prevPage : undefined}
        // Only a box in sight takes the arrows; one on another page leaves them to turn pages.
        onMoveSelectedBox={
          selected?.page === state.currentPage
            ? (id, press) => {
                const bbox = movedByKey(state, id, press);
                if (!bbox) return;
                // One press, one undo step, as a focused box's own keys do.
                commands.transformStart();
                commands.updateBBox(id, bbox);
              }
            : undefined
        }
      />
      {shortcutsShown && <ShortcutsHelp theme={state.theme} onClose={() => setShortcutsShown(false)} />}
    </div>
  );
}
