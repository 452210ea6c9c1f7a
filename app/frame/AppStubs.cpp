// Stand-ins until the application exists.
#include "app/boxes/FaceChoiceDlg.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "platform/loop/App.h"
#include "platform/loop/Message.h"
#include "res/Resource.h"

void CTarvas3App::UpdatePanes(u32, u32, const void*, u32) {}
LRESULT CTarvas3App::SendCommandToMainView(WPARAM, LPARAM) { return 0; }
void CTarvas3App::ShowHelpContext(DWORD) {}

// The queue is emptied; keyboard and mouse-button input that came meanwhile is dropped.
int CTarvas3Frame::PumpPendingMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PeekMessage has taken WM_QUIT off the queue, so it is posted again for the outer loop to
      // end on. The break keeps this loop from fetching it once more.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    // The strict comparison leaves WM_MOUSEMOVE out, so moves are still dispatched while clicks
    // and the wheel are dropped.
    const bool button = msg.message > WM_MOUSEMOVE && msg.message <= WM_MOUSELAST;
    if (key || button) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
void CTarvas3Frame::OpenUnitWindow() {}
void CTarvas3Frame::CloseUnitWindow() {}
CUnitWindow* CTarvas3Frame::UnitWindow() { return nullptr; }
void CTarvas3Frame::HideInfoWindows() {}
void CTarvas3Frame::ShowInfoWindows() {}
void CTarvas3Frame::RefreshInfoWindows(bool, CNation*, CCity*, CGeneral*, CWife*, const CMapPoint&) {}

namespace {
CCursorTipDlg* s_tip = nullptr;
}  // namespace

void CTarvas3Frame::ShowTooltip(const char* text) {
  // The slot holds one tip, so the old one must be destroyed before the pointer is overwritten.
  CloseTooltip();
  CWnd* main = AfxGetMainWnd();
  s_tip = new CCursorTipDlg(text, main);
  if (!s_tip->Create(IDD_CURSOR_TIP, main)) {
    // Without a window the object is of no use; clearing the slot keeps CloseTooltip from deleting
    // it twice.
    delete s_tip;
    s_tip = nullptr;
    return;
  }
  // Shown without activation, so the keyboard focus stays where it was.
  s_tip->ShowWindow(SW_SHOWNOACTIVATE);
}

void CTarvas3Frame::CloseTooltip() { DestroyModelessDlg(s_tip); }
void CTarvas3Frame::CloseCityWindow(CCity*) {}

LRESULT CTarvas3View::OnUpdateHint(u32, u32, const void*, u32) { return 0; }
