// What the phase machine asks of the main frame, its splitter and its status bar, as plain
// functions over the main frame (MainFrame.cpp). The status panes, the information windows,
// the middle map and the prompt window are the frame's slots (FrameWindows.cpp).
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
// Every pane of the map splitter rebuilds and repaints.
void RefreshAllPanes();
// Closes the information windows; with smallMapToo non-zero the small map closes too.
void CloseInfoWindows(int smallMapToo);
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
// A pane of the battle display's status bar (0 the day, 1 the acting corps, 2 the cell) shows
// the text.
void StatusShowBattlePane(int pane, const char* text);
// Posts the close request to the main window, which ends the program.
void PostCloseRequest();
// The middle map is open and visible (true without a main frame); the frame's small-map
// command (the toggle 32811 sent to the main frame).
constexpr unsigned kSmallMapCommand = 32811;
bool MiddleMapShown();
void SendSmallMapCommand();
// The small map is open and visible (true without a main frame): the command that toggles
// it is then not sent again, so a pass of the capital's site neither closes it nor raises it
// over the prompt bar.
bool SmallMapShown();
// The map-position prompt window: the new city's prompt of the frame's prompt slot.
bool PromptWindowOpen();
void OpenPromptWindow(const char* text);
void ClosePromptWindow();

// Test hook: panes (rows × columns) that stand for the main frame's, or (false) the frame
// itself again.
void ScriptMainFramePanes(bool exists, CTarvas3View** panes, int rows, int columns);
