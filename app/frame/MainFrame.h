// What the phase machine asks of the main frame, its splitter and its status bar. Stand-ins
// (PhaseStubs.cpp) until the frame exists.
#pragma once
#include "platform/WinTypes.h"

class CNation;
class CTarvas3View;

// The main frame exists.
bool MainFrameExists();
// The map splitter's panes, row by row; null outside.
int MapSplitterRows();
int MapSplitterColumns();
CTarvas3View* MapSplitterPane(int row, int column);
// Every pane of the map splitter repaints.
void RefreshAllPanes();
// Closes the information windows; with keepSmallMap 0 the small map closes too.
void CloseInfoWindows(int keepSmallMap);
// Fades the map out or in; 0 when the fade could not run.
int FadeMapOut(int steps, int ms);
int FadeMapIn(int steps, int ms);
void ShowWaitCursor(bool on);
// The status bar shows the date; the acting nation's king and name.
void StatusShowDate();
// The status bar's message pane is emptied.
void StatusClearMessage();
void StatusShowNation(CNation* nation);
// The status bar's market pane shows the selling and buying prices of the market rate.
void StatusShowMarketRate();
// Posts the close request to the main window, which ends the program.
void PostCloseRequest();
// The middle map is absent or hidden; the frame's small-map command.
bool MiddleMapShown();
void SendSmallMapCommand();
// The map-position prompt window.
bool PromptWindowOpen();
void OpenPromptWindow(const char* text);
void ClosePromptWindow();

// The frame's tooltip beside the mouse: shown with the text, or closed. Stand-ins
// (TooltipStubs.cpp) keep the text shown.
void ShowFrameTooltip(const char* text);
void CloseFrameTooltip();
const char* FrameTooltipText();  // null while closed

// Test hooks of the stand-ins: a frame with the given panes (rows × columns), or none.
void SetStandInFrame(bool exists, CTarvas3View** panes, int rows, int columns);
