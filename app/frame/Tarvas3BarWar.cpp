// The status bar in the battle display: the day, the acting corps and the cell under the mouse.
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Bar.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/screen/WarMapView.h"
#include "framework/visual/VisualObject.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Input.h"
#include "world/World.h"

namespace {

constexpr UINT kBattleDayPane = 221;
constexpr UINT kBattleCellPane = 222;
constexpr UINT kBattleCorpsPane = 223;
// The flag bits of the pictures that name themselves: fixed objects and attackable ones.
constexpr DWORD kNamedPictureFlags = kWarVOFlagFixed | kWarVOFlagAttackable;

}  // namespace

// Turns the same three panes over to the battle. The hover timer is stopped while they change and
// started again once they are blank. Without a window the two measured widths stay 0.
void CTarvas3Bar::SetBattlePanes() {
  if (m_hWnd != nullptr) KillTimer(kHoverTimer);
  int widths[2] = {0, 0};
  if (m_hWnd != nullptr) {
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    widths[0] = dc.GetTextExtent(kBattleDaySample).cx;
    widths[1] = dc.GetTextExtent(kBattleCorpsSample).cx;
    if (old != nullptr) dc.SelectObject(old);
  }
  SetPaneInfo(0, kBattleDayPane, SBPS_NORMAL, widths[0]);
  // The ids do not follow the positions: the corps pane, 223, stands at position 1 and the cell
  // pane, 222, at position 2. SetPaneText goes by position.
  SetPaneInfo(1, kBattleCorpsPane, SBPS_NORMAL, widths[1]);
  SetPaneInfo(2, kBattleCellPane, SBPS_STRETCH, 0);
  ClearPanes();
  if (m_hWnd != nullptr) SetTimer(kHoverTimer, kHoverMs, nullptr);
}

// Acts only while the document shows the battle and the battle is neither idle nor finished. Away
// from a map view it blanks the cell pane.
void CTarvas3Bar::RefreshWarHover() {
  const CTarvas3Doc* doc = g_World.DocumentField();
  const u8 state = g_World.Battle().State();
  if (doc == nullptr || doc->DisplayMode() != CTarvas3Doc::kDisplayBattle || state == kBattleIdle ||
      state == kBattleFinish)
    return;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (auto* view = dynamic_cast<CTarvas3View*>(CWnd::FromHandle(WindowFromPoint(cursor)))) {
    view->ScreenToClient(&cursor);
    FormatCellInfo(*this, *view, cursor.x, cursor.y);
    return;
  }
  SetPaneText(2, "");
}

void CTarvas3Bar::FormatCellInfo(CTarvas3Bar& bar, CTarvas3View& view, int x, int y) {
  const POINT origin = view.GetViewOrigin();
  // Mouse positions are relative to the window, pictures to the whole map: with the view scrolled
  // to 300, a mouse x of 20 is map x 320.
  const int px = x + origin.x, py = y + origin.y;
  CWarField* field = g_World.Battle().FieldField();
  // These start as pixels and are turned into a cell by ScreenToCell, so they may be used as a
  // cell only when onField is true. px and py keep the pixels for the picture test.
  s32 cx = px, cy = py;
  const bool onField = field != nullptr && ScreenToCell(cx, cy);
  // The top-most picture of an installation or an obstacle under the point.
  const CWarFieldObject* picture = nullptr;
  if (CVisualObjectList* list = view.GetVOList()) {
    CObList found;
    list->CollectAt(&found, px, py);
    // Walks from the tail so that the picture collected last is tried first.
    for (POSITION pos = found.GetTailPosition(); pos != nullptr && picture == nullptr;) {
      auto* vo = static_cast<CVisualObject*>(found.GetPrev(pos));
      if ((vo->GetFlags() & kNamedPictureFlags) == 0 || vo->GetZ() < 0 || !vo->HitTest(px, py)) continue;
      INT_PTR data = 0;
      const int tag = vo->GetTag(&data);
      // The first picture that passes the tests ends the search whatever its tag, so one of
      // another kind hides an installation beneath it. The tag's data is read as a field object
      // for these two tags only.
      if (tag == kWarVOInstallation || tag == kWarVOObstacle) picture = reinterpret_cast<const CWarFieldObject*>(data);
      break;
    }
  }
  char text[kTextSize];
  // Off the field the cell is null, and the text is then built from the picture alone, if there is
  // one.
  const CWarCell* cell = onField ? &field->Cell(CMapPoint(static_cast<s16>(cx), static_cast<s16>(cy))) : nullptr;
  FormatCellText(text, sizeof text, cell, picture);
  bar.SetPaneText(2, text);
}

// ---- what the battle writes ----

void StatusShowBattlePane(int pane, const char* text) {
  // Positions outside 0..2 are ignored, and a null text blanks the pane.
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr || frame->GetStatusBar().m_hWnd == nullptr || pane < 0 || pane > 2) return;
  frame->GetStatusBar().SetPaneText(pane, text != nullptr ? text : "");
}
