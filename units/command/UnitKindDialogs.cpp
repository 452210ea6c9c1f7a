// The eight kinds of the player's unit dialog: their command pages' enabling, markers and
// direct commands, their menus and their own target choices; the work unit's road and wall
// rules and its job word.
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/visual/VisualObject.h"
#include "platform/controls/TabCtrl.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitController.h"
#include "units/command/UnitDialogs.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/city/City.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

CUnitController& Controller() { return g_World.UnitController(); }

// Gives the selected unit as a T only when its kind matches T::kKind, and null otherwise, so the
// cast never runs on a unit of another kind. The dialogs keep no unit pointer and ask again in
// each handler. A null result therefore means the selection went away or is of another kind, and
// every caller has to test for it.
template <class T>
T* UnitOf() {
  CUnit* unit = CUnitDlg::Unit();
  return UnitKindOf(unit) == T::kKind ? static_cast<T*>(unit) : nullptr;
}

// Not acted and out on the map: what every direct command needs.
bool MayActOutside(const CUnit* unit) { return unit != nullptr && !unit->HasActed() && !unit->IsInHomeCity(); }

// A null page, a page whose window is not made, or a page template without the control is passed
// over, so the enabling code can name its buttons without checking each one.
void EnableIn(CWnd* page, int id, bool on) {
  if (page != nullptr && page->m_hWnd != nullptr)
    if (CWnd* item = page->GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

void FocusIn(CWnd* page, int id) {
  if (page != nullptr && page->m_hWnd != nullptr)
    if (CWnd* item = page->GetDlgItem(id)) item->SetFocus();
}

// A command page of the kind on the tab.
template <class Page>
bool MakePage(CUserUnitDlg* dlg, CUnitPage*& slot) {
  // The slot is filled before the window is made, so code that runs during creation can already
  // find the page through the dialog. A failed creation undoes both steps and leaves the slot
  // null. The slot's former value is overwritten, not deleted.
  auto* page = new Page(dlg);
  slot = page;
  if (!page->CreatePage(dlg)) {
    delete page;
    slot = nullptr;
    return false;
  }
  return true;
}

// The menu run modally (nothing while the target prompt is open); 50 when cancelled.
template <class Menu>
int RunMenu() {
  // An open prompt gives the same answer as a cancelled menu, so the callers need one test for
  // both and leave the pending action as it was.
  if (CTarvas3Frame::IsPromptOpen()) return kUnitActionNone;
  Menu menu;
  return static_cast<int>(menu.DoModal());
}

// "%s도시를 선택하세요." filled with the word.
CCity* ChooseCityFor(CCityList& cities, const char* word, int columnSet) {
  char prompt[128];
  std::snprintf(prompt, sizeof prompt, "%s도시를 선택하세요.", word);
  return ChooseCity(cities, nullptr, prompt, columnSet, true);
}

// Walks the whole city table in index order. IsPlaced is asked first, so the caller's test only
// sees cities that stand on the map.
template <class Test>
void CollectCities(CCityList& out, Test test) {
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    if (city->IsPlaced() && test(city)) out.AddTail(city);
  }
}

// The envoy's buttons and their actions, in the page's order.
struct EnvoyButton {
  int id;
  u8 action;
};
// EnablePage of the envoy uses a row's position as index into its result array, while clicks and
// menus search the rows by id or action. A new button needs a row here, a case in both EnvoyMay
// and EnvoyRun, and a larger array size there.
constexpr EnvoyButton kEnvoyButtons[6] = {
    {1154, kUnitActionAlliance}, {1153, kUnitActionMarriage}, {1155, kUnitActionBreak},
    {1156, kUnitActionThreat},   {1157, kUnitActionGift},     {1158, kUnitActionJointWar},
};
const EnvoyButton* EnvoyButtonOf(int id) {
  for (const EnvoyButton& b : kEnvoyButtons)
    if (b.id == id) return &b;
  return nullptr;
}
const EnvoyButton* EnvoyButtonOfAction(u32 action) {
  for (const EnvoyButton& b : kEnvoyButtons)
    if (b.action == action) return &b;
  return nullptr;
}
// The envoy's availability test of an action on a king, and the action carried out.
bool EnvoyMay(const CAmbassadorUnit* envoy, u32 action, const CGeneral* king) {
  // The same test decides which buttons are enabled, which kings get a marker and which nations
  // the target list offers, so the three agree on a king. An action outside the table is refused.
  switch (action) {
    case kUnitActionAlliance: return envoy->CanProposeAlliance(king);
    case kUnitActionMarriage: return envoy->CanProposeMarriage(king);
    case kUnitActionBreak: return envoy->CanBreakRelations(king);
    case kUnitActionThreat: return envoy->CanThreaten(king);
    case kUnitActionGift: return envoy->CanGiveGift(king);
    case kUnitActionJointWar: return envoy->CanProposeJointWar(king);
    default: return false;
  }
}
// The result goes straight to EndDirectCommand, so the -1 for an unknown action counts as a
// command that did not run and brings the dialog back.
int EnvoyRun(CAmbassadorUnit* envoy, u32 action, CGeneral* king) {
  switch (action) {
    case kUnitActionAlliance: return envoy->ProposeAlliance(king);
    case kUnitActionMarriage: return envoy->ProposeMarriage(king);
    case kUnitActionBreak: return envoy->BreakRelations(king);
    case kUnitActionThreat: return envoy->Threaten(king);
    case kUnitActionGift: return envoy->GiveGift(king);
    case kUnitActionJointWar: return envoy->ProposeJointWar(king);
    default: return -1;
  }
}

// The spy's person missions by button: their test and the mission.
bool IsSpyPersonButton(int id) { return id == 1162 || id == 1163 || id == 1165 || id == 1169; }
// Buttons 1163 and 1165 share one test, so they are enabled together and mark the same persons.
// They part only in SpyRun, where 1163 starts the revolt and 1165 the rumour.
bool SpyMay(const CSpyUnit* spy, int id, const CGeneral* person) {
  switch (id) {
    case 1162: return spy->CanWinOver(person);
    case 1163:
    case 1165: return spy->CanIncite(person);
    case 1169: return spy->CanAssassinate(person);
    default: return false;
  }
}
int SpyRun(CSpyUnit* spy, int id, CGeneral* person) {
  switch (id) {
    case 1162: return spy->Betrayal(person);
    case 1163: return spy->Revolt(person);
    case 1165: return spy->Rumour(person);
    case 1169: return spy->Assassination(person);
    default: return -1;
  }
}

}  // namespace

// ---------------------------------------------------------------- the army

IMPLEMENT_DYNAMIC(CUserArmyDlg, CUserUnitDlg)

CUserArmyDlg::CUserArmyDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 191, pParent) {}

bool CUserArmyDlg::CreateCommandPage(CTabCtrl*) { return MakePage<CArmyCmdPage>(this, m_pPage); }

void CUserArmyDlg::EnablePage(CUnitCmdPage* page) {
  CArmyUnit* army = UnitOf<CArmyUnit>();
  // The null test comes first and able guards the calls on army below, so without a selected army
  // both buttons are simply disabled. Disrupted troops block both direct commands.
  const bool able = army != nullptr && !army->HasDisruptedTroops() && MayActOutside(army);
  CUnitList neighbours;
  EnableIn(page, 1159, able && (army->CollectAttackableNeighbours(neighbours) > 0 || army->AttackableNeighbourCity() != nullptr));
  EnableIn(page, 1277, able && army->CanAttackCell(army->Position()));
  FocusIn(page, 1159);
}

void CUserArmyDlg::OnPageCommand(int id) {
  CArmyUnit* army = UnitOf<CArmyUnit>();
  if (army == nullptr) return;
  if (id == 1159) {
    // Pressing the button a second time while its command is pending switches the command off.
    // BeginDirectCommand then returns false and no new markers may be added.
    if (!BeginDirectCommand(1159, kTagArmyMarker)) return;
    const CWorldMap& map = g_World.Map();
    for (int d = 0; d < 4; ++d) {
      const CMapPoint cell = PositionCell(army, d);
      if (!cell.IsValid()) continue;
      // A city site takes precedence over a unit on the same cell. If the city cannot be attacked,
      // the cell gets no marker even when a unit stands there.
      if (CCity* city = map.CitySiteAt(cell)) {
        if (army->IsAttackableCity(city)) AddPictureObject(kTargetKindCity, city, kTagArmyMarker, d, cell);
      } else if (CUnit* unit = map.UnitAt(cell); unit != nullptr && army->IsAttackableUnit(unit)) {
        u8 kind = 0;
        AddPictureObject(unit->Kind(kind), unit, kTagArmyMarker, d, cell);
      }
    }
  } else if (id == 1277) {
    // Plunder works on the army's own cell, so there is nothing to mark and the command runs at
    // once. A result of -1 makes EndDirectCommand show the dialog again.
    Hide();
    EndDirectCommand(army->Plunder(army->Position()));
  }
}

bool CUserArmyDlg::OnPictureClick(CVisualObject* object) {
  CArmyUnit* army = UnitOf<CArmyUnit>();
  if (army == nullptr) return false;
  for (const CPictureObject& p : m_picture) {
    if (p.object != object || p.tag != kTagArmyMarker) continue;
    // Kind and record are copied out and each path below leaves the loop by return, so nothing
    // depends on p or on the picture list once the attack has run.
    const u32 kind = p.kind;
    void* record = const_cast<void*>(p.record);
    m_nPendingCommand = 0;
    Hide();
    if (kind == kTargetKindCity) {
      // An attack on a city does not end through EndDirectCommand. On -1 the dialog comes back,
      // but only if a unit is still selected. On success only the information windows are hidden,
      // and FinishCommand is not called here.
      if (army->AttackCity(static_cast<CCity*>(record)) == -1) {
        if (Unit() != nullptr) Show();
        return true;
      }
      CTarvas3Frame::HideInfoWindows();
      return true;
    }
    auto* target = static_cast<CUnit*>(record);
    // Taken from the marker before the attack, so the target's record need not be read afterwards,
    // when the fight may have changed it.
    const bool armyTarget = kind == kUnitKindArmy;
    const int result = army->AttackUnit(target);
    if (result == -1) {
      if (Unit() != nullptr) Show();
      return true;
    }
    // The ending depends on the target: after a fight with another army only the information
    // windows are hidden, while an attack on any other kind of unit ends the command through the
    // controller.
    if (armyTarget)
      CTarvas3Frame::HideInfoWindows();
    else
      Controller().FinishCommand(true);
    return true;
  }
  return false;
}

BOOL CUserArmyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Sorting changes the order of the slots, so the figures are written again. The map pane and the
  // neighbourhood picture are redrawn only for an army outside its home city. The click counts as
  // handled even when no army is selected.
  if (LOWORD(wParam) == 1108 && HIWORD(wParam) == BN_CLICKED) {
    if (CArmyUnit* army = UnitOf<CArmyUnit>()) {
      army->SortSlotsBySoldiers();
      ShowFigures(army);
      if (!army->IsInHomeCity()) {
        CTarvas3App::UpdatePanes(3, kUnitKindArmy, army, 0);
        DrawNeighbourhood();
      }
      Invalidate();
    }
    return TRUE;
  }
  return CUserUnitDlg::OnCommand(wParam, lParam);
}

void CUserArmyDlg::ChooseAction() {
  const int answer = RunMenu<CArmyActionDlg>();
  if (answer == kUnitActionNone) return;
  // The pending action must be set before ChooseTarget, because CurrentAction prefers it to the
  // order's own action. The order itself is not touched yet, so a target choice that is broken off
  // only has to reset the pending action to kNoAction.
  m_nPendingAction = static_cast<u8>(answer);
  ChooseTarget();
}

void CUserArmyDlg::ChooseTarget() {
  if (CTarvas3Frame::IsPromptOpen()) return;
  CArmyUnit* army = UnitOf<CArmyUnit>();
  if (army == nullptr) return;
  // Only an attack needs the choice between city and unit; any other action takes the general way.
  // When the target button is pressed with nothing pending, CurrentAction gives the order's
  // action, so a standing attack order comes through here too and can get a new target.
  if (CurrentAction() != kUnitActionAttack) return CUserUnitDlg::ChooseTarget();
  const int answer = AskTargetKind("도시", "유닛", kUnitActionAttack);
  if (answer == 0) {
    CCityList cities;
    CollectCities(cities, [army](CCity* c) { return army->CanAttackCity(c, false); });
    if (CCity* city = ChooseCityFor(cities, "공격", 0))
      SetTargetCity(city, true);
    else
      m_nPendingAction = kNoAction;
  } else if (answer == 1) {
    // The pending action stays set on this path, since the target arrives later from the map.
    // Every other way out without a target clears it.
    PickOnMap(kUnitActionAttack);
  } else {
    m_nPendingAction = kNoAction;
  }
}

// ---------------------------------------------------------------- the transport

IMPLEMENT_DYNAMIC(CUserTransportDlg, CUserUnitDlg)

CUserTransportDlg::CUserTransportDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 197, pParent) {}

bool CUserTransportDlg::CreateCommandPage(CTabCtrl*) { return MakePage<CTransportCmdPage>(this, m_pPage); }

void CUserTransportDlg::EnablePage(CUnitCmdPage* page) {
  CTransportUnit* transport = UnitOf<CTransportUnit>();
  CUnitList armies;
  // MayActOutside is false for a null unit, and that keeps the neighbour queries from running
  // without a transport. One army or one city next to it is enough to enable the button.
  EnableIn(page, 1072,
           MayActOutside(transport) &&
               (transport->CollectNeighbourArmies(armies) > 0 || transport->FindNeighbourCity() != nullptr));
  FocusIn(page, 1072);
}

void CUserTransportDlg::OnPageCommand(int id) {
  CTransportUnit* transport = UnitOf<CTransportUnit>();
  if (transport == nullptr || id != 1072) return;
  if (!BeginDirectCommand(1072, kTagTransportMarker)) return;
  const CWorldMap& map = g_World.Map();
  for (int d = 0; d < 4; ++d) {
    const CMapPoint cell = PositionCell(transport, d);
    if (!cell.IsValid()) continue;
    // As with the army, a city site decides the cell alone: a city that cannot be supplied leaves
    // it unmarked, and an army there is not considered.
    if (CCity* city = map.CitySiteAt(cell)) {
      if (transport->CanSupplyCityHere(city)) AddPictureObject(kTargetKindCity, city, kTagTransportMarker, d, cell);
    } else if (CUnit* unit = map.UnitAt(cell); unit != nullptr && transport->CanSupplyArmyHere(unit)) {
      u8 kind = 0;
      AddPictureObject(unit->Kind(kind), unit, kTagTransportMarker, d, cell);
    }
  }
}

bool CUserTransportDlg::OnPictureClick(CVisualObject* object) {
  CTransportUnit* transport = UnitOf<CTransportUnit>();
  if (transport == nullptr) return false;
  for (const CPictureObject& p : m_picture) {
    if (p.object != object || p.tag != kTagTransportMarker) continue;
    // Markers without the city kind were added only for units that passed CanSupplyArmyHere, and
    // the cast to CArmyUnit below relies on that. Whoever marks other units with this tag must
    // change the cast as well.
    const u32 kind = p.kind;
    void* record = const_cast<void*>(p.record);
    m_nPendingCommand = 0;
    Hide();
    EndDirectCommand(kind == kTargetKindCity ? transport->SupplyCity(static_cast<CCity*>(record), true, true)
                                             : transport->SupplyArmy(static_cast<CArmyUnit*>(record), true, true));
    return true;
  }
  return false;
}

void CUserTransportDlg::ChooseAction() {
  const int answer = RunMenu<CTransportActionDlg>();
  if (answer == kUnitActionNone) return;
  m_nPendingAction = static_cast<u8>(answer);
  ChooseTarget();
}

void CUserTransportDlg::ChooseTarget() {
  if (CTarvas3Frame::IsPromptOpen()) return;
  CTransportUnit* transport = UnitOf<CTransportUnit>();
  if (transport == nullptr) return;
  if (CurrentAction() != kUnitActionSupply) return CUserUnitDlg::ChooseTarget();
  const int answer = AskTargetKind("도시", "유닛", kUnitActionSupply);
  if (answer == 0) {
    CCityList cities;
    CollectCities(cities, [transport](CCity* c) { return transport->CheckCityTarget(c, false); });
    if (CCity* city = ChooseCityFor(cities, "보급", 0))
      SetTargetCity(city, true);
    else
      m_nPendingAction = kNoAction;
  } else if (answer == 1) {
    // Before the map starts waiting for a click, the armies in use and sent out are searched for
    // one that qualifies, and the search asks no more once it has found it. With none, the player
    // gets the message instead of a prompt that no click could satisfy, and the pending action is
    // dropped.
    CArmyUnitList armies;
    armies.Collect(kUnitQueryInUse | kUnitQuerySentOut);
    bool any = false;
    for (CArmyUnit* army : armies) any = any || transport->CheckArmyTarget(army, false);
    if (any) {
      PickOnMap(kUnitActionSupply);
    } else {
      GameMessage("보급 가능한 군대 유닛이 없습니다.");
      m_nPendingAction = kNoAction;
    }
  } else {
    m_nPendingAction = kNoAction;
  }
}

// ---------------------------------------------------------------- the envoy

IMPLEMENT_DYNAMIC(CUserAmbassadorDlg, CUserUnitDlg)

CUserAmbassadorDlg::CUserAmbassadorDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 190, pParent) {}

bool CUserAmbassadorDlg::CreateCommandPage(CTabCtrl*) { return MakePage<CAmbassadorCmdPage>(this, m_pPage); }

void CUserAmbassadorDlg::EnablePage(CUnitCmdPage* page) {
  CAmbassadorUnit* envoy = UnitOf<CAmbassadorUnit>();
  // One flag for each row of kEnvoyButtons, gathered over all nations, so different kings may
  // enable different buttons. If a single adjacent king allows alliance and gift, found[0] and
  // found[4] become true, count is 2, and buttons 1154 and 1157 are enabled. The loop over nations
  // ends early once all six are found.
  bool found[6] = {};
  if (MayActOutside(envoy)) {
    int count = 0;
    for (u32 n = 0; n < kNationCount && count < 6; ++n) {
      CNation* nation = g_World.Nation(n);
      if (!nation->Exists()) continue;
      CGeneral* king = nation->King();
      CMapPoint at;
      // What counts is the place KingDestination writes into at, not the king's own position. The
      // tests stand in this order because at has a meaning only after that call succeeded.
      if (king == nullptr || !envoy->KingDestination(king, at) || !at.IsAdjacentTo(envoy->Position())) continue;
      for (int b = 0; b < 6; ++b)
        if (!found[b] && EnvoyMay(envoy, kEnvoyButtons[b].action, king)) {
          found[b] = true;
          ++count;
        }
    }
  }
  for (int b = 0; b < 6; ++b) EnableIn(page, kEnvoyButtons[b].id, found[b]);
  FocusIn(page, 1154);
}

void CUserAmbassadorDlg::OnPageCommand(int id) {
  CAmbassadorUnit* envoy = UnitOf<CAmbassadorUnit>();
  const EnvoyButton* button = EnvoyButtonOf(id);
  if (envoy == nullptr || button == nullptr) return;
  if (!BeginDirectCommand(id, kTagEnvoyMarker)) return;
  // Position 4, the envoy's own cell, is searched besides the four neighbours. Each king whose
  // destination is the cell gets a marker of his own, so several can share one position.
  for (int position = 0; position < 5; ++position) {
    const CMapPoint cell = PositionCell(envoy, position);
    for (u32 n = 0; n < kNationCount; ++n) {
      CNation* nation = g_World.Nation(n);
      if (!nation->Exists()) continue;
      CGeneral* king = nation->King();
      CMapPoint at;
      if (king != nullptr && envoy->KingDestination(king, at) && at == cell && EnvoyMay(envoy, button->action, king))
        AddPictureObject(kTargetKindGeneral, king, kTagEnvoyMarker, position, cell);
    }
  }
}

bool CUserAmbassadorDlg::OnPictureClick(CVisualObject* object) {
  CAmbassadorUnit* envoy = UnitOf<CAmbassadorUnit>();
  // The marker holds only the king; the action comes from the pending command. It has to be looked
  // up here, before m_nPendingCommand is set to 0. The row lies in a constant table and stays
  // valid afterwards.
  const EnvoyButton* button = EnvoyButtonOf(m_nPendingCommand);
  if (envoy == nullptr || button == nullptr) return false;
  for (const CPictureObject& p : m_picture) {
    if (p.object != object || p.tag != kTagEnvoyMarker) continue;
    auto* king = static_cast<CGeneral*>(const_cast<void*>(p.record));
    m_nPendingCommand = 0;
    Hide();
    EndDirectCommand(EnvoyRun(envoy, button->action, king));
    return true;
  }
  return false;
}

void CUserAmbassadorDlg::ChooseAction() {
  const int answer = RunMenu<CAmbassadorActionDlg>();
  if (answer == kUnitActionNone) return;
  m_nPendingAction = static_cast<u8>(answer);
  ChooseTarget();
}

void CUserAmbassadorDlg::ChooseTarget() {
  if (CTarvas3Frame::IsPromptOpen()) return;
  CAmbassadorUnit* envoy = UnitOf<CAmbassadorUnit>();
  if (envoy == nullptr) return;
  const u32 action = CurrentAction();
  const EnvoyButton* button = EnvoyButtonOfAction(action);
  // An action without a row in the envoy's table takes the general way. Past this line the action
  // is one of the six, and the index into kPhrases below depends on that.
  if (button == nullptr) return CUserUnitDlg::ChooseTarget();
  // Indexed by the action minus kUnitActionAlliance, so the order follows the action constants and
  // not kEnvoyButtons: the joint war phrase stands before the gift phrase, while the button table
  // has them the other way round. The six constants have to stay consecutive.
  static constexpr const char* kPhrases[6] = {"동맹관계를 맺을", "혼인관계를 맺을", "단교를 할",
                                              "협박을 할",       "공투를 요청할",   "진상품을 증정할"};
  CNationList nations;
  for (u32 n = 0; n < kNationCount; ++n) {
    CNation* nation = g_World.Nation(n);
    if (!nation->Exists() || nation == envoy->Nation()) continue;
    CGeneral* king = nation->King();
    if (king != nullptr && EnvoyMay(envoy, button->action, king)) nations.AddTail(nation);
  }
  char prompt[128];
  std::snprintf(prompt, sizeof prompt, "%s나라를 선택하세요", kPhrases[action - kUnitActionAlliance]);
  CNation* chosen = ChooseNation(nations, prompt, nullptr, true);
  // A cancelled list gives no nation and so no king. That makes passes false from the start and
  // leads to the same reset as a failed check.
  CGeneral* king = chosen != nullptr ? chosen->King() : nullptr;
  bool passes = king != nullptr;
  // A second check of the chosen king for four of the actions. Alliance and threat have none and
  // rest on EnvoyMay, which already filtered the list.
  if (passes) {
    switch (action) {
      case kUnitActionMarriage: passes = envoy->CheckNotRelative(king, true); break;
      case kUnitActionBreak: passes = envoy->CheckTreaty(king, true); break;
      case kUnitActionJointWar: passes = envoy->CheckJointWarPact(king, true); break;
      case kUnitActionGift: passes = envoy->IsForeignPerson(king); break;
      default: break;
    }
  }
  if (passes)
    SetTargetGeneral(king, true);
  else
    m_nPendingAction = kNoAction;
}

// ---------------------------------------------------------------- the spy

IMPLEMENT_DYNAMIC(CUserSpyDlg, CUserUnitDlg)

CUserSpyDlg::CUserSpyDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 196, pParent) {}

bool CUserSpyDlg::CreateCommandPage(CTabCtrl*) { return MakePage<CSpyCmdPage>(this, m_pPage); }

void CUserSpyDlg::EnablePage(CUnitCmdPage* page) {
  CSpyUnit* spy = UnitOf<CSpyUnit>();
  bool winOver = false, incite = false, assassinate = false, dispute = false, sabotage = false, disrupt = false;
  if (MayActOutside(spy)) {
    const CMapPoint& here = spy->Position();
    // One pass answers three questions about the persons on the spy's cell or next to it, and
    // stops as soon as all three are yes. The flags are tested first in each line, so a mission
    // already found possible is not asked about again.
    for (u32 i = 0; i < kPersonCount && !(winOver && incite && assassinate); ++i) {
      CGeneral* person = g_World.General(i);
      if (!person->IsInUse()) continue;
      const CMapPoint& at = person->Position();
      if (!(at == here) && !at.IsAdjacentTo(here)) continue;
      winOver = winOver || spy->CanWinOver(person);
      incite = incite || spy->CanIncite(person);
      assassinate = assassinate || spy->CanAssassinate(person);
    }
    for (u32 n = 0; n < kNationCount && !dispute; ++n) {
      CNation* nation = g_World.Nation(n);
      // The king is asked for only when the nation exists, and a nation without a king is passed
      // over.
      CGeneral* king = nation->Exists() ? nation->King() : nullptr;
      if (king == nullptr) continue;
      const CMapPoint& at = king->Position();
      if ((at == here || at.IsAdjacentTo(here)) && spy->CanStirDispute(king)) dispute = true;
    }
    sabotage = spy->CanSabotageHere();
    CUnitList armies;
    disrupt = spy->CollectArmiesToDisrupt(armies) > 0;
  }
  EnableIn(page, 1162, winOver);
  EnableIn(page, 1163, incite);
  EnableIn(page, 1165, incite);
  EnableIn(page, 1169, assassinate);
  EnableIn(page, 1167, dispute);
  EnableIn(page, 1160, sabotage);
  EnableIn(page, 1171, disrupt);
  FocusIn(page, 1162);
}

void CUserSpyDlg::OnPageCommand(int id) {
  CSpyUnit* spy = UnitOf<CSpyUnit>();
  if (spy == nullptr) return;
  // Foreign ids are turned away before BeginDirectCommand, which would otherwise make them the
  // pending command and remove the markers already shown.
  if (id != 1162 && id != 1163 && id != 1165 && id != 1169 && id != 1167 && id != 1160 && id != 1171) return;
  if (!BeginDirectCommand(id, kTagSpyMarker)) return;
  const CWorldMap& map = g_World.Map();
  const bool person = IsSpyPersonButton(id);
  for (int position = 0; position < 5; ++position) {
    const CMapPoint cell = PositionCell(spy, position);
    if (!cell.IsValid()) continue;
    if (person) {
      CCity* city = map.CitySiteAt(cell);
      // A city gets one marker however many of its persons qualify, because the person is picked
      // from a list when the marker is clicked. With three suitable persons in the city the
      // picture still shows a single city.
      bool marked = false;
      if (city != nullptr)
        for (CGeneral* g : city->Persons())
          if (!marked && SpyMay(spy, id, g)) {
            AddPictureObject(kTargetKindCity, city, kTagSpyMarker, position, cell);
            marked = true;
          }
      // Only when the city gave no marker is a unit on the cell considered, through its leader.
      // The spy itself is left out, since position 4 would otherwise find it.
      if (!marked)
        if (CUnit* unit = map.UnitAt(cell); unit != nullptr && unit != spy)
          if (CGeneral* leader = unit->Leader(); leader != nullptr && SpyMay(spy, id, leader))
            AddPictureObject(kTargetKindGeneral, leader, kTagSpyMarker, position, cell);
    } else if (id == 1167) {
      for (u32 n = 0; n < kNationCount; ++n) {
        CNation* nation = g_World.Nation(n);
        CGeneral* king = nation->Exists() ? nation->King() : nullptr;
        if (king != nullptr && king->Position() == cell && spy->CanStirDispute(king))
          AddPictureObject(kTargetKindGeneral, king, kTagSpyMarker, position, cell);
      }
    } else if (id == 1171) {
      if (CUnit* unit = map.UnitAt(cell); unit != nullptr && spy->CanDisrupt(unit)) {
        u8 kind = 0;
        AddPictureObject(unit->Kind(kind), unit, kTagSpyMarker, position, cell);
      }
    } else if (id == 1160 && position < 4) {
      // Cities are sought on the four neighbouring cells only. The spy's own cell is dealt with
      // after the loop, as a target of the cell kind.
      if (CCity* city = map.CitySiteAt(cell); city != nullptr && spy->CanSabotageCity(city))
        AddPictureObject(kTargetKindCity, city, kTagSpyMarker, position, cell);
    }
  }
  // This marker has no record, so the click handler takes the place from the cell stored with it.
  // That stored cell is what SabotageCell receives.
  if (id == 1160 && spy->CanSabotageCellAt(spy->Position()))
    AddPictureObject(kTargetKindCell, nullptr, kTagSpyMarker, 4, spy->Position());
}

bool CUserSpyDlg::OnPictureClick(CVisualObject* object) {
  CSpyUnit* spy = UnitOf<CSpyUnit>();
  if (spy == nullptr) return false;
  for (const CPictureObject& p : m_picture) {
    if (p.object != object || p.tag != kTagSpyMarker) continue;
    // The pending command says which mission the marker belongs to, so it is copied before it is
    // reset below. The marker's fields are copied too, so the mission does not depend on the
    // picture list.
    const int id = m_nPendingCommand;
    const u32 kind = p.kind;
    void* record = const_cast<void*>(p.record);
    const CMapPoint cell = p.cell;
    const bool person = IsSpyPersonButton(id);
    CGeneral* target = nullptr;
    if (person) {
      if (kind == kTargetKindCity) {
        // The persons are filtered with the same test that set the marker, so the list offers only
        // those the mission may be tried on.
        CGeneralList candidates;
        for (CGeneral* g : static_cast<CCity*>(record)->Persons())
          if (SpyMay(spy, id, g)) candidates.AddTail(g);
        target = ShowGeneralList(candidates, true, 0);
        // Closing the list without a choice returns before the pending command is cleared and the
        // dialog hidden, so the markers stay and the player can click again.
        if (target == nullptr) return true;
      } else {
        target = static_cast<CGeneral*>(record);
      }
    }
    m_nPendingCommand = 0;
    Hide();
    // Stays -1 if no branch matches, and EndDirectCommand then treats the command as not carried
    // out. The cast for 1171 relies on the markers of that button being set only for units that
    // passed CanDisrupt.
    int result = -1;
    if (person)
      result = SpyRun(spy, id, target);
    else if (id == 1167)
      result = spy->Dispute(static_cast<CGeneral*>(record));
    else if (id == 1160)
      result = kind == kTargetKindCity ? spy->SabotageCity(static_cast<CCity*>(record)) : spy->SabotageCell(cell);
    else if (id == 1171)
      result = spy->Disruption(static_cast<CArmyUnit*>(record));
    EndDirectCommand(result);
    return true;
  }
  return false;
}

void CUserSpyDlg::ChooseAction() {
  const int answer = RunMenu<CSpyActionDlg>();
  if (answer == kUnitActionNone) return;
  m_nPendingAction = static_cast<u8>(answer);
  ChooseTarget();
}

void CUserSpyDlg::ChooseTarget() {
  if (CTarvas3Frame::IsPromptOpen()) return;
  CSpyUnit* spy = UnitOf<CSpyUnit>();
  if (spy == nullptr) return;
  const u32 action = CurrentAction();
  // Sabotage may aim at a city from the list or at a facility picked on the map. The answer -1, or
  // a list left without a choice, drops the pending action and leaves the former order alone.
  if (action == kUnitActionSabotage) {
    const int answer = AskTargetKind("도시", "시설", kUnitActionSabotage);
    if (answer == 0) {
      CCityList cities;
      CollectCities(cities, [spy](CCity* c) { return spy->CheckCityTarget(c, false); });
      if (CCity* city = ChooseCityFor(cities, "파괴", 0))
        SetTargetCity(city, true);
      else
        m_nPendingAction = kNoAction;
    } else if (answer == 1) {
      PickOnMap(kUnitActionSabotage);
    } else {
      m_nPendingAction = kNoAction;
    }
    return;
  }
  if (action == kUnitActionDispute) {
    CNationList nations;
    for (u32 n = 0; n < kNationCount; ++n) {
      CNation* nation = g_World.Nation(n);
      CGeneral* king = nation->Exists() ? nation->King() : nullptr;
      // Unlike the direct command, this list is not limited to kings near the spy's cell by any
      // test here; CheckKingTarget alone decides.
      if (king != nullptr && spy->CheckKingTarget(king, false)) nations.AddTail(nation);
    }
    CNation* chosen = ChooseNation(nations, "분쟁을 걸 나라를 선택해 주십시오.", nullptr, true);
    if (chosen != nullptr && chosen->King() != nullptr)
      SetTargetGeneral(chosen->King(), true);
    else
      m_nPendingAction = kNoAction;
    return;
  }
  CUserUnitDlg::ChooseTarget();
}

// ---------------------------------------------------------------- the caravan

IMPLEMENT_DYNAMIC(CUserCaravanDlg, CUserUnitDlg)

CUserCaravanDlg::CUserCaravanDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 192, pParent) {}

bool CUserCaravanDlg::CreateCommandPage(CTabCtrl*) { return MakePage<CCaravanCmdPage>(this, m_pPage); }

void CUserCaravanDlg::EnablePage(CUnitCmdPage* page) {
  CCaravanUnit* caravan = UnitOf<CCaravanUnit>();
  // The null case ends in MayActOutside, so FindNeighbourTradeCity is called only on a caravan
  // that has not acted and is outside its home city.
  EnableIn(page, 1079, MayActOutside(caravan) && caravan->FindNeighbourTradeCity() != nullptr);
  FocusIn(page, 1079);
}

void CUserCaravanDlg::OnPageCommand(int id) {
  CCaravanUnit* caravan = UnitOf<CCaravanUnit>();
  if (caravan == nullptr || id != 1079) return;
  if (!BeginDirectCommand(1079, kTagCaravanMarker)) return;
  // The search stops at the first city the caravan can trade with, so at most one marker appears.
  // With such cities at positions 1 and 3, only the south-eastern one at 1 is marked.
  for (int d = 0; d < 4; ++d) {
    const CMapPoint cell = PositionCell(caravan, d);
    if (!cell.IsValid()) continue;
    if (CCity* city = g_World.Map().CitySiteAt(cell); city != nullptr && caravan->CanTradeWith(city)) {
      AddPictureObject(kTargetKindCity, city, kTagCaravanMarker, d, cell);
      break;
    }
  }
}

bool CUserCaravanDlg::OnPictureClick(CVisualObject* object) {
  CCaravanUnit* caravan = UnitOf<CCaravanUnit>();
  if (caravan == nullptr) return false;
  for (const CPictureObject& p : m_picture) {
    if (p.object != object || p.tag != kTagCaravanMarker) continue;
    auto* city = static_cast<CCity*>(const_cast<void*>(p.record));
    m_nPendingCommand = 0;
    Hide();
    EndDirectCommand(caravan->Trade(city, true));
    return true;
  }
  return false;
}

void CUserCaravanDlg::ChooseAction() {
  const int answer = RunMenu<CCaravanActionDlg>();
  if (answer == kUnitActionNone) return;
  m_nPendingAction = static_cast<u8>(answer);
  ChooseTarget();
}

void CUserCaravanDlg::ChooseTarget() {
  if (CTarvas3Frame::IsPromptOpen()) return;
  CCaravanUnit* caravan = UnitOf<CCaravanUnit>();
  if (caravan == nullptr) return;
  if (CurrentAction() != kUnitActionTrade) return CUserUnitDlg::ChooseTarget();
  CCityList cities;
  CollectCities(cities, [caravan](CCity* c) { return caravan->CheckTradeCity(c, false); });
  // The list's column set follows the product carried: product 3 gives set 8. Product 31 is the
  // exception and gives 0, the set the other kinds use for their city lists, instead of 36.
  const int columnSet = caravan->Product() != 31 ? caravan->Product() + 5 : 0;
  if (CCity* city = ChooseCityFor(cities, "교역", columnSet))
    SetTargetCity(city, true);
  else
    m_nPendingAction = kNoAction;
}

// ---------------------------------------------------------------- the migration

IMPLEMENT_DYNAMIC(CUserMigrationDlg, CUserUnitDlg)

CUserMigrationDlg::CUserMigrationDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 193, pParent) {}

bool CUserMigrationDlg::CreateCommandPage(CTabCtrl*) { return MakePage<CMigrationCmdPage>(this, m_pPage); }

void CUserMigrationDlg::EnablePage(CUnitCmdPage* page) {
  CMigrationUnit* migration = UnitOf<CMigrationUnit>();
  // MayActOutside is not used here: being in the home city is not tested, and CanSettleAt alone
  // judges the place. The null test has to stand first.
  EnableIn(page, 1161, migration != nullptr && !migration->HasActed() && CMigrationUnit::CanSettleAt(migration->Position()));
  FocusIn(page, 1161);
}

void CUserMigrationDlg::OnPageCommand(int id) {
  CMigrationUnit* migration = UnitOf<CMigrationUnit>();
  if (migration == nullptr || id != 1161) return;
  // Settling concerns only the unit's own cell, so it runs at once without markers or a pending
  // command. This kind therefore needs no picture click of its own.
  Hide();
  EndDirectCommand(migration->Settle(true));
}

void CUserMigrationDlg::ChooseAction() {
  const int answer = RunMenu<CMigrationActionDlg>();
  if (answer == kUnitActionNone) return;
  m_nPendingAction = static_cast<u8>(answer);
  // This kind has no target choice of its own, so the call reaches the general one of
  // CUserUnitDlg.
  ChooseTarget();
}

// ---------------------------------------------------------------- the move unit

IMPLEMENT_DYNAMIC(CUserMoveDlg, CUserUnitDlg)

CUserMoveDlg::CUserMoveDlg(CWnd* pParent) : CUserUnitDlg(kUnitWindowKey, 194, pParent) {}

void CUserMoveDlg::Refresh(bool update) {
  CUserUnitDlg::Refresh(update);
  // The base refresh comes first, so the order lines are written last and from the dialog's
  // current order fields. Without a selected unit they are left alone.
  if (Unit() != nullptr) ShowOrder(update);
}

// The order lines of this kind stand in the dialog itself, so the dialog passes itself as the
// window that holds the statics and the target button.
void CUserMoveDlg::ShowOrder(bool update) { ShowOrderLines(this, m_nOrderAction, m_nTargetKind, m_nTargetId, update); }

void CUserMoveDlg::ChooseAction() {
  const int answer = RunMenu<CMoveActionDlg>();
  if (answer == kUnitActionNone) return;
  m_nPendingAction = static_cast<u8>(answer);
  ChooseTarget();
}

BOOL CUserMoveDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The action, target and cancel buttons also sit on this dialog, which is why their clicks are
  // taken here. Everything else, including other notifications from the same buttons, goes on to
  // the base.
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 1130: ChooseAction(); return TRUE;
      case 1152: ChooseTarget(); return TRUE;
      case 1129: CancelOrder(); return TRUE;
      default: break;
    }
  }
  return CUserUnitDlg::OnCommand(wParam, lParam);
}
