// The map pane's geometry, scrolling (bars, edges, centring requests) and mouse: clicks on
// cities, units, facilities and markers, the hover's tooltip and status text, and the reward
// of a click on a sea creature.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Bar.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MapWindows.h"
#include "app/map/MapEffect.h"
#include "platform/controls/ScrollBar.h"
#include "platform/loop/Clock.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "turn/newruler/NewRulerStore.h"
#include "units/Unit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

bool FrameBusy() {
  const CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame != nullptr && frame->IsBusy();
}

CNation* ActingNationOrNull() {
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

bool PlayerActsInCommandPhase() {
  const CNation* acting = ActingNationOrNull();
  return g_World.Phase() == 3 && acting != nullptr && acting->IsPlayer();
}

int ModeOf(const CTarvas3View* view) {
  const CTarvas3Doc* doc = view->GetDocument();
  return doc != nullptr ? doc->DisplayMode() : CTarvas3Doc::kDisplayNone;
}

// The two top bits belong to cell marks that lie over the other objects; the hit tests look
// through them to what is below.
bool HitsWithoutMarkBits(DWORD flags) { return (flags & 0xC0000000u) == 0; }

// Displacement of one axis for a request; false for a request 5 (thumb dragged).
long long AxisDelta(UINT request, int position, LONG current, LONG line, LONG page, bool& none) {
  none = false;
  // The numbers follow the scroll bar codes of Windows: line, page, thumb, start and end.
  // Displacements are signed, so 0 moves back by one line. Other numbers, such as the 0xFF the
  // callers use, leave the axis still.
  switch (request) {
    case 0: return -line;
    case 1: return line;
    case 2: return -page;
    case 3: return page;
    case 4: case 5: return static_cast<long long>(position) - current;
    case 6: return -static_cast<long long>(current);
    case 7: return 2147483647LL - current;
    default: none = true; return 0;
  }
}

int ClampToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Geometry.

CMapPoint CTarvas3View::CellAtPixel(int x, int y) const {
  const int X = x + m_rcView.left;
  const int Y = y + m_rcView.top;
  // Floor division keeps the diamonds whole left of and above the picture.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // Rows start every 16 pixels, cells are 64 wide and 32 high, and odd rows shift right by 32. The
  // pixel is first placed in a 32 × 16 block, h across and r down, with fx and fy inside it.
  const int r = floorDiv(Y, 16);
  const int fy = Y - 16 * r;
  const int h = floorDiv(X, 32);
  const int fx = X - 32 * h;
  const int col = floorDiv(h, 2);
  const bool hEven = (h & 1) == 0;
  const bool rOdd = (r & 1) != 0;
  int cx = col;
  int cy = r;
  // One diagonal cuts each block between two cells; the parities of h and r tell which way it runs
  // and which cells meet there. Map pixel (10, 20) has h 0, fx 10, r 1, fy 4: 10 is more than 8,
  // so it belongs to (0, 0), while (5, 20) belongs to (-1, 1), outside the map, which is why a
  // result needs an IsValid test.
  if (hEven && rOdd) {
    if (fx <= 2 * fy) cx = col - 1; else cy = r - 1;
  } else if (hEven) {
    if (fx <= 2 * (16 - fy)) { cx = col - 1; cy = r - 1; }
  } else if (rOdd) {
    if (fx < 2 * (16 - fy)) cy = r - 1;
  } else {
    if (fx >= 2 * fy) cy = r - 1;
  }
  return CMapPoint(static_cast<s16>(cx), static_cast<s16>(cy));
}

void CTarvas3View::VisibleCellRange(int& x0, int& y0, int& x1, int& y1) const {
  const LONG L = m_rcView.left;
  const LONG T = m_rcView.top;
  const LONG R = m_rcView.right;
  const LONG B = m_rcView.bottom;
  x0 = L / 64;
  // Cells of odd rows start half a cell further right, so column 0 still shows at left edge 70,
  // although 70 / 64 is 1. The right side gets a spare column up to 249.
  if (L > 63 && L % 64 < 32) --x0;
  x1 = R / 64;
  if (x1 < 249 && R % 64 < 32) ++x1;
  y0 = T / 16;
  // A tile is two row steps high: at top edge 40, row 1, which covers 16..47, is still seen.
  if (T >= 16) --y0;
  y1 = B / 16;
  if (y1 == 225) y1 = 224;
}

CMapPoint CTarvas3View::CentreCell() const {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  VisibleCellRange(x0, y0, x1, y1);
  return CMapPoint(static_cast<s16>((x0 + x1) / 2), static_cast<s16>((y0 + y1) / 2));
}

bool CTarvas3View::IsCellVisible(const CMapPoint& point) const {
  if (!point.IsValid()) return false;
  const CPixelRect t = point.ToPixelRect();
  const RECT tile{t.left, t.top, t.right, t.bottom};
  RECT both;
  // Compares the tile's rectangle, not the diamond, so a cell can count as visible when only an
  // empty corner of its tile is.
  return IntersectRect(&both, &tile, &m_rcView) != FALSE;
}

// ---------------------------------------------------------------------------------------
// Scrolling.

void CTarvas3View::ScrollTo(int x, int y, bool setBars) {
  SetViewOrigin(POINT{x, y});
  if (m_hWnd != nullptr) Invalidate(FALSE);
  RemoveAllDirty();
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) {
    frame->Invalidate(FALSE);
    frame->UpdateWindow();
  }
  if (setBars) {
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
  }
}

void CTarvas3View::CentreOn(const CMapPoint& cell, bool force) {
  const CPixelRect t = cell.ToPixelRect();
  const RECT tile{t.left, t.top, t.right, t.bottom};
  RECT both;
  if (!force && IntersectRect(&both, &tile, &m_rcView)) return;
  CPixelRect v{m_rcView.left, m_rcView.top, m_rcView.right, m_rcView.bottom};
  // The shift takes the view's middle to the tile's: a tile at 1000..1064 and a view at 0..640
  // give 1032 - 320 = 712. Near the border ClampRectToMap holds the view inside, and if that
  // leaves it in place nothing is repainted.
  const s32 dx = (tile.left + tile.right) / 2 - (v.left + v.right) / 2;
  const s32 dy = (tile.top + tile.bottom) / 2 - (v.top + v.bottom) / 2;
  v.left += dx, v.right += dx, v.top += dy, v.bottom += dy;
  ClampRectToMap(v);
  if (v.left == m_rcView.left && v.top == m_rcView.top) return;
  ScrollTo(v.left, v.top, true);
}

bool CTarvas3View::ScrollMapBy(int dx, int dy) {
  // An axis moves only with a usable bar: an enabled control, or the window's own scroll style
  // where there is no control.
  auto usable = [this](int bar) {
    CScrollBar* control = GetScrollBarCtrl(bar);
    if (control == nullptr) return (GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
    return control->IsWindowEnabled() != FALSE;
  };
  if (!usable(SB_HORZ)) dx = 0;
  if (!usable(SB_VERT)) dy = 0;
  SIZE limits;
  GetScrollLimits(&limits);
  // Sum and clamp run in 64 bits, because a jump to the end arrives as a displacement near the
  // largest int.
  const LONG x = ClampToInt(std::clamp<long long>(static_cast<long long>(m_rcView.left) + dx, 0, limits.cx));
  const LONG y = ClampToInt(std::clamp<long long>(static_cast<long long>(m_rcView.top) + dy, 0, limits.cy));
  if (x == m_rcView.left && y == m_rcView.top) return false;
  const bool xChanged = x != m_rcView.left;
  const bool yChanged = y != m_rcView.top;
  ScrollTo(x, y, false);
  if (xChanged) SetScrollPos(SB_HORZ, x);
  if (yChanged) SetScrollPos(SB_VERT, y);
  return true;
}

bool CTarvas3View::ScrollByCode(UINT code, int position) {
  // The low byte holds the horizontal request and the next the vertical one, so one call can move
  // both axes. 1 | (0xFF << 8) moves right by a line and leaves the vertical axis still.
  const UINT h = code & 0xFF;
  const UINT v = (code >> 8) & 0xFF;
  const bool strategic = ModeOf(this) == CTarvas3Doc::kDisplayStrategic;
  // On the strategic map a thumb being dragged (5) is ignored; the map moves when it is released,
  // by request 4.
  if (strategic && (h == 5 || v == 5)) return false;
  bool noneH = false;
  bool noneV = false;
  const long long dx = AxisDelta(h, position, m_rcView.left, m_sizeLine.cx, m_sizePage.cx, noneH);
  const long long dy = AxisDelta(v, position, m_rcView.top, m_sizeLine.cy, m_sizePage.cy, noneV);
  if (strategic) return ScrollMapBy(ClampToInt(dx), ClampToInt(dy));
  const BOOL scrolled = OnScrollBy(SIZE{ClampToInt(dx), ClampToInt(dy)}, TRUE);
  if (m_hWnd != nullptr) UpdateWindow();
  return scrolled != FALSE;
}

void CTarvas3View::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar != GetScrollBarCtrl(SB_HORZ)) return;
  ScrollByCode((nSBCode & 0xFF) | 0xFF00, static_cast<int>(nPos));
}

void CTarvas3View::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar != GetScrollBarCtrl(SB_VERT)) return;
  // 255 in the low byte keeps the horizontal axis still, as 0xFF00 does for the vertical one in
  // OnHScroll. One line down is 256 + 255 = 511.
  ScrollByCode((nSBCode & 0xFF) * 256 + 255, static_cast<int>(nPos));
}

int CTarvas3View::EdgeCursorAt(int x, int y) const {
  RECT client{};
  if (m_hWnd != nullptr) GetClientRect(&client);
  const int w = client.right;
  const int h = client.bottom;
  const int side = w < 240 ? w / 5 : 48;
  const int band = h < 160 ? h / 5 : 32;
  bool left = false, right = false, up = false, down = false;
  // Corners reach further in than the sides, so diagonals win there. In a 640 × 480 pane (50, 20)
  // means left and up, 6, while (50, 200) lies beyond the 48 pixel side and gives 0.
  if ((x < 96 || x > w - 96) && (y < 64 || y > h - 64)) {
    left = x < 96;
    right = !left;
    up = y < 64;
    down = !up;
  } else if (x < side) {
    left = true;
  } else if (x > w - side) {
    right = true;
  } else if (y < band) {
    up = true;
  } else if (y > h - band) {
    down = true;
  }
  // A direction with no map left is dropped before the choice, so a corner turns into the
  // remaining side: with the view at the top, that 6 becomes 2.
  if (m_rcView.left < 1) left = false;
  if (m_rcView.right >= m_sizeTotal.cx) right = false;
  if (m_rcView.top <= 0) up = false;
  if (m_rcView.bottom >= m_sizeTotal.cy) down = false;
  if (left && up) return 6;
  if (right && up) return 5;
  if (left && down) return 8;
  if (right && down) return 7;
  if (left) return 2;
  if (right) return 1;
  if (up) return 3;
  if (down) return 4;
  return 0;
}

HCURSOR CTarvas3View::UpdateEdgeCursor(UINT flags, int x, int y) {
  CTarvas3App* app = CTarvas3App::Instance();
  if (app == nullptr) return GetCursor();
  RECT client{};
  if (m_hWnd != nullptr) GetClientRect(&client);
  if (x < client.left || y < client.top || x >= client.right || y >= client.bottom) return app->SetGameCursor(0), GetCursor();
  const int slot = EdgeCursorAt(x, y);
  const HCURSOR wanted = app->GetCursorHandle(slot);
  if (wanted == GetCursor()) return wanted;
  if (slot >= 1 && slot <= 8 && !m_bEdgeScroll && (flags & MK_LBUTTON)) {
    SetCapture();
    m_bEdgeScroll = TRUE;
  }
  app->SetGameCursor(slot);
  return GetCursor();
}

void CTarvas3View::EdgeScrollStep() {
  ++m_nEdgeScrolls;
  const int mode = ModeOf(this);
  if (!m_bEdgeScroll || FrameBusy() || (mode != CTarvas3Doc::kDisplayStrategic && mode != CTarvas3Doc::kDisplayBattle))
    return;
  CTarvas3App* app = CTarvas3App::Instance();
  if (app == nullptr || !app->IsScrollCursor()) return;
  const int direction = app->GetScrollDirection();
  // Bits 1, 2, 4 and 8 stand for left, right, up and down. A direction of 5 gives request 0 on
  // both axes, one line left and one up; an axis without a bit gets 0xFF.
  const UINT h = (direction & 1) ? 0 : (direction & 2) ? 1 : 0xFF;
  const UINT v = (direction & 4) ? 0 : (direction & 8) ? 1 : 0xFF;
  ScrollByCode(h | (v << 8), 0);
}

// ---------------------------------------------------------------------------------------
// Window messages.

LRESULT CTarvas3View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    const void* record = reinterpret_cast<const void*>(lParam);
    auto centre = [&](const CMapPoint& p, bool force) {
      CentreOn(p, force);
      return LRESULT{0};
    };
    if (record != nullptr) {
      // The command id tells what lParam points at, so the sender must pair the two correctly.
      // Cities, units, cells, points and nations have one id that centres only when the cell is
      // out of view and another that forces it; the two ids for a general both force it.
      switch (id) {
        case 144: return centre(static_cast<const CCity*>(record)->Position(), false);
        case 243: return centre(static_cast<const CCity*>(record)->Position(), true);
        case 146: return centre(static_cast<const CUnit*>(record)->Position(), false);
        case 246: return centre(static_cast<const CUnit*>(record)->Position(), true);
        case 148: return centre(g_World.Map().PointOfCell(*static_cast<const CMapCell*>(record)), false);
        case 247: return centre(g_World.Map().PointOfCell(*static_cast<const CMapCell*>(record)), true);
        case 248: return centre(*static_cast<const CMapPoint*>(record), true);
        case 249: return centre(*static_cast<const CMapPoint*>(record), false);
        case 250: case 251: return centre(static_cast<const CGeneral*>(record)->Position(), true);
        case 252: case 253: {
          const CCity* capital = static_cast<const CNation*>(record)->Capital();
          if (capital != nullptr) CentreOn(capital->Position(), id == 252);
          return 0;
        }
        default: break;
      }
    }
  }
  return CGameView::WindowProc(message, wParam, lParam);
}

void CTarvas3View::OnSize(UINT nType, int cx, int cy) {
  CGameView::OnSize(nType, cx, cy);
  UpdateScrollSizes();
}

void CTarvas3View::OnViewMoved() {
  CGameView::OnViewMoved();
  // The small map follows the pane.
  if (CTarvas3Frame* frame = CTarvas3Frame::Main())
    if (CSmallMapWnd* map = frame->Slots().smallMap; map != nullptr && map->m_hWnd != nullptr) map->UpdateViewRect(this, m_rcView);
}

void CTarvas3View::OnLButtonDown(UINT nFlags, CPoint point) {
  const int mode = ModeOf(this);
  const bool mapMode = mode == CTarvas3Doc::kDisplayStrategic || mode == CTarvas3Doc::kDisplayBattle;
  CTarvas3App* app = CTarvas3App::Instance();
  if (!m_bEdgeScroll && !FrameBusy() && mapMode && app != nullptr && app->IsScrollCursor()) {
    SetCapture();
    m_bEdgeScroll = TRUE;
    return;
  }
  if (!FrameBusy() && mode == CTarvas3Doc::kDisplayStrategic) OnMapLButtonDown(nFlags, point.x, point.y);
  if (!FrameBusy() && mode == CTarvas3Doc::kDisplayBattle) OnWarLButtonDown(nFlags, point.x, point.y);
  Default();
}

void CTarvas3View::OnLButtonUp(UINT, CPoint) {
  const int mode = ModeOf(this);
  if (m_bEdgeScroll && !FrameBusy() && (mode == CTarvas3Doc::kDisplayStrategic || mode == CTarvas3Doc::kDisplayBattle)) {
    ReleaseCapture();
    m_bEdgeScroll = FALSE;
  }
  Default();
}

void CTarvas3View::OnMouseMove(UINT nFlags, CPoint point) {
  const int mode = ModeOf(this);
  if (!FrameBusy() && (mode == CTarvas3Doc::kDisplayStrategic || mode == CTarvas3Doc::kDisplayBattle)) {
    // The cursor is brought up to date first, because IsScrollCursor then tells whether the
    // pointer is on an edge and the hover must be skipped.
    UpdateEdgeCursor(nFlags, point.x, point.y);
    CTarvas3App* app = CTarvas3App::Instance();
    const bool edge = app != nullptr && app->IsScrollCursor();
    if (!edge && mode == CTarvas3Doc::kDisplayStrategic) OnMapMouseMove(nFlags, point.x, point.y);
    if (!edge && mode == CTarvas3Doc::kDisplayBattle) OnWarMouseMove(nFlags, point.x, point.y);
  }
  Default();
}

void CTarvas3View::OnRButtonDown(UINT nFlags, CPoint point) {
  if (m_bEdgeScroll) return;
  if (!FrameBusy() && ModeOf(this) == CTarvas3Doc::kDisplayStrategic) OnMapRButtonDown(nFlags, point.x, point.y);
}

void CTarvas3View::OnRButtonDblClk(UINT nFlags, CPoint point) {
  if (!FrameBusy() && ModeOf(this) == CTarvas3Doc::kDisplayBattle) OnWarRButtonDblClk(nFlags, point.x, point.y);
}

void CTarvas3View::OnKillFocus(CWnd*) {
  Default();
  if (ModeOf(this) == CTarvas3Doc::kDisplayStrategic) OnMapKillFocus();
  CTarvas3Frame::CloseTooltip();
  // Forgetting the hovered cell makes the next move show its information again, even over the same
  // cell.
  m_nHoverX = m_nHoverY = -1;
}

// ---------------------------------------------------------------------------------------
// Map actions.

void* CTarvas3View::FindObjectAt(int kind, int x, int y) const {
  DWORD wanted = 0;
  switch (kind) {
    case 5: wanted = 32; break;
    case 12: wanted = 64; break;
    case 13: wanted = 0x1000 | 0x2000; break;
    case 24: wanted = 0x400000; break;
    default: return nullptr;
  }
  const CVisualObjectList* list = m_pList;
  if (list == nullptr) return nullptr;
  const int X = x + m_rcView.left;
  const int Y = y + m_rcView.top;
  // Walks the list from its tail; the first hit with a wanted flag gives its record, which the
  // caller casts by the kind asked for. Other objects hide what lies behind them unless they carry
  // a mark bit, so a unit met before a city makes the search for the city fail.
  for (POSITION pos = list->GetTailPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(list->GetPrev(pos));
    if (object->GetZ() < 0 || !object->HitTest(X, Y)) continue;
    INT_PTR sub = 0;
    object->GetTag(&sub);
    if (object->GetFlags() & wanted) return reinterpret_cast<void*>(sub);
    if (HitsWithoutMarkBits(object->GetFlags())) return nullptr;
  }
  return nullptr;
}

int CTarvas3View::CollectUnitsAt(CUnitList& units, int x, int y) const {
  const CVisualObjectList* list = m_pList;
  if (list == nullptr) return 0;
  const int X = x + m_rcView.left;
  const int Y = y + m_rcView.top;
  int added = 0;
  CMapPoint at;
  for (POSITION pos = list->GetTailPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(list->GetPrev(pos));
    if (object->GetZ() < 0 || !object->HitTest(X, Y)) continue;
    INT_PTR sub = 0;
    const int tag = object->GetTag(&sub);
    if (tag < 14 || tag > 21) {
      // Before the first unit an ordinary object ends the walk, since the units behind it are
      // covered; once one is found, such objects are just passed over.
      if (HitsWithoutMarkBits(object->GetFlags()) && added == 0) break;
      continue;
    }
    auto* unit = reinterpret_cast<CUnit*>(sub);
    // The first unit fixes the cell, and only units of that cell follow. One unit can have several
    // objects with the same record, so Find keeps it from being listed twice.
    if (added == 0) {
      at = unit->Position();
    } else if (unit->Position() != at || units.Find(unit) >= 0) {
      continue;
    }
    units.AddTail(unit);
    ++added;
  }
  return added;
}

// Tries effect, city, facility, product and units in this order and stops at the first, so at most
// one of effect, city and units is filled. The point is set in each case, at worst to the bare
// cell under the pixel, which may be outside the map.
void CTarvas3View::FindClickTarget(CMapPoint& point, CMapEffect*& effect, CCity*& city, CUnitList& units, int x,
                                   int y) const {
  effect = static_cast<CMapEffect*>(FindObjectAt(24, x, y));
  city = nullptr;
  if (effect != nullptr) {
    point = effect->Position();
    return;
  }
  city = static_cast<CCity*>(FindObjectAt(13, x, y));
  if (city != nullptr) {
    point = city->Position();
    return;
  }
  if (auto* cell = static_cast<const CMapCell*>(FindObjectAt(12, x, y))) {
    point = g_World.Map().PointOfCell(*cell);
    return;
  }
  if (auto* cell = static_cast<const CMapCell*>(FindObjectAt(5, x, y))) {
    point = g_World.Map().PointOfCell(*cell);
    return;
  }
  if (CollectUnitsAt(units, x, y) == 0)
    point = CellAtPixel(x, y);
  else
    point = units.GetAt(0)->Position();
}

void CTarvas3View::OnMapLButtonDown(UINT, int x, int y) {
  // An open bookmark prompt takes the click whole. A valid cell is stored in one of five slots,
  // higher numbers going to the last, and closes the prompt; an invalid one leaves it open.
  if (const int prompt = g_MapWindowServices.m_bookmarkPrompt(); prompt >= 0) {
    const CMapPoint cell = CellAtPixel(x, y);
    if (cell.IsValid()) {
      u16* bookmark = g_World.Bookmark(std::min<u32>(static_cast<u32>(prompt), 4));
      bookmark[0] = static_cast<u16>(cell.x);
      bookmark[1] = static_cast<u16>(cell.y);
      g_MapWindowServices.m_closePromptWindow();
      CTarvas3Frame::ShowInfoWindows();
    }
    return;
  }
  if (g_MapWindowServices.m_newCityPromptOpen()) {
    const CMapPoint cell = CellAtPixel(x, y);
    if (cell.IsValid() && g_World.NewRulerStore() != nullptr) g_World.NewRulerStore()->CheckCapitalSite(cell, true);
    return;
  }
  CMapPoint point;
  CMapEffect* effect = nullptr;
  CCity* city = nullptr;
  CUnitList units;
  FindClickTarget(point, effect, city, units, x, y);
  // Comes before the phase test, because OnSeaCreatureClick answers only outside the player's
  // command phase.
  if (effect != nullptr) {
    OnSeaCreatureClick(effect);
    return;
  }
  if (!PlayerActsInCommandPhase()) return;
  // The unit controller gets the click first; only if it declines does a city open its window or a
  // unit become selected. Several units go to the list, and a null answer from it selects none.
  if (g_World.UnitController().OnLeftClick(city, units, point)) return;
  if (city != nullptr) {
    g_MapWindowServices.m_openCityWindow(city);
    return;
  }
  CUnit* unit = nullptr;
  if (units.GetCount() == 1)
    unit = units.GetAt(0);
  else if (units.GetCount() > 1)
    unit = ChooseUnitFromList(units, true);
  if (unit != nullptr) g_World.UnitController().Select(unit, false);
}

void CTarvas3View::OnMapRButtonDown(UINT, int x, int y) {
  if (g_MapWindowServices.m_bookmarkPrompt() >= 0) {
    g_MapWindowServices.m_closePromptWindow();
    CTarvas3Frame::ShowInfoWindows();
    return;
  }
  if (!PlayerActsInCommandPhase() || g_World.UnitController().OnRightClick()) return;
  if (auto* cell = static_cast<const CMapCell*>(FindObjectAt(12, x, y))) {
    g_MapWindowServices.m_openFacilityWindow(g_World.Map().PointOfCell(*cell));
    return;
  }
  if (auto* cell = static_cast<const CMapCell*>(FindObjectAt(5, x, y)))
    g_MapWindowServices.m_openProductWindow(cell->ProductValue());
}

void CTarvas3View::OnMapMouseMove(UINT, int x, int y) {
  CMapPoint point;
  CMapEffect* effect = nullptr;
  CCity* city = nullptr;
  CUnitList units;
  FindClickTarget(point, effect, city, units, x, y);
  CGeneral* named = nullptr;
  // Starts at -1 so that the named leader is not counted: three leaders on the cell give 2 others.
  int others = -1;
  CUnit* caravan = nullptr;
  if (!units.IsEmpty()) {
    const CNation* acting = ActingNationOrNull();
    const bool someoneActs = g_World.Phase() == 3 && acting != nullptr;
    for (CUnit* unit : units) {
      CGeneral* leader = unit->Leader();
      if (leader != nullptr) ++others;
      u8 kind = 0;
      if (caravan == nullptr && leader == nullptr && unit->Kind(kind) == kUnitKindCaravan) caravan = unit;
      if (named == nullptr && leader != nullptr) {
        const CNation* nation = leader->Nation();
        // In phase 3 a leader of the acting nation is named first, otherwise one of a player's
        // nation; failing that, the last unit's leader, who may be missing.
        if (someoneActs ? nation == acting : nation != nullptr && nation->IsPlayer()) named = leader;
      }
    }
    if (named == nullptr) named = units.GetAt(units.GetCount() - 1)->Leader();
  }
  if (point.IsValid()) {
    // The cell information changes only with the cell, but the tooltip is set on moves within it
    // as well, because the object under the pointer can differ there.
    if (point.x != m_nHoverX || point.y != m_nHoverY) {
      g_MapWindowServices.m_showCellInfo(point);
      m_nHoverX = point.x;
      m_nHoverY = point.y;
    }
    char text[256];
    if (effect != nullptr) {
      g_MapWindowServices.m_showTooltip(effect->Name());
    } else if (city != nullptr) {
      char full[CCity::kFullNameSize + 8] = {};
      city->FormatFullName(full);
      g_MapWindowServices.m_showTooltip(full);
    } else if (named != nullptr) {
      named->FormatNameWithNation(text, sizeof text);
      if (others > 0) {
        const std::size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, " 외%d명", others);
      }
      g_MapWindowServices.m_showTooltip(text);
    } else if (caravan != nullptr) {
      const CCity* home = caravan->HomeCity();
      std::snprintf(text, sizeof text, " 대상(소속 %s)", home != nullptr ? home->Name() : "");
      g_MapWindowServices.m_showTooltip(text);
    } else {
      CTarvas3Frame::CloseTooltip();
    }
  } else {
    CTarvas3Frame::CloseTooltip();
    m_nHoverX = m_nHoverY = -1;
  }
  if (g_MapWindowServices.m_newCityPromptOpen() && point.IsValid()) {
    if (g_World.NewRulerStore() != nullptr) g_World.NewRulerStore()->TrackSite(this, point);
  } else {
    g_World.UnitController().OnMouseMove(this, city, units, point);
  }
}

void CTarvas3View::OnMapKillFocus() {
  if (g_World.Map().IsDisplayBit2Set()) g_World.UnitController().ClearHoverMark(this);
}

bool CTarvas3View::OnSeaCreatureClick(CMapEffect* effect) {
  // Clicks count only outside the player's command phase and phases 5..8, with exactly one player
  // nation, whose king must be in a city: that city's stock is what changes.
  if (effect == nullptr || PlayerActsInCommandPhase()) return false;
  const s32 phase = g_World.Phase();
  if (phase >= 5 && phase <= 8) return false;
  if (g_World.PlayerNationCount() != 1) return false;
  CNation* player = nullptr;
  for (u32 i = 0; i < kNationCount && player == nullptr; ++i)
    if (g_World.Nation(i)->IsPlayer()) player = g_World.Nation(i);
  const CGeneral* king = player != nullptr ? player->King() : nullptr;
  CCity* city = king != nullptr ? king->City() : nullptr;
  if (city == nullptr) return false;  // a king without a city: nothing to give or take
  const u32 kind = effect->Kind();
  u32 amount = 0;
  const char* format = nullptr;
  int sound = 0;
  if (kind == 2 || kind == 5) {
    // FSH is 0 by default and set by the gains below; while it is 0 this branch takes nothing.
    if (CTarvas3App::GetSettingInt("FSH", 0) == 0) return false;
    u16& stock = kind == 2 ? city->FoodRef() : city->GoldField();
    // Takes a fiftieth and a random part of up to as much again: 20000 gives 400 plus Random(400).
    // A sum below 200 is replaced by the whole stock, and the subtraction stops at 0, so the
    // 16-bit value cannot wrap.
    amount = stock / 50u + Random(static_cast<u16>(stock / 50u));
    if (amount < 200) amount = stock;
    stock = static_cast<u16>(stock > amount ? stock - amount : 0);
    format = kind == 2 ? "식량 %d 잃었습니다" : "금을 %d 잃었습니다";
    sound = 1;
  } else if (kind == 3 || kind == 4) {
    u16& stock = kind == 3 ? city->GoldField() : city->FoodRef();
    // An eightieth, but at least 60, plus a random part of up to the same size: 8000 gives 100
    // plus Random(100).
    u32 base = std::max<u32>(stock / 80u, 60);
    amount = base + Random(static_cast<u16>(std::min<u32>(base, 65535)));
    // Gains stop at 50000, which fits the 16-bit stock: at 49950 no more than 50 is added, and
    // from 50000 on the amount is 0, which ends the click without a message.
    const u32 room = stock < 50000 ? 50000u - stock : 0;
    amount = std::min(amount, room);
    stock = static_cast<u16>(stock + amount);
    CTarvas3App::WriteSettingInt("FSH", 1);
    format = kind == 3 ? "금을 %d 얻었습니다." : "식량을 %d 얻었습니다.";
    sound = 0;
  } else {
    return false;
  }
  if (amount == 0) return false;
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<int>(amount));
  ShowGameMessage(text, 8, sound);
  return true;
}
