// The phase machine's view of the main frame.
#include "app/frame/MainFrame.h"

#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MapWindows.h"
#include "app/map/SmallMapWnd.h"
#include "platform/window/Cursor.h"

namespace {
// While s_scripted is set, the splitter queries below answer from this state and do not ask
// CTarvas3Frame.
bool s_scripted = false;
bool s_scriptedExists = false;
CTarvas3View** s_panes = nullptr;
int s_rows = 0;
int s_columns = 0;
}  // namespace

void ScriptMainFramePanes(bool exists, CTarvas3View** panes, int rows, int columns) {
  // Passing false hands every query back to the real frame, whatever the other arguments are.
  s_scripted = exists;
  s_scriptedExists = exists;
  // The array is borrowed, not copied, so the caller must keep it alive while the script is on.
  s_panes = panes;
  // A null array counts as 0 rows and 0 columns, so the range check in MapSplitterPane rejects
  // each index before s_panes is read.
  s_rows = panes ? rows : 0;
  s_columns = panes ? columns : 0;
}

bool MainFrameExists() { return s_scripted ? s_scriptedExists : CTarvas3Frame::Main() != nullptr; }

int MapSplitterRows() {
  if (s_scripted) return s_rows;
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // The frame can exist before its splitter has a window; the count is then 0 and loops over the
  // panes do nothing.
  return frame && frame->GetSplitter().m_hWnd ? frame->GetSplitter().GetRowCount() : 0;
}

int MapSplitterColumns() {
  if (s_scripted) return s_columns;
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame && frame->GetSplitter().m_hWnd ? frame->GetSplitter().GetColumnCount() : 0;
}

CTarvas3View* MapSplitterPane(int row, int column) {
  if (s_scripted) {
    if (row < 0 || column < 0 || row >= s_rows || column >= s_columns) return nullptr;
    // The array runs row by row: with 2 columns, row 1 column 0 is element 2.
    return s_panes[row * s_columns + column];
  }
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame ? frame->GetSplitter().GetPaneSafe(row, column) : nullptr;
}

void RefreshAllPanes() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // Scripted panes are not refreshed. Past this line the row and column queries read the real
  // splitter.
  if (s_scripted || frame == nullptr) return;
  for (int row = 0; row < MapSplitterRows(); ++row)
    for (int column = 0; column < MapSplitterColumns(); ++column)
      if (CTarvas3View* pane = MapSplitterPane(row, column)) {
        // The rebuild hint goes first so that the redraw shows the rebuilt contents.
        pane->OnUpdateHint(VOHINT_REBUILD, 0, 0, 0);
        pane->RedrawAll();
      }
}

void CloseInfoWindows(int smallMapToo) { CTarvas3Frame::CloseInfoWindows(smallMapToo); }

bool MiddleMapShown() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr) return true;
  const CMiddleMapDlg* map = frame->Slots().middleMap;
  // The slot may be empty or hold an object without a window, so both are ruled out before
  // visibility is asked.
  return map != nullptr && map->m_hWnd != nullptr && map->IsWindowVisible();
}

bool SmallMapShown() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr) return true;
  const CSmallMapWnd* map = frame->Slots().smallMap;
  return map != nullptr && map->m_hWnd != nullptr && map->IsWindowVisible();
}

void SendSmallMapCommand() {
  // SendMessage returns only after the frame has handled the toggle, so SmallMapShown can be asked
  // straight afterwards.
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->SendMessage(WM_COMMAND, kSmallMapCommand, 0);
}

bool PromptWindowOpen() { return CTarvas3Frame::IsPromptOpen(); }
void OpenPromptWindow(const char*) { CTarvas3Frame::OpenNewCityPrompt(); }
void ClosePromptWindow() { CTarvas3Frame::ClosePromptWindow(); }

int FadeMapOut(int steps, int ms) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // Without a main frame the result is 0, the same as a fade that did not run.
  return frame != nullptr && frame->FadeOut(steps, ms, 1) ? 1 : 0;
}

int FadeMapIn(int steps, int ms) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame != nullptr && frame->FadeIn(steps, ms, 1) ? 1 : 0;
}

// This sets the cursor once; a later WM_SETCURSOR, for instance on a mouse move, can replace it.
void ShowWaitCursor(bool on) { SetCursor(LoadCursor(nullptr, on ? IDC_WAIT : IDC_ARROW)); }

void PostCloseRequest() {
  // Posted, not sent: the caller finishes its own work before the window handles the close.
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->PostMessage(WM_CLOSE);
}
