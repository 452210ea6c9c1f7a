// The document's switch into the battle field.
#include <algorithm>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/Battle.h"
#include "battle/screen/WarGraphics.h"
#include "world/World.h"

// FALSE has two meanings here: the battle display was already on and nothing was touched, or the
// switch ran to its end but some view got no picture. In the second case m_displayMode is already
// kDisplayBattle.
BOOL CTarvas3Doc::EnterWarDisplay() {
  if (m_displayMode == kDisplayBattle) return FALSE;
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  const bool minimised = frame != nullptr && frame->m_hWnd != nullptr && frame->IsIconic();
  CTarvas3Frame::CloseTooltip();
  if (frame != nullptr) {
    if (!minimised) frame->HideStrategicToolbars(FALSE);
    frame->GetSplitter().CollapseToOnePane();
    frame->FadeOut(54, 12, 1);
  }
  m_displayMode = kDisplayBattle;
  CWarGraphics* picture = g_World.Battle().GraphicsField();
  BOOL ok = TRUE;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    auto* view = dynamic_cast<CTarvas3View*>(GetNextView(pos));
    if (view == nullptr) continue;
    view->m_nHoverX = view->m_nHoverY = -1;
    if (picture == nullptr) {
      ok = FALSE;
      continue;
    }
    // The field picture's centre in the middle of the pane.
    RECT client{};
    if (view->m_hWnd != nullptr) view->GetClientRect(&client);
    // With the picture 1632 wide and a pane of 800, x is 816 - 400 = 416. A pane wider than the
    // picture would give a negative origin, so it is held at 0. A view without a window leaves
    // client at zero and gets x = 816.
    const LONG x = std::max<LONG>(0, picture->GetWidth() / 2 - client.right / 2);
    const LONG y = std::max<LONG>(0, picture->GetHeight() / 2 - client.bottom / 2);
    view->SetRequestedOrigin(POINT{x, y});
    picture->AddRef();
    if (!SetImage(picture, view->GetWindowId())) {
      ok = FALSE;
      continue;
    }
    // The drawing mode first: a new buffer starts at the origin.
    view->SetBufferMode(2);
    view->UpdateScrollSizes();
    // The origin is set again because SetBufferMode has just put it back to the start. The scroll
    // bars then take their positions from the view's own origin, so bars and picture agree.
    view->SetViewOrigin(POINT{x, y});
    view->SetScrollPos(SB_HORZ, view->GetViewOrigin().x);
    view->SetScrollPos(SB_VERT, view->GetViewOrigin().y);
    view->RebuildVOs();
    if (view->m_hWnd != nullptr) view->Invalidate(FALSE);
  }
  if (frame != nullptr) {
    frame->SetMenu(&frame->GetWarMenu());
    frame->GetStatusBar().SetBattlePanes();
    frame->FadeIn(54, 12, 1);
    if (!minimised) frame->ShowWarToolbars(FALSE);
  }
  return ok;
}
