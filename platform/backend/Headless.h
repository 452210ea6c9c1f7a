// Helpers for tests and tools on the headless backend: scripted input, running the queue,
// moving the virtual clock, finding dialogs.
//
// Input goes into the queue as the desktop's would (screen coordinates; the target window is
// found when the message is taken). A modal loop cannot return to the test, so what a test
// wants done inside one it schedules beforehand: HeadlessSchedule runs an action when its time
// has come and the loop is idle (the clock jumps there when the loop only waits).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CWnd;
class CDialog;
class CToolBar;

void HeadlessMouseMove(int x, int y);
void HeadlessMouseDown(int x, int y, UINT button = 0x01 /* VK_LBUTTON */);
void HeadlessMouseUp(int x, int y, UINT button = 0x01);
void HeadlessClick(int x, int y, UINT button = 0x01);  // move, down, up
void HeadlessDoubleClick(int x, int y);
// Clicks the centre of the child with that id (searched among all descendants);
// FALSE when there is none or it does not show.
BOOL HeadlessClickControl(CWnd* pParent, UINT nID);
void HeadlessKeyDown(UINT vk);
void HeadlessKeyUp(UINT vk);
void HeadlessKeyPress(UINT vk);  // down and up
// Code page 949 text as WM_CHAR bytes to the focus window.
void HeadlessTypeText(LPCSTR lpszText);
// The input method, as the desktop's sends it (code page 949): the syllable being composed
// (each letter typed changes it; empty gives the composition up), and the text committed.
void HeadlessCompose(LPCSTR lpszComposing);
void HeadlessCommit(LPCSTR lpszText);
// Whether the desktop's text input runs now (an edit has the focus), and where the candidate
// window would stand (screen coordinates of the caret's box); FALSE when it does not run.
BOOL HeadlessTextInputRunning();
BOOL HeadlessTextInputRect(RECT* pRect);

// Dispatches everything waiting, due timers and scheduled actions included, without moving
// the clock; answers the number of messages dispatched.
int HeadlessRunUntilIdle();
// Moves the clock on by ms, stopping at each timer and action due on the way.
void HeadlessAdvanceClock(DWORD ms);
// Runs an action delayMs from now, as soon as the loop is idle then.
void HeadlessSchedule(DWORD delayMs, std::function<void()> action);
// Menus by mouse: clicks the window's bar item path[0] and then moves along the pop-ups to the
// items of the rest of the path (labels as the player reads them, with or without "&"); with a
// pick the last item is clicked, else `whileOpen` runs inside the menu loop once the last pop-up
// shows (it may look, take a screenshot, press keys; Escape closes). All this happens when the
// queue runs (HeadlessRunUntilIdle). FALSE when the bar has no such item; a later item missing
// closes the menu.
BOOL HeadlessMenuPick(CWnd* pWnd, const std::vector<std::string>& path);
BOOL HeadlessMenuOpen(CWnd* pWnd, const std::vector<std::string>& path, std::function<void()> whileOpen);
// The screen rectangle of an item of the window's menu bar; FALSE when it has none.
BOOL HeadlessMenuBarItemRect(CWnd* pWnd, LPCSTR label, RECT* pRect);
// The screen rectangle of an item of the open menu's level (0 the bar or the first pop-up);
// FALSE when no menu is open or it has no such item.
BOOL HeadlessMenuItemRect(int level, LPCSTR label, RECT* pRect);
// Clicks a toolbar's button by its command; FALSE when the bar has no such button showing.
BOOL HeadlessPressToolBarButton(CToolBar* pBar, UINT nID);
// Drags with the left button from one screen point to another in a few moves.
void HeadlessDrag(int x0, int y0, int x1, int y1, int steps = 4);

// The visible dialog made from that template, topmost first; null when none shows.
CDialog* HeadlessFindDialog(UINT nIDTemplate);
// The depth GetDeviceCaps reports for every device context: 8 or fewer bits make it report a
// palette device (RC_PALETTE, SIZEPALETTE, 20 reserved colours), so that a test can take the
// palette screen's paths; anything else reports true colour. Drawing stays true colour either
// way. Starts at 32 with every PlatformInit.
void HeadlessSetScreenDepth(int nBitsPerPixel);
// What the program asked of the desktop window that would show the screen: whether it is
// minimised now, and how often it was brought to the front.
BOOL HeadlessDesktopWindowMinimized();
int HeadlessDesktopWindowBroughtToFront();
