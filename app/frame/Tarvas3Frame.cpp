/*
 * Builds and runs the main window: a status bar, docked toolbars, a floating command bar and a
 * splitter of map panes. A timer animates the document's views and then steps the map effects,
 * while other code calls the wait methods to pause without freezing the window. Those waits and
 * the fades share m_nBusy, which makes OnClose ignore a close request. Toolbars are switched in
 * two groups whose visibility is recorded on hiding, restored on showing and written to the
 * settings at the end. The game menu does no work of its own beyond moving the world's phase.
 */
#include "app/frame/Tarvas3Frame.h"

#include <algorithm>

#include "app/boxes/FaceChoiceDlg.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MapEffect.h"
#include "platform/dialog/Dialog.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/window/Document.h"
#include "res/Resource.h"
#include "world/nation/Nation.h"
#include "world/World.h"

IMPLEMENT_DYNCREATE(CTarvas3Frame, CGameFrame)

BEGIN_MESSAGE_MAP(CTarvas3Frame, CGameFrame)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SYSCOMMAND()
  ON_WM_GETMINMAXINFO()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
  ON_WM_ACTIVATEAPP()
  ON_COMMAND(ID_GAME_NEW, OnGameNew)
  ON_COMMAND(ID_GAME_SAVE, OnGameSave)
  ON_COMMAND(ID_GAME_LOAD, OnGameLoad)
END_MESSAGE_MAP()

namespace {

// A null key marks a bar whose visibility is not kept in the settings.
struct ToolbarInfo {
  UINT id;
  const char* title;
  const char* key;
};
// The position in this table is the bar's index throughout: 0 to 6 are the strategic bars, 7 to 9
// the war bars, and the last is the command bar. Inserting an entry shifts the literal indexes
// used in OnCreate and in the hide and show methods.
constexpr ToolbarInfo kToolbars[CTarvas3Frame::kToolbarCount] = {
    {IDR_TB_END_TURN, "정관", "TB1"},      {IDR_TB_FIND, "지도표시", "TB2"},    {IDR_TB_MAP_VIEW, "지도표시", "TB3"},
    {IDR_TB_INFO, "정보일람", "TB4"},      {IDR_TB_SUBORDINATES, "부하일람", "TB5"}, {IDR_TB_BOOKMARKS, "지도이동", "TB6"},
    {IDR_TB_EXTRA, "엑센", "TBP"},         {IDR_TB_WAR_WAIT, "대기", "TB7"},    {IDR_TB_WAR_INFO, "정보", "TB8"},
    {IDR_TB_WAR_MAP_VIEW, "지도표시", "TB9"}, {IDR_TB_WAR_COMMANDS, "명령", nullptr},
};

// The frame timer's re-entry guard, one for every call.
bool s_inFrameTick = false;
// The busy flag when there is no frame (a pump before the frame exists).
u32 s_busyWithoutFrame = 0;

// Key presses, the wheel and the left and right button messages are dropped (0x201 to 0x206 are
// down, up and double click). Mouse moves and key releases still pass.
bool IsDroppedInput(UINT message) {
  return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || (message >= 0x201 && message <= 0x206) ||
         message == WM_MOUSEWHEEL;
}

// The dialog keys of a modeless dialog the message is for.
bool OfferToDialog(MSG* msg) {
  // Climbs from the message's window to the first one that is not a child. That window alone
  // decides: if it is not a dialog, the message goes on to normal handling.
  for (HWND h = msg->hwnd; h != nullptr; h = GetParent(h)) {
    CWnd* wnd = CWnd::FromHandle(h);
    if (wnd == nullptr) return false;
    if (!(wnd->GetStyle() & WS_CHILD)) return dynamic_cast<CDialog*>(wnd) != nullptr && IsDialogMessage(h, msg) != FALSE;
  }
  return false;
}

// Also serves as the test for a system command: AddSysCommand and RemoveSysCommand treat a value
// with no label here as something else.
const char* SysCommandLabel(UINT command) {
  switch (command) {
    case SC_SIZE: return "크기변경(&S)";
    case SC_MOVE: return "이동(&M)";
    case SC_MINIMIZE: return "최소화(&N)";
    case SC_MAXIMIZE: return "최대화(&X)";
    case SC_CLOSE: return "창닫기(&C)\tAlt+F4";
    case SC_RESTORE: return "화면 복귀(&R)";
    default: return nullptr;
  }
}

}  // namespace

CTarvas3Frame::CTarvas3Frame() = default;
CTarvas3Frame::~CTarvas3Frame() = default;

// Null until the window exists and again once it is gone, so callers must check the result.
CTarvas3Frame* CTarvas3Frame::Main() {
  auto* frame = dynamic_cast<CTarvas3Frame*>(AfxGetMainWnd());
  return frame != nullptr && frame->m_hWnd != nullptr ? frame : nullptr;
}

const char* CTarvas3Frame::ToolbarKey(int index) {
  return index >= 0 && index < kToolbarCount ? kToolbars[index].key : nullptr;
}

// Falls back to the top left pane's document when the active document is missing or of another
// type.
CTarvas3Doc* CTarvas3Frame::GetDocument() {
  if (auto* doc = dynamic_cast<CTarvas3Doc*>(GetActiveDocument())) return doc;
  CTarvas3View* pane = m_wndSplitter.GetPaneSafe(0, 0);
  return pane != nullptr ? pane->GetDocument() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Creation.

BOOL CTarvas3Frame::PreCreateWindow(CREATESTRUCT& cs) {
  RECT work;
  // The work area leaves out the taskbar, so the window opens over the free part of the desktop.
  if (SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) {
    cs.x = work.left;
    cs.y = work.top;
    cs.cx = work.right - work.left;
    cs.cy = work.bottom - work.top;
  } else {
    cs.x = cs.y = 0;
    cs.cx = GetSystemMetrics(SM_CXFULLSCREEN);
    cs.cy = GetSystemMetrics(SM_CYFULLSCREEN);
  }
  if (!CGameFrame::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~FWS_ADDTOTITLE;  // the program's title alone
  SetTitle(CTarvas3App::kTitle);
  cs.lpszName = CTarvas3App::kTitle;
  return TRUE;
}

// Returning -1 from any step makes Windows abandon the window. The order matters: the bars of a
// group must be created and docked before that group is hidden, because hiding records which of
// them were visible.
int CTarvas3Frame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameFrame::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_STATUS_BAR)) return -1;
  const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
  if (!m_wndStatusBar.SetIndicators(panes, 3)) return -1;
  m_wndStatusBar.ResetPanes();  // the panes' ids and widths and the hover timer; no texts yet
  m_wndStatusBar.ClearPanes();
  EnableDocking(CBRS_ALIGN_ANY);
  CRect R;
  GetClientRect(&R);
  ClientToScreen(&R);
  // D is the place of the last docked bar, in screen coordinates. It begins empty at the client
  // area's corner.
  CRect D(R.left, R.top, R.left, R.top);
  for (int i = 0; i < kToolbarCount; ++i) {
    CToolBar& bar = m_wndToolBar[i];
    if (!bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !bar.LoadToolBar(kToolbars[i].id))
      return -1;
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    bar.SetWindowText(kToolbars[i].title);
    bar.SetSizes(SIZE{40, 38}, SIZE{32, 32});
    int buttons = 0;
    // Separators are not counted in the width: five buttons give 5 * 40 + 14 = 214 pixels, and the
    // height is always 46.
    for (int k = 0; k < bar.GetCount(); ++k) buttons += bar.GetItemID(k) != ID_SEPARATOR ? 1 : 0;
    const int w = buttons * 40 + 14;
    const int h = 38 + 8;
    // The command bar comes last, when bars 7 to 9 are in place, so this is the moment to record
    // and hide the war group. The bar itself floats, cannot be docked and starts hidden.
    if (i == kCommandBar) {
      HideWarToolbars(FALSE);
      bar.EnableDocking(0);
      FloatControlBar(&bar, CPoint(R.left, D.bottom), CBRS_ALIGN_LEFT);
      // Without a system menu the floating frame offers no close button.
      if (CFrameWnd* floating = bar.GetParentFrame(); floating != nullptr && floating != this)
        floating->ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
      ShowControlBar(&bar, FALSE, FALSE);
      continue;
    }
    bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM);
    // A bar with no stored setting is shown, as the default is 1.
    if (CTarvas3App::GetSettingInt(kToolbars[i].key, 1) != 0) {
      // Bars 0 and 7 both start at the top left, since the two groups take turns on the same
      // space. Other bars go to the right of the previous one, or to a new row 46 / 8 = 5 pixels
      // lower when they would reach the right edge.
      if (i == 0 || i == 7)
        D = CRect(R.left, R.top + h / 4, R.left + w, R.top + h / 4 + h);
      else if (D.right + w < R.right)
        D = CRect(D.right, D.top, D.right + w, D.top + h);
      else
        D = CRect(R.left, D.bottom + h / 8, R.left + w, D.bottom + h / 8 + h);
      DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP, &D);
    } else {
      DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
      ShowControlBar(&bar, FALSE, FALSE);
    }
    // Bar 6 ends the strategic group; hiding it now frees the space for the war bars laid out
    // next.
    if (i == 6) HideStrategicToolbars(FALSE);
  }
  if (!m_menuMain.LoadMenu(IDR_MAINFRAME) || !m_menuWar.LoadMenu(IDR_WAR_MENU)) return -1;
  SetTimer(kFrameTimer, kFrameTimerMs, nullptr);
  return 0;
}

// At most two rows and two columns of panes, with the scroll bar sizes as the smallest pane.
BOOL CTarvas3Frame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  return m_wndSplitter.Create(this, 2, 2, CSize(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)),
                              pContext);
}

// ---------------------------------------------------------------------------------------
// Waits.

int CTarvas3Frame::PumpPendingMessages() {
  // Empties the message queue without waiting, so painting and timers go on during long work while
  // input is thrown away. It also works before there is a frame, with a flag of its own.
  CTarvas3Frame* frame = Main();
  u32& busy = frame != nullptr ? frame->m_nBusy : s_busyWithoutFrame;
  // The earlier value is put back at the end, so a pump inside a busy stretch does not end that
  // stretch.
  const u32 was = busy;
  busy = 1;
  CLoopScope loop;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message has been taken from the queue, so it is posted again for the outer loop
      // to see. WaitPumping does the same.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsDroppedInput(msg.message)) msg.message = WM_NULL;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The frame may have gone while its messages ran.
  if (frame != nullptr && Main() == frame)
    frame->m_nBusy = was;
  else
    s_busyWithoutFrame = was;
  return 0;
}

// Waits for the given time with input, accelerators and dialog keys still working, unlike
// PumpPendingMessages. It ends by clearing m_nBusy, whatever the flag was before.
void CTarvas3Frame::WaitPumping(DWORD ms) {
  m_nBusy = 1;
  // A dispatched message may destroy the frame. The copied handle lets the loop and the last line
  // find that out without touching a member.
  const HWND self = m_hWnd;
  const DWORD start = GetTickCount();
  CLoopScope loop;
  for (;;) {
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) break;
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Nothing waits: rest until a message comes or the time is up.
      if (!WaitMessageTimeout(ms - elapsed)) break;
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!::IsWindow(self)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    // The order decides who gets a key first: the frame's accelerators, then a dialog, then the
    // frame's own translation.
    if (m_hAccelTable != nullptr && TranslateAccelerator(msg.hwnd, m_hAccelTable, &msg)) continue;
    if (OfferToDialog(&msg)) continue;
    if (PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (::IsWindow(self)) m_nBusy = 0;
}

// Several requests before one wait do not add up; the longest counts.
DWORD CTarvas3Frame::SetMinimumDelay(DWORD ms) {
  m_dwPendingDelay = std::max(m_dwPendingDelay, ms);
  return m_dwPendingDelay;
}

// With a mark set, time already spent since then is taken off: 500 ms asked and 200 gone leaves
// 300, and 600 gone leaves no wait. Without a mark the pending delay is used and ms is ignored.
// Both are cleared afterwards, so a delay is spent once.
void CTarvas3Frame::WaitMinimumDelay(DWORD ms) {
  if (m_dwDelayMark != 0) {
    const auto rest = static_cast<long long>(ms) - static_cast<long long>(GetTickCount() - m_dwDelayMark);
    m_dwPendingDelay = rest > 0 ? static_cast<DWORD>(rest) : 0;
  }
  if (m_dwPendingDelay != 0) WaitPumping(m_dwPendingDelay);
  m_dwPendingDelay = 0;
  m_dwDelayMark = 0;
}

// ---------------------------------------------------------------------------------------
// Panes and fades.

void (*CTarvas3Frame::s_paneRecorder)(u32, u32, const void*, u32) = nullptr;

// Passes a hint to the panes, then spends any pending delay so that what was just drawn stays
// visible long enough. The recorder, if set, sees the call first.
void CTarvas3Frame::UpdatePanes(u32 hint, u32 a, const void* b, u32 c) {
  if (s_paneRecorder != nullptr) s_paneRecorder(hint, a, b, c);
  for (int row = 0; row < m_wndSplitter.GetRowCount(); ++row)
    for (int col = 0; col < m_wndSplitter.GetColumnCount(); ++col)
      if (CTarvas3View* pane = m_wndSplitter.GetPaneSafe(row, col)) pane->OnUpdateHint(hint, a, b, c);
  WaitMinimumDelay(m_dwPendingDelay);
}

BOOL CTarvas3Frame::FadePanes(int kind, int steps, int interval, int flags) {
  // Fades run on a single pane; a split window returns FALSE and nothing is changed.
  if (m_wndSplitter.GetRowCount() > 1 || m_wndSplitter.GetColumnCount() > 1) return FALSE;
  CTarvas3View* pane = m_wndSplitter.GetPaneSafe(0, 0);
  if (pane == nullptr) return FALSE;
  // The kinds work as a pair: 2 disables the toolbars and sets the busy flag before its fade, and
  // 1 undoes both after its own. Kind 1 draws the pane first, so the fade starts over the current
  // picture.
  if (kind == 2) {
    for (CToolBar& bar : m_wndToolBar) bar.EnableWindow(FALSE);
    m_nBusy = 1;
  } else if (kind == 1) {
    pane->DrawRect(nullptr);
  }
  if (pane->StartFade(kind, static_cast<UINT>(interval), steps, flags != 0)) pane->WaitForFade(static_cast<UINT>(interval), 1);
  if (kind == 1) {
    m_nBusy = 0;
    for (CToolBar& bar : m_wndToolBar) bar.EnableWindow(TRUE);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Toolbars and the system menu.

void CTarvas3Frame::HideStrategicToolbars(BOOL delay) {
  // Without this guard a second hide would record the bars as invisible, and the next show would
  // bring none back.
  if (m_bStrategicHidden) return;
  for (int i = 0; i <= 6; ++i) {
    m_bToolbarSaved[i] = m_wndToolBar[i].IsVisible();
    if (m_bToolbarSaved[i]) ShowControlBar(&m_wndToolBar[i], FALSE, delay);
  }
  m_bStrategicHidden = TRUE;
}

void CTarvas3Frame::ShowStrategicToolbars(BOOL delay) {
  if (!m_bStrategicHidden) return;
  // Bars that were already hidden before the group was hidden stay hidden.
  for (int i = 0; i <= 6; ++i)
    if (m_bToolbarSaved[i]) ShowControlBar(&m_wndToolBar[i], TRUE, delay);
  m_bStrategicHidden = FALSE;
}

void CTarvas3Frame::HideWarToolbars(BOOL delay) {
  // The command bar is hidden even when the war group already is, and its state is not recorded,
  // so ShowWarToolbars does not bring it back.
  if (m_wndToolBar[kCommandBar].m_hWnd != nullptr) ShowControlBar(&m_wndToolBar[kCommandBar], FALSE, delay);
  if (m_bWarHidden) return;
  for (int i = 7; i <= 9; ++i) {
    m_bToolbarSaved[i] = m_wndToolBar[i].IsVisible();
    if (m_bToolbarSaved[i]) ShowControlBar(&m_wndToolBar[i], FALSE, delay);
  }
  m_bWarHidden = TRUE;
}

void CTarvas3Frame::ShowWarToolbars(BOOL delay) {
  if (!m_bWarHidden) return;
  for (int i = 7; i <= 9; ++i)
    if (m_bToolbarSaved[i]) ShowControlBar(&m_wndToolBar[i], TRUE, delay);
  m_bWarHidden = FALSE;
}

// Returns the new visibility, or FALSE for a bad index.
BOOL CTarvas3Frame::ToggleToolbar(int index) {
  if (index < 0 || index >= kToolbarCount) return FALSE;
  const BOOL show = !m_wndToolBar[index].IsVisible();
  ShowControlBar(&m_wndToolBar[index], show, FALSE);
  return show;
}

CRect CTarvas3Frame::GetToolbarSpace() {
  // Measures what the docked, visible bars take from the client area: horizontal bars add to the
  // height, vertical ones to the width. Floating bars take nothing.
  if (IsIconic()) return CRect(0, 0, 0, 0);
  int width = 0;
  int height = 0;
  std::vector<CRect> counted;
  std::vector<bool> horizontal;
  for (CToolBar& bar : m_wndToolBar) {
    if (bar.m_hWnd == nullptr || !bar.IsWindowVisible() || bar.IsFloating()) continue;
    CRect r;
    bar.GetWindowRect(&r);
    const bool horz = r.Height() <= r.Width();
    bool seen = false;
    // Bars sharing a row have the same top, and those sharing a column the same left, so each row
    // or column counts once: two bars 46 high side by side add 44, not 88.
    for (std::size_t k = 0; k < counted.size(); ++k)
      if (horizontal[k] == horz && (horz ? counted[k].top == r.top : counted[k].left == r.left)) seen = true;
    if (!seen) {
      if (horz)
        height += r.Height() - 2;
      else
        width += r.Width() - 2;
    }
    counted.push_back(r);
    horizontal.push_back(horz);
  }
  return CRect(0, 0, width, height);
}

void CTarvas3Frame::EnableSysCommand(UINT command, BOOL enable) {
  if (CMenu* menu = GetSystemMenu(FALSE))
    menu->EnableMenuItem(command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

// A value without a label adds a separator.
void CTarvas3Frame::AddSysCommand(UINT command) {
  CMenu* menu = GetSystemMenu(FALSE);
  if (menu == nullptr) return;
  if (const char* label = SysCommandLabel(command))
    menu->AppendMenu(MF_STRING, command, label);
  else
    menu->AppendMenu(MF_SEPARATOR);
  DrawMenuBar();
}

// The value is a command if it has a label, otherwise a position in the menu, which is how
// separators are removed. Positions shift after each removal.
void CTarvas3Frame::RemoveSysCommand(UINT value) {
  CMenu* menu = GetSystemMenu(FALSE);
  if (menu == nullptr) return;
  if (SysCommandLabel(value) != nullptr)
    menu->RemoveMenu(value, MF_BYCOMMAND);
  else
    menu->RemoveMenu(value, MF_BYPOSITION);
  DrawMenuBar();
}

// Call this before movie mode relies on it: OnGetMinMaxInfo then uses the size as both smallest
// and largest, which fixes the window.
void CTarvas3Frame::RecordMovieFrameSize() {
  CRect r;
  GetWindowRect(&r);
  m_sizeMovieFrame = SIZE{r.Width(), r.Height()};
}

// ---------------------------------------------------------------------------------------
// Messages.

void CTarvas3Frame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFrameTimer) {
    CGameFrame::OnTimer(nIDEvent);
    return;
  }
  CTarvas3Doc* doc = GetDocument();
  // A tick that arrives while another is still running is dropped, not queued, and m_nTicks does
  // not count it. A minimised window does not animate.
  if (IsIconic() || doc == nullptr || s_inFrameTick) return;
  s_inFrameTick = true;
  ++m_nTicks;
  for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
    if (auto* view = dynamic_cast<CTarvas3View*>(doc->GetNextView(pos))) view->AnimateStep();
  StepMapEffects();
  s_inFrameTick = false;
}

// Advances a running effect or, when none runs, may start one at random on open sea in a visible
// part of the map.
void CTarvas3Frame::StepMapEffects() {
  CTarvas3Doc* doc = GetDocument();
  if (doc == nullptr || doc->DisplayMode() != CTarvas3Doc::kDisplayStrategic) return;
  CMapEffect& effect = g_World.MapEffect();
  // The panes have drawn the running effect's next frame; a running effect holds the sea still.
  if (!effect.IsIdle()) {
    effect.Advance();
    return;
  }
  if (g_World.Option(kOptionMovieMode) == 0) return;
  const s32 phase = g_World.Phase();
  const u8 acting = g_World.ActingNationByte();
  // No new effect starts while a human player is giving orders.
  if (phase == 3 && acting < kNationCount && g_World.Nation(acting)->IsPlayer()) return;
  if (phase >= 5 && phase <= 8) return;
  // The threshold grows with each view tried: 9 for the first, 12 for the second, and so on,
  // against a draw from 1000.
  u16 chance = 6;
  for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
    auto* view = dynamic_cast<CTarvas3View*>(doc->GetNextView(pos));
    if (view == nullptr) continue;
    chance = static_cast<u16>(chance + 3);
    if (Random(1000) >= chance) continue;
    // The cells the view shows.
    const RECT& v = view->GetViewRect();
    const int left = v.left / 64;
    const int top = v.top / 16;
    const int right = v.right / 64;
    const int bottom = v.bottom / 16;
    const int width = right - left;
    const int height = bottom - top;
    // Keeps both Random arguments below at 1 or more: a height of 5 gives Random(1), and so does a
    // width of 3. The chosen cell then lies inside the view, not on its top or left edge.
    if (width < 3 || height < 5) continue;
    const int y = top + 2 + Random(static_cast<u16>(height - 4));
    const int x = left + 1 + Random(static_cast<u16>(width - 2));
    const CMapPoint cell(static_cast<s16>(x), static_cast<s16>(y));
    if (!cell.IsValid()) continue;
    // A cell that is not free ocean is not retried; the next view gets its turn.
    if (g_World.Map().Cell(cell).LandTypeValue() != kLandOcean || g_World.Map().IsOccupied(cell)) continue;
    effect.Play(2 + Random(4), cell, 0, 0, -1);
    // One effect at a time, so the remaining views are skipped.
    return;
  }
}

// A close during a wait or fade is ignored, not postponed, since the code that is waiting still
// needs the frame.
void CTarvas3Frame::OnClose() {
  if (m_nBusy != 0) return;
  CGameFrame::OnClose();
}

void CTarvas3Frame::OnDestroy() {
  DestroyWindowSlots();
  CGameFrame::OnDestroy();
  // Writes the visibility recorded by the hide methods, which OnCreate reads at the next start.
  // The loop stops before the command bar, which has no key.
  for (int i = 0; i < kCommandBar; ++i) CTarvas3App::WriteSettingInt(kToolbars[i].key, m_bToolbarSaved[i] ? 1 : 0);
  KillTimer(kFrameTimer);
}

void CTarvas3Frame::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of the command for itself, so they are masked off before
  // comparing.
  const UINT command = nID & 0xFFF0;
  bool restore = false;
  if (command == SC_MAXIMIZE) {
    m_bMaximized = TRUE;
    restore = IsIconic() != FALSE;
  } else if (command == SC_RESTORE) {
    // Restoring from minimised leaves m_bMaximized alone, because the window is not zoomed then
    // and may come back maximised.
    if (IsZoomed()) m_bMaximized = FALSE;
    restore = IsIconic() != FALSE;
  }
  // The display mode may have changed while the window was minimised, so the toolbar groups are
  // matched to it before the base class restores the window.
  if (restore) {
    const int mode = GetDocument() != nullptr ? GetDocument()->DisplayMode() : CTarvas3Doc::kDisplayNone;
    if (mode == CTarvas3Doc::kDisplayStrategic) {
      HideWarToolbars(TRUE);
      ShowStrategicToolbars(TRUE);
    } else if (mode == CTarvas3Doc::kDisplayBattle) {
      HideStrategicToolbars(TRUE);
      ShowWarToolbars(TRUE);
    } else {
      HideStrategicToolbars(TRUE);
      HideWarToolbars(TRUE);
    }
  }
  CGameFrame::OnSysCommand(nID, lParam);
}

void CTarvas3Frame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CTarvas3Doc* doc = GetDocument();
  // Windows sends this message during creation too, before there is a handle or document to ask.
  if (m_hWnd == nullptr || doc == nullptr) {
    CGameFrame::OnGetMinMaxInfo(lpMMI);
    return;
  }
  RECT W;
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &W, 0))
    W = RECT{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
  // A maximised window's frame lies outside the work area. With a frame of 8 pixels, an area 1920
  // wide becomes 1936 and starts at -8.
  if (m_bMaximized) InflateRect(&W, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
  const LONG workWidth = W.right - W.left;
  const LONG workHeight = W.bottom - W.top;
  if (doc->DisplayMode() == CTarvas3Doc::kDisplayMovie) {
    const POINT size{m_sizeMovieFrame.cx, m_sizeMovieFrame.cy};
    lpMMI->ptMaxSize = lpMMI->ptMinTrackSize = lpMMI->ptMaxTrackSize = size;
  } else {
    const int m = GetSystemMetrics(SM_CYMENU);
    const int v = GetSystemMetrics(SM_CXVSCROLL);
    const int s = GetSystemMetrics(SM_CYHSCROLL);
    const int b = m_wndStatusBar.m_hWnd != nullptr ? [this] {
      CRect r;
      m_wndStatusBar.GetWindowRect(&r);
      return static_cast<int>(r.Height());
    }()
                                                   : 0;
    const DWORD style = GetStyle();
    const DWORD exStyle = GetExStyle();
    // The window may grow until the whole picture shows beside the bars and scroll bars, but not
    // past the work area. Without a picture the largest size stays as Windows filled it in.
    if (CTarvas3View* pane = m_wndSplitter.GetPaneSafe(0, 0))
      if (CDIB* image = pane->GetImage()) {
        const CRect space = GetToolbarSpace();
        RECT r{0, 0, image->GetWidth() + v + 4 + space.Width(),
               std::abs(image->GetHeight()) + b + s + m + 4 + space.Height()};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
        const POINT size{std::min(r.right - r.left, workWidth), std::min(r.bottom - r.top, workHeight)};
        lpMMI->ptMaxSize = size;
        lpMMI->ptMaxTrackSize = size;
      }
    // The smallest size leaves 480 by 360 pixels for the map, plus the bars and menu.
    RECT r{0, 0, 480 + v + 4, 360 + b + 3 * m + s + 4};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    lpMMI->ptMinTrackSize = POINT{r.right - r.left, r.bottom - r.top};
  }
  lpMMI->ptMaxPosition = POINT{W.left, W.top};
}

BOOL CTarvas3Frame::OnQueryNewPalette() {
  // The nation, city and general windows hear of it with their own issue.
  return CGameFrame::OnQueryNewPalette();
}

void CTarvas3Frame::OnPaletteChanged(CWnd* pFocusWnd) { CGameFrame::OnPaletteChanged(pFocusWnd); }

void CTarvas3Frame::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CFrameWnd::OnActivateApp(bActive, dwThreadID);
  // Another program may have changed the system palette, so ours is realised again on return.
  if (bActive) OnQueryNewPalette();
}

// ---- the game menu's new game, save and load ----

namespace {

// True in phase 3 when the acting nation is a human player's. The range check must come first,
// because the acting byte can hold a value that is no nation.
bool HumanCommandPhase() {
  if (g_World.Phase() != 3) return false;
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount && g_World.Nation(acting)->IsPlayer();
}

}  // namespace

// The three menu commands just set the phase, and outside a human player's command phase they do
// nothing, so a computer nation's turn is not interrupted.
void CTarvas3Frame::OnGameNew() {
  if (HumanCommandPhase()) g_World.SetPhase(0);
}

void CTarvas3Frame::OnGameSave() {
  if (HumanCommandPhase()) g_World.SetPhase(9);
}

void CTarvas3Frame::OnGameLoad() {
  if (HumanCommandPhase()) g_World.SetPhase(10);
}
