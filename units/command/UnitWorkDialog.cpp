// The work unit's dialog: facilities, city extension, roads and walls from its cell, the road
// and wall of an order released when nobody else works on them, 계속 and the job word.
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/FacilityChoiceDlg.h"
#include "platform/controls/TabCtrl.h"
#include "units/command/TargetDlgs.h"
#include "units/command/UnitController.h"
#include "units/command/UnitDialogs.h"
#include "units/work/WorkUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/city/City.h"
#include "world/map/MapCell.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"
#include "world/map/WorldMap.h"

namespace {

// Gives a work unit its work in two ways. The command page starts a job at once through
// OnPageCommand. A standing order is built in the dialog's own fields instead: ChooseAction sets a
// pending action, ChooseTarget finds its target, a SetTarget method stores it, and OnOK compares
// the result with the unit's present order before the base class takes over. New roads and walls
// are laid in world records held in m_pNewRoad and m_pNewWall, so a record that does not become
// the target has to be cleared before Refresh forgets the pointers.
CUnitController& Controller() { return g_World.UnitController(); }

CWorkUnit* WorkUnit() {
  CUnit* unit = CUnitDlg::Unit();
  // Looked up anew by each method rather than stored, so a changed selection yields null instead
  // of a unit of the wrong kind.
  return UnitKindOf(unit) == kUnitKindWork ? static_cast<CWorkUnit*>(unit) : nullptr;
}

void EnableIn(CWnd* page, int id, bool on) {
  // Callers may pass a page that is null or has no window yet; nothing happens then.
  if (page != nullptr && page->m_hWnd != nullptr)
    if (CWnd* item = page->GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

bool StandsOnWall(const CWorkUnit* work) {
  const CMapPoint& p = work->Position();
  // The position is tested first, so the map is not asked about an invalid cell.
  return p.IsValid() && g_World.Map().FacilityKindAt(p) == kFacilityWall;
}

}  // namespace

IMPLEMENT_DYNAMIC(CUserWorkDlg, CUserUnitDlg)

CUserWorkDlg::CUserWorkDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 198, pParent) {}

void CUserWorkDlg::Refresh(bool update) {
  CWorkUnit* work = WorkUnit();
  if (work == nullptr) return CUserUnitDlg::Refresh(update);
  // Only the pointers are dropped here; the records are not cleared. Whoever no longer wants a
  // record must clear it earlier, as CancelOrder and the ReleaseFormer methods do.
  m_pNewRoad = nullptr;
  m_pNewWall = nullptr;
  char state[128] = {};
  if (work->Action() != kUnitActionNone) work->WorkStatusText(state, sizeof state);
  SetText(1601, work->Action() != kUnitActionNone ? UnitActionName(work->Action()) : "");
  SetText(1602, state);
  const bool standing = work->HasStandingOrder();
  m_bOrderFacilityFlag = standing && work->HasLeaderStyleFlag();
  m_bContinue = standing && work->HasContinueFlag();
  // The cast gives null while another page is open, so the check box is set only when it exists.
  if (auto* page = dynamic_cast<CWorkEntrustPage*>(m_pPage))
    if (page->m_hWnd != nullptr) page->CheckDlgButton(225, m_bContinue ? 1 : 0);
  CUserUnitDlg::Refresh(update);
}

bool CUserWorkDlg::CreateCommandPage(CTabCtrl*) {
  auto* page = new CWorkCmdPage(this);
  m_pPage = page;
  if (!page->CreatePage(this)) {
    // m_pPage already points at the page, so it must be reset together with the delete or it would
    // dangle.
    delete page;
    m_pPage = nullptr;
    return false;
  }
  return true;
}

bool CUserWorkDlg::CreateEntrustPage(CTabCtrl*) {
  auto* page = new CWorkEntrustPage(this);
  m_pPage = page;
  if (!page->CreatePage(this)) {
    delete page;
    m_pPage = nullptr;
    return false;
  }
  return true;
}

void CUserWorkDlg::EnablePage(CUnitCmdPage* page) {
  CWorkUnit* work = WorkUnit();
  const bool able = work != nullptr && !work->HasActed() && !work->IsInHomeCity();
  bool facility = false, extend = false, road = false, wall = false;
  const bool onWall = work != nullptr && StandsOnWall(work);
  if (able) {
    const CMapPoint& p = work->Position();
    // The button opens a choice of facilities, so one workable action among 4 to 15 is enough. The
    // road loop below does the same for the sixteen shapes, 18 to 33.
    for (u32 a = 4; a <= 15 && !facility; ++a) facility = work->CanWorkAt(p, a, true);
    const CMapPoint site = work->AdjacentCitySite();
    extend = site.IsValid() && work->CanWorkAt(site, 3, true);
    for (u32 a = 18; a <= 33 && !road; ++a) road = work->CanWorkAt(p, a, true);
    // Standing on a wall is enough, since the same button then offers to tear it down.
    wall = onWall || work->CanWorkAt(p, CWorkUnit::kActionBuildWall, true);
  }
  if (page != nullptr && page->m_hWnd != nullptr) page->SetDlgItemText(1136, onWall ? "방벽철거" : "방벽건설");
  EnableIn(page, 1135, facility);
  EnableIn(page, 1137, extend);
  EnableIn(page, 1134, road);
  EnableIn(page, 1136, able && wall);
  if (page != nullptr && page->m_hWnd != nullptr)
    if (CWnd* first = page->GetDlgItem(1135)) first->SetFocus();
}

void CUserWorkDlg::OnPageCommand(int id) {
  CWorkUnit* work = WorkUnit();
  if (work == nullptr) return;
  const CMapPoint p = work->Position();
  int result = -1;
  bool checked = false;
  bool wallOnly = false;
  switch (id) {
    case 1135: {
      CFacilityChoiceDlg choice(work->Leader(), 0, this);
      const int answer = static_cast<int>(choice.DoModal());
      checked = choice.IsChecked();
      // Returning before Hide leaves the dialog as it was; after Hide, a failed start has to bring
      // it back with Show.
      if (answer >= CFacilityChoiceDlg::kCancelled) return;
      Hide();
      // Choice 1 is action 4 and choice 12 is action 15, the range EnablePage probes. Anything
      // else counts as a job that did not start.
      result = answer >= 1 && answer <= 12 ? work->StartFacilityJob(p, static_cast<u32>(answer + 3), true) : -1;
      break;
    }
    case 1137:
      Hide();
      result = work->StartExtendCity(work->AdjacentCitySite(), true);
      break;
    case 1134: {
      const int answer = g_UnitDialogServices.m_roadShape(work);
      // Shapes 0 to 15 become actions 18 to 33; an answer outside that range is a cancelled
      // choice.
      if (answer >= 16 || answer < 0) return;
      Hide();
      result = work->StartRoadJob(p, static_cast<u32>(answer + 18), true, true);
      break;
    }
    case 1136:
      Hide();
      result = work->StartWallJob(p, true, true);
      wallOnly = true;
      break;
    default: return;
  }
  if (result == -1) {
    Show();
    return;
  }
  // The job has started, so the standing order's course and records laid for a new order are no
  // longer needed. A wall job leaves the roads alone.
  if (!wallOnly) ReleaseFormerRoad(false);
  ReleaseFormerWall(false);
  // The controller ends the order and the selection; the job word's facility bit after it.
  Controller().FinishCommand(true);
  // The unit is asked again whether it is in use, since the job and the end of the command have
  // run in between.
  if (id == 1135 && work->IsUsed()) work->SetLeaderStyleFlag(checked);
}

// ---- the former road and wall ----

void CUserWorkDlg::ReleaseFormerRoad(bool keep) {
  CWorkUnit* work = WorkUnit();
  if (work == nullptr) return;
  // The former road comes from the unit, the new target from the dialog's fields. With keep set
  // this must run before the unit takes the new order, or the two could not be told apart.
  CRoad* former = work->HasStandingOrder() && IsRoadAction(work->Action()) && work->HasTarget() ? work->TargetRoad() : nullptr;
  const bool sameTarget = m_nTargetKind == work->TargetKind() && m_nTargetId == work->TargetId();
  if (former != nullptr && former->InUse() && (!keep || !sameTarget)) {
    const int workers = former->WorkerCount(nullptr);
    // With keep the unit still holds its old order and counts as a worker, so 1 means nobody else;
    // without keep the road goes only when the count is 0.
    if ((keep && workers == 1) || (!keep && workers == 0)) former->Clear();
  }
  if (m_pNewRoad != nullptr && m_pNewRoad->InUse()) {
    const bool isTarget = m_nTargetKind == kTargetKindRoad && m_nTargetId == g_World.IndexOf(m_pNewRoad);
    // A newly laid road survives only as the order's target. If it has index 7 and the target is
    // road 7, keep spares it; if the player then chose another target, it is cleared.
    if (!(keep && isTarget)) m_pNewRoad->Clear();
  }
}

void CUserWorkDlg::ReleaseFormerWall(bool keep) {
  CWorkUnit* work = WorkUnit();
  if (work == nullptr) return;
  // The same rules as for roads, applied to the wall records.
  CWall* former = work->HasStandingOrder() && IsWallAction(work->Action()) && work->HasTarget() ? work->TargetWall() : nullptr;
  const bool sameTarget = m_nTargetKind == work->TargetKind() && m_nTargetId == work->TargetId();
  if (former != nullptr && former->InUse() && (!keep || !sameTarget)) {
    const int workers = former->WorkerCount(nullptr);
    if ((keep && workers == 1) || (!keep && workers == 0)) former->Clear();
  }
  if (m_pNewWall != nullptr && m_pNewWall->InUse()) {
    const bool isTarget = m_nTargetKind == kTargetKindWall && m_nTargetId == g_World.IndexOf(m_pNewWall);
    if (!(keep && isTarget)) m_pNewWall->Clear();
  }
}

void CUserWorkDlg::DropLoneOrderRoad() {
  CWorkUnit* work = WorkUnit();
  if (work == nullptr || !work->HasStandingOrder() || !IsRoadAction(work->Action())) return;
  // A count of 1 is this unit alone; a road with other workers stays. Unlike ReleaseFormerRoad,
  // this does not look at the dialog's target.
  if (CRoad* road = work->TargetRoad(); road != nullptr && road->InUse() && road->WorkerCount(nullptr) == 1) road->Clear();
}

// ---- the order ----

void CUserWorkDlg::ChooseAction() {
  // No new choice may start while a prompt is open for picking a target.
  if (CTarvas3Frame::IsPromptOpen()) return;
  CWorkActionDlg menu;
  const int answer = static_cast<int>(menu.DoModal());
  if (answer == kUnitActionNone || answer < 0) return;
  // Undoes the packing of the work menu: 0x808 gives action 8 here and the facility flag 0x800 on
  // the next line.
  m_nPendingAction = static_cast<u8>(answer & ~0x800);
  if (IsFacilityAction(m_nPendingAction)) m_nPendingFacilityFlag = static_cast<u32>(answer) & 0x800u;
  ChooseTarget();
}

void CUserWorkDlg::ChooseTarget() {
  if (CTarvas3Frame::IsPromptOpen()) return;
  CWorkUnit* work = WorkUnit();
  if (work == nullptr) return;
  const u32 action = CurrentAction();
  // A city to extend is picked from a list of those the unit can extend from its place, not on the
  // map.
  if (action == 3) {
    CCityList cities;
    for (u32 i = 0; i < kCityCount; ++i) {
      CCity* city = g_World.City(i);
      if (city->IsPlaced() && work->CanExtendFromHere(city)) cities.AddTail(city);
    }
    if (cities.IsEmpty()) {
      GameMessage("증축할 도시가\n없습니다.");
      // Without a target the pending action is dropped, so it cannot be combined with a target
      // chosen later.
      m_nPendingAction = kNoAction;
      return;
    }
    char prompt[128];
    std::snprintf(prompt, sizeof prompt, "%s도시를 선택하세요.", "증축");
    if (CCity* city = ChooseCity(cities, nullptr, prompt, 0, true))
      SetTargetCity(city, true);
    else
      m_nPendingAction = kNoAction;
    return;
  }
  if (IsRoadAction(action) || IsWallAction(action)) {
    const bool road = IsRoadAction(action);
    int answer = 0;
    if (road) {
      CRoadList roads;
      // Existing roads of the nation are offered first. An answer of -1 gives up the action, a
      // chosen road becomes the target at once, and any other answer goes on to lay a new one.
      if (roads.Collect(kRoadQueryInUse, work->Nation()) > 0) {
        CRoad* chosen = nullptr;
        answer = g_UnitDialogServices.m_roadList(work->Leader(), chosen);
        if (answer == -1) {
          m_nPendingAction = kNoAction;
          return;
        }
        if (answer != 0 && chosen != nullptr) return SetTargetRoad(chosen, true);
      }
      // A record held from an earlier pick is used again, so repeated picks do not take up further
      // slots.
      if (m_pNewRoad == nullptr) m_pNewRoad = g_World.FreeRoadSlot();
      if (m_pNewRoad == nullptr) {
        GameMessage("현재\n새로운 가도를\n건설 할 수 없습니다.");
        return;
      }
      Hide();
      CTarvas3Frame::OpenRoadTargetPrompt(m_pNewRoad);
    } else {
      CWallList walls;
      if (walls.Collect(kWallQueryInUse, work->Nation()) > 0) {
        CWall* chosen = nullptr;
        answer = g_UnitDialogServices.m_wallList(work->Leader(), chosen);
        if (answer == -1) {
          m_nPendingAction = kNoAction;
          return;
        }
        if (answer != 0 && chosen != nullptr) return SetTargetWall(chosen, true);
      }
      if (m_pNewWall == nullptr) m_pNewWall = g_World.FreeWallSlot();
      if (m_pNewWall == nullptr) {
        GameMessage("현재\n새로운 방벽을\n건설할 수 없습니다.");
        return;
      }
      Hide();
      CTarvas3Frame::OpenWallTargetPrompt(m_pNewWall);
    }
    // Turns on picking for the course of a new road or wall; choices from a list have returned
    // before this.
    g_World.Map().DisplayStateField() |= CWorldMap::kDisplayPicking;
    return;
  }
  CUserUnitDlg::ChooseTarget();
}

bool CUserWorkDlg::OnTargetCell(const CMapPoint& point) {
  const u32 action = CurrentAction();
  // A road's or wall's course is laid leg by leg in its bar; the picking goes on until the bar
  // hands the course over.
  if (IsRoadAction(action) || IsWallAction(action)) {
    // The prompt slot may be empty or hold another dialog; the cell is then ignored.
    if (CTarvas3Frame* frame = CTarvas3Frame::Main())
      if (auto* bar = dynamic_cast<CTargetRouteDlg*>(frame->Slots().prompt)) bar->AddPoint(point);
    return false;
  }
  return CUserUnitDlg::OnTargetCell(point);
}

void CUserWorkDlg::SetTargetCell(const CMapPoint& point, bool update) {
  // Decided before the base call, while m_nPendingAction still tells whether a facility is being
  // chosen.
  if (IsFacilityAction(m_nPendingAction)) m_bOrderFacilityFlag = m_nPendingFacilityFlag != 0;
  CUserUnitDlg::SetTargetCell(point, update);
}

void CUserWorkDlg::SetTargetRoad(CRoad* road, bool update) {
  TakePending();
  m_nTargetKind = kTargetKindRoad;
  // The target is stored as the road's index in the world, not as a pointer. The unit itself is
  // not changed here; that waits for OnOK.
  m_nTargetId = road != nullptr ? static_cast<u16>(g_World.IndexOf(road)) : kTargetIdNone;
  ShowOrder(update);
}

void CUserWorkDlg::SetTargetWall(CWall* wall, bool update) {
  TakePending();
  m_nTargetKind = kTargetKindWall;
  m_nTargetId = wall != nullptr ? static_cast<u16>(g_World.IndexOf(wall)) : kTargetIdNone;
  ShowOrder(update);
}

void CUserWorkDlg::CancelOrder() {
  // Clears the courses laid for an order that will not be given; the unit's former road and wall
  // are not touched.
  if (m_pNewRoad != nullptr && m_pNewRoad->InUse()) m_pNewRoad->Clear();
  if (m_pNewWall != nullptr && m_pNewWall->InUse()) m_pNewWall->Clear();
  CUserUnitDlg::CancelOrder();
}

void CUserWorkDlg::ToggleContinue() {
  m_bContinue = !m_bContinue;
  // Without a target and without the continue flag nothing remains of the order, so it is
  // cancelled as a whole.
  if (!m_bContinue && m_nTargetId == kTargetIdNone) CancelOrder();
}

void CUserWorkDlg::OnOK() {
  // A pending command is left to the base class, without touching roads, walls or the work left.
  if (m_nPendingCommand != 0) return CUserUnitDlg::OnOK();
  CWorkUnit* work = WorkUnit();
  if (work == nullptr) return CUserUnitDlg::OnOK();
  // Both releases come first because they compare the dialog's target with the order the unit
  // still holds.
  ReleaseFormerRoad(true);
  ReleaseFormerWall(true);
  const bool moved = work->Position() != Controller().SavedPosition();
  // Kinds above 25 count as no target in the comparison below; m_nTargetKind itself stays as it
  // is.
  const u8 kind = m_nTargetKind > 25 ? kTargetKindNone : m_nTargetKind;
  if (m_nOrderAction != kNoAction) {
    work->SetLeaderStyleFlag(IsFacilityAction(m_nOrderAction) && m_bOrderFacilityFlag);
    work->SetContinueFlag(m_bContinue);
    const bool same = work->HasStandingOrder() && work->Action() == m_nOrderAction && work->TargetKind() == kind &&
                      work->TargetId() == m_nTargetId;
    // The work left survives only when action, target kind, target id and position are all
    // unchanged. The same road 7 ordered from another cell starts again from 0.
    if (!same || moved) work->SetWorkLeft(0);
  } else {
    if (work->HasStandingOrder() || moved) work->SetWorkLeft(0);
    // A unit that moved with neither a standing order nor the continue flag loses its action too,
    // since it has left the cell it was working on.
    if (!work->HasStandingOrder() && !work->HasContinueFlag() && moved) work->SetAction(kUnitActionNone);
  }
  // Comes last, so that the comparisons above see the unit's order as it was before the base class
  // handles the new one.
  CUserUnitDlg::OnOK();
}
