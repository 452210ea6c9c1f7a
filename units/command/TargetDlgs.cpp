/*
 * Provides the modeless bars shown while the player picks a target on the map: a bookmark
 * position, a new city's site, or the course of a road or wall. The course lives in the map's
 * highlight list, not in the bar; AddPoint extends it click by click, OnBack takes the last
 * stretch off, and OnOK writes it into the road or wall. HandOver then passes the result to the
 * unit window and closes the bar. Closing may destroy the bar, so code after ClosePromptWindow
 * must not touch its members.
 */
#include "units/command/TargetDlgs.h"

#include "app/boxes/GameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "res/Resource.h"
#include "turn/newruler/NewRulerStore.h"
#include "units/Unit.h"
#include "units/command/UnitController.h"
#include "units/command/UnitWindow.h"
#include "world/map/Area.h"
#include "world/map/MapCell.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/map/Wall.h"
#include "world/map/WorldMap.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr char kPlacementKey[] = "TG";
constexpr int kPromptLine = 1601;
constexpr int kBack = 3;
constexpr u32 kHintAdd = 1;
constexpr u32 kHintRemoveFlags = 5;
constexpr u32 kClassCellList = 23;

// The cell may carry a road: on the map, and not ocean, coastal sea, mountains or lake.
bool IsRoadLandAt(const CMapPoint& p) {
  // The bounds test must come first, because the cell lookup below needs a point on the map.
  if (!IsMapPointInMap(p)) return false;
  const u32 land = g_World.Map().Cell(p).LandTypeValue();
  return !IsSeaLandType(land) && !IsMountainLandType(land) && !IsLakeLandType(land);
}

// The nation owns a placed sea-route node in each of the two areas (sameLandmass: on each of
// their landmasses).
bool HasSeaRoutes(const CNation* nation, const CArea* a, const CArea* b, bool byLandmass) {
  CWorldMap& map = g_World.Map();
  bool foundA = false, foundB = false;
  for (u32 i = 0; i < kSeaRouteNodeCount && !(foundA && foundB); ++i) {
    const CSeaRouteNode* node = g_World.SeaRouteNode(i);
    if (!node->IsPlaced() || !IsMapPointInMap(node->Position())) continue;
    // Without a nation no node counts, so the answer is false.
    if (nation == nullptr || map.TerritoryNationAt(node->Position()) != nation) continue;
    const CArea* area = map.AreaAt(node->Position());
    if (byLandmass) {
      // One node can satisfy both sides when a and b lie on the same landmass; the two flags are
      // independent.
      foundA = foundA || (area != nullptr && area->SameLandmass(a));
      foundB = foundB || (area != nullptr && area->SameLandmass(b));
    } else {
      foundA = foundA || area == a;
      foundB = foundB || area == b;
    }
  }
  return foundA && foundB;
}

}  // namespace

// ---- the target bar ----

IMPLEMENT_DYNAMIC(CTargetDlg, CTarvas3Dlg)

bool CTargetDlg::s_bFailCreate = false;

CTargetDlg::CTargetDlg(UINT nIDTemplate, CWnd* pParent) : CTarvas3Dlg(kPlacementKey, nIDTemplate, pParent) {}

BOOL CTargetDlg::CreateBar(CWnd* pParent) {
  // While the flag is set, creation reports failure without making a window, as a failed Create
  // would.
  if (s_bFailCreate) return FALSE;
  return Create(GetTemplateID(), pParent);
}

BOOL CTargetDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  RestorePlacement(FALSE);
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  return FALSE;
}

void CTargetDlg::SetPrompt(const char* text, bool repaint) {
  // The text is kept even before the window exists; only the control update needs a handle.
  m_strPrompt = text != nullptr ? text : "";
  if (m_hWnd == nullptr) return;
  SetDlgItemText(kPromptLine, m_strPrompt.c_str());
  if (repaint) UpdateWindow();
}

// Empty on purpose of the modeless bar: the base handler would call EndDialog when Enter is
// pressed. The route bars override it to decide the course.
void CTargetDlg::OnOK() {}

void CTargetDlg::OnCancel() { g_World.UnitController().ClearMarks(); }

// ---- the bookmark and new-city bars ----

IMPLEMENT_DYNAMIC(CFavoriteDlg, CTargetDlg)

CFavoriteDlg::CFavoriteDlg(int bookmark, CWnd* pParent)
    : CTargetDlg(IDD_MAP_POSITION, pParent), m_nBookmark(bookmark < 0 ? 0 : bookmark > 3 ? 3 : bookmark) {}

void CFavoriteDlg::OnCancel() {
  ClosePromptWindow();
  CTarvas3Frame::ShowInfoWindows();
}

IMPLEMENT_DYNAMIC(CNewCityDlg, CTargetDlg)

CNewCityDlg::CNewCityDlg(CWnd* pParent) : CTargetDlg(IDD_MAP_POSITION, pParent) {}

BOOL CNewCityDlg::OnInitDialog() {
  const BOOL result = CTargetDlg::OnInitDialog();
  SetWindowText("신도시 건설지를 설정");
  return result;
}

void CNewCityDlg::OnCancel() {
  ClosePromptWindow();
  CTarvas3Frame::ShowInfoWindows();
  // Undoes what the new ruler's setup has reserved and drawn before the phase is set back. Only
  // globals are used here, as the bar is already closed.
  if (CNewRulerStore* store = g_World.NewRulerStore()) {
    store->ReleaseSeats();
    store->ClearSelection();
    store->EraseMarker();
  }
  g_World.SetPhase(-1);
  g_World.SetPhase(0);
}

// ---- the road and wall bars ----

IMPLEMENT_DYNAMIC(CTargetRouteDlg, CTargetDlg)
IMPLEMENT_DYNAMIC(CTargetRoadDlg, CTargetRouteDlg)
IMPLEMENT_DYNAMIC(CTargetWallDlg, CTargetRouteDlg)

BEGIN_MESSAGE_MAP(CTargetRouteDlg, CTargetDlg)
  ON_BN_CLICKED(kBack, OnBack)
END_MESSAGE_MAP()

CTargetRouteDlg::CTargetRouteDlg(bool road, CWnd* pParent) : CTargetDlg(IDD_TARGET_ROUTE, pParent), m_bRoad(road) {}

BOOL CTargetRouteDlg::OnInitDialog() {
  const BOOL result = CTargetDlg::OnInitDialog();
  SetStage(m_nStage, false);
  return result;
}

// The caller's text is ignored: a route bar's prompt follows from its stage and kind alone.
void CTargetRouteDlg::SetPrompt(const char*, bool repaint) { SetStage(m_nStage, repaint); }

// Derives the buttons and the prompt from the given stage but does not store it, so callers change
// m_nStage first. After one clicked cell a wall can already be decided, a road cannot.
void CTargetRouteDlg::SetStage(int stage, bool repaint) {
  const bool started = stage != 0;
  // A road piece joins two cells: "결정" waits for the second.
  const bool canDecide = started && (!m_bRoad || g_World.Map().Highlights().GetCount() >= 2);
  const char* text = m_bRoad ? (started ? "가도를 어디까지 연장합니까?" : "가도의 시작을 정해주세요.")
                             : (started ? "방벽을 어디까지 연장합니까?" : "방벽의 시작을 정해주세요.");
  m_strPrompt = text;
  if (m_hWnd == nullptr) return;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(canDecide);
  if (CWnd* back = GetDlgItem(kBack)) back->EnableWindow(started);
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  // The base version is named explicitly; this class's own SetPrompt calls SetStage and would
  // recurse without end.
  CTargetDlg::SetPrompt(text, repaint);
}

CNation* CTargetRouteDlg::LayingNation() {
  CUnit* unit = g_World.UnitController().SelectedUnit();
  return unit != nullptr ? unit->Nation() : nullptr;
}

// m_nStage counts the accepted clicks, and m_wayPoints[n] holds the course's length before click
// n. Starting from an empty course, the first click stores 0 and adds one cell; a second whose
// route has 4 cells stores 1 and adds 3, making 4. False means the click changed nothing.
bool CTargetRouteDlg::AddPoint(const CMapPoint& cell) {
  CWorldMap& map = g_World.Map();
  if (m_bRoad ? !IsRoadLandAt(cell) : !map.CanBuildWallOn(cell)) {
    GameMessage("%s", MessageText(1012));
    return false;
  }
  CMapPointList& course = map.Highlights();
  CMapPointList added;
  if (m_nStage == 0) {
    m_wayPoints[0] = course.GetCount();
    course.AddCopy(cell);
    m_nStage = 1;
    SetStage(1, true);
    added.AddCopy(cell);
    CTarvas3App::UpdatePanes(kHintAdd, kClassCellList, &added, CUnitController::kMarkRoutePlan);
    return true;
  }
  const CMapPoint last = course.GetAt(course.GetCount() - 1);
  // A second click on the course's end is ignored without a message.
  if (cell == last) return false;
  const CArea* a = map.AreaAt(last);
  const CArea* b = map.AreaAt(cell);
  CNation* nation = LayingNation();
  // Another landmass needs sea-route nodes of the nation on both landmasses. The next test is
  // stricter: areas that do not adjoin need a node in each of the two areas themselves.
  if (a != nullptr && !a->SameLandmass(b) && !HasSeaRoutes(nation, a, b, true)) {
    GameMessage("%s", MessageText(1050));
    return false;
  }
  if (a != nullptr && !a->IsAdjacent(b) && !HasSeaRoutes(nation, a, b, false)) {
    GameMessage("%s", MessageText(1049));
    return false;
  }
  CMapPointList route;
  const int found = m_bRoad ? map.PlanRoadRoute(last, cell, route, nation, false) : map.PlanWallRoute(last, cell, route);
  // The route counts its starting cell, so fewer than 2 cells means no extension.
  if (found < 2 || route.GetCount() < 2) {
    GameMessage("%s", m_bRoad ? "가도를 연장할수 없습니다" : " 이상\n연장할 수 없습니다.");
    return false;
  }
  m_wayPoints[m_nStage] = course.GetCount();
  // Starts at 1 because cell 0 is the course's present end; adding it would double that cell.
  for (int i = 1; i < route.GetCount(); ++i) {
    course.AddCopy(route.GetAt(i));
    added.AddCopy(route.GetAt(i));
  }
  CTarvas3App::UpdatePanes(kHintAdd, kClassCellList, &added, CUnitController::kMarkRoutePlan);
  ++m_nStage;
  // The last allowed click decides the course at once, as if the OK button had been pressed.
  if (m_nStage >= kMaxStage) {
    OnOK();  // the bar may be gone now
    return true;
  }
  SetStage(m_nStage, true);
  return true;
}

void CTargetRouteDlg::OnBack() {
  if (m_nStage <= 0) return;
  // The stage drops first, so it then indexes the way point of the click being undone. With way
  // points 0 and 1 and a course of 4 cells, going back from stage 2 keeps 1 cell and removes 3.
  --m_nStage;
  CWorldMap& map = g_World.Map();
  CMapPointList& course = map.Highlights();
  const int from = m_wayPoints[m_nStage] < 0 ? 0 : m_wayPoints[m_nStage];
  CMapPointList kept, removed;
  for (int i = 0; i < course.GetCount(); ++i) (i < from ? kept : removed).AddCopy(course.GetAt(i));
  if (m_bRoad) {
    for (int i = from; i < course.GetCount(); ++i) {
      const CMapPoint& p = course.GetAt(i);
      bool earlier = false;
      // A course may cross itself. A removed cell that also occurs earlier is skipped here, so a
      // cell the kept part still uses keeps its planned directions.
      for (int j = 0; j < i && !earlier; ++j) earlier = course.GetAt(j) == p;
      CMapCell& c = map.Cell(p);
      if (!earlier && !c.IsBay()) c.PlannedRoadDirectionsAssign(0);
    }
  }
  // Replaced only after the loop, which still reads the removed cells from the course.
  course = kept;
  SetStage(m_nStage, true);
  CTarvas3App::UpdatePanes(kHintRemoveFlags, kClassCellList, &removed, CUnitController::kMarkRoutePlan);
}

void CTargetRouteDlg::HandOver(CRoad* road, CWall* wall) {
  CUnitController& controller = g_World.UnitController();
  // Picking and the route plan end before the unit window gets the target. At most one of road and
  // wall is set; the other stays null and is skipped.
  controller.EndTargetPicking();
  controller.ClearRoutePlan();
  CUnitWindow* window = g_UnitControllerServices.m_unitWindow();
  if (window != nullptr) {
    if (road != nullptr) window->SetTargetRoad(road);
    if (wall != nullptr) window->SetTargetWall(wall);
  }
  ClosePromptWindow();  // this bar is gone from here on
  // The unit window was hidden while the course was laid: it shows again, refreshed, as after
  // any target picked on the map.
  if (window != nullptr) g_UnitControllerServices.m_openUnitWindow();
}

void CTargetRoadDlg::OnOK() {
  const CMapPointList& course = g_World.Map().Highlights();
  if (m_pRoad == nullptr || m_nStage == 0) return;
  if (course.GetCount() < 2) {
    GameMessage("%s", "가도는 두 칸 이상\n이어야 합니다.");
    return;
  }
  // Clears what an earlier refused attempt may have left, so the path is set on an empty road.
  if (m_pRoad->InUse()) m_pRoad->Clear();
  if (m_pRoad->SetPath(course) == 0) {
    GameMessage("%s", "지정된 구간에\n이미 가도가\n존재합니다.");
    return;
  }
  CNation* nation = LayingNation();
  m_pRoad->SetOwner(nation != nullptr ? nation->Index() : kRoadOwnerFree);
  // The search returns this very road when no other has the same course. Any other result refuses
  // the course, and the road is emptied again while the bar stays open for another try.
  if (FindDuplicateRoad(m_pRoad) != m_pRoad) {
    GameMessage("%s", "지정된 구간은\n가도의 건설 예정지 입니다.\n그곳에는 더 이상\n연장할 수 없습니다.");
    m_pRoad->Clear();
    return;
  }
  HandOver(m_pRoad, nullptr);
}

void CTargetWallDlg::OnOK() {
  const CMapPointList& course = g_World.Map().Highlights();
  // One cell is enough for a wall, where a road needs two; an empty course is ignored without a
  // message.
  if (m_pWall == nullptr || m_nStage == 0 || course.IsEmpty()) return;
  if (m_pWall->InUse()) m_pWall->Clear();
  CNation* nation = LayingNation();
  if (m_pWall->SetPath(nation, course) == 0) {
    GameMessage("%s", "지정된 구간에\n이미 방벽이 존재합니다.");
    return;
  }
  // Without a selected unit there is no nation, and the wall is marked as free of an owner.
  m_pWall->SetOwner(nation != nullptr ? nation->Index() : kWallOwnerFree);
  // The same rule as for roads: a planned wall on this course wins, and this one is cleared.
  if (FindDuplicateWall(m_pWall) != m_pWall) {
    GameMessage("%s", "지정된 구간은\n방벽이 건설되기로\n예정된 곳입니다.");
    m_pWall->Clear();
    return;
  }
  HandOver(nullptr, m_pWall);
}
