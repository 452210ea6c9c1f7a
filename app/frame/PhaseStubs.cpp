// Stand-ins for the frame, the document, the panes and the modal dialogs that the phase
// machine uses, until they exist.
#include "app/frame/MainFrame.h"
#include "app/frame/PhaseDialogs.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3View.h"

namespace {
bool s_frameExists = false;
CTarvas3View** s_panes = nullptr;
int s_rows = 0;
int s_columns = 0;
bool s_promptOpen = false;
}  // namespace

void CTarvas3Doc::PrepareTitleScreen() {}
void CTarvas3Doc::LeaveWarDisplay(bool) { m_displayMode = kDisplayStrategic; }
void CTarvas3Doc::ShowClosingLogo() { m_displayMode = kDisplayClosingLogo; }

void CTarvas3View::EdgeScrollStep() { ++m_nEdgeScrolls; }

void SetStandInFrame(bool exists, CTarvas3View** panes, int rows, int columns) {
  s_frameExists = exists;
  s_panes = panes;
  s_rows = panes ? rows : 0;
  s_columns = panes ? columns : 0;
}

bool MainFrameExists() { return s_frameExists; }
int MapSplitterRows() { return s_frameExists ? s_rows : 0; }
int MapSplitterColumns() { return s_frameExists ? s_columns : 0; }
CTarvas3View* MapSplitterPane(int row, int column) {
  if (!s_frameExists || row < 0 || column < 0 || row >= s_rows || column >= s_columns) return nullptr;
  return s_panes[row * s_columns + column];
}
void RefreshAllPanes() {}
void CloseInfoWindows(int) {}
int FadeMapOut(int, int) { return 1; }
int FadeMapIn(int, int) { return 1; }
void ShowWaitCursor(bool) {}
void StatusShowDate() {}
void StatusClearMessage() {}
void StatusShowNation(CNation*) {}
void StatusShowMarketRate() {}
void PostCloseRequest() {}
bool MiddleMapShown() { return true; }
void SendSmallMapCommand() {}
bool PromptWindowOpen() { return s_promptOpen; }
void OpenPromptWindow(const char*) { s_promptOpen = true; }
void ClosePromptWindow() { s_promptOpen = false; }

int RunTitleLoop(char* fileName) {
  if (fileName) fileName[0] = '\0';
  return 0;
}
int RunSaveSlotDlg(bool, char* fileName) {
  if (fileName) fileName[0] = '\0';
  return 0;
}
int RunNewRulerDlg() { return 0; }
void OpenGuidanceHelp() {}
bool PlayMovieInMainPane(const char*, int) { return true; }
const char* ScenarioName(u32) { return ""; }
