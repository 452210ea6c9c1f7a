/*
 * Carries one unit through a player's command, from selection through movement or target picking
 * to its end or withdrawal. BeginCommand records the unit, its city, leader and position, and
 * EndSelection forgets them. In between, the map's display state tells the stage, either
 * highlighted cells for a move or placement or the picking of a target, and the mouse handlers and
 * Cancel branch on it. Cancel rolls back from the saved unit and city records, while FinishCommand
 * makes the result final. Because EndSelection also discards the saved records, saving for a new
 * selection has to follow the cancelling of the old one.
 */
#include "units/command/UnitController.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "units/command/UnitWindow.h"
#include "world/map/CellRules.h"
#include "world/World.h"

namespace {

// Map update hints and object classes.
constexpr u32 kHintAdd = 1;
constexpr u32 kHintRemove = 2;
constexpr u32 kHintUpdate = 3;
constexpr u32 kHintMarksGone = 4;
constexpr u32 kHintHover = 20;
constexpr u32 kClassHighlights = 23;
constexpr u32 kClassCell = 7;
constexpr WPARAM kCommandCentreForced = 246;

constexpr u32 kMaxCityValue = 50000;

// The text goes in as an argument and not as the format, so a percent sign in it is shown as it
// is.
bool DefaultAskYesNo(const char* text) { return GameAskYesNo("%s", text); }
bool DefaultAskOkCancel(const char* text) { return GameAskOkCancel("%s", text); }

constexpr CUnitControllerServices kDefaultServices = {
    DefaultAskYesNo, DefaultAskOkCancel,       ChooseUnitFromList,
    CTarvas3Frame::OpenUnitWindow, CTarvas3Frame::CloseUnitWindow, CTarvas3Frame::UnitWindow,
};

// A question with the city's name in it.
bool AskOkCancelAbout(const char* format, const CCity* city) {
  // The format must take exactly one string. A missing city gives an empty name, and a text over
  // 255 bytes is cut.
  char text[256];
  std::snprintf(text, sizeof text, format, city ? city->Name() : "");
  return g_UnitControllerServices.m_askOkCancel(text);
}

// The acting nation when it is a human player's; null otherwise.
CNation* ActingPlayerNation() {
  // The acting byte can hold a value that is no nation, so it is checked before it is used as an
  // index.
  const u8 acting = g_World.ActingNationByte();
  if (acting >= kNationCount) return nullptr;
  CNation* nation = g_World.Nation(acting);
  return nation->IsPlayer() ? nation : nullptr;
}

// The command phase of the acting human player, who owns the unit.
bool IsOwnCommandPhase(const CUnit* unit) {
  // Narrower than CanCommand, which also accepts phases 5 to 8.
  const CNation* player = ActingPlayerNation();
  return g_World.Phase() == 3 && player && unit && unit->Nation() == player;
}

// The limit also keeps the value within 16 bits: 70000 becomes 50000 instead of wrapping to 4464.
u16 Capped(u32 v) { return static_cast<u16>(v < kMaxCityValue ? v : kMaxCityValue); }

// The record copied into the saved unit as its own kind (alternative I of the variant and on).
template <std::size_t I = 1>
void SaveRecord(CSavedUnit& saved, const CUnit* unit, u8 kind) {
  // Tries the alternatives one after another at compile-time indexes, from 1 because 0 is the
  // empty state. The cast holds only because kKind has matched the unit's kind, and a kind that
  // matches none leaves the saved record as it was.
  if constexpr (I < std::variant_size_v<CSavedUnit>) {
    using Kind = std::variant_alternative_t<I, CSavedUnit>;
    if (kind == Kind::kKind)
      saved = *static_cast<const Kind*>(unit);
    else
      SaveRecord<I + 1>(saved, unit, kind);
  }
}

// The saved record copied back, only onto the record it was taken from.
template <std::size_t I = 1>
void RestoreRecord(const CSavedUnit& saved, CUnit* unit, u8 kind) {
  if constexpr (I < std::variant_size_v<CSavedUnit>) {
    using Kind = std::variant_alternative_t<I, CSavedUnit>;
    if (kind != Kind::kKind) return RestoreRecord<I + 1>(saved, unit, kind);
    // get_if gives null when nothing or another kind was saved. With the index compared too, a
    // stale record cannot overwrite a different unit.
    const Kind* copy = std::get_if<Kind>(&saved);
    if (copy && copy->Index() == unit->Index()) *static_cast<Kind*>(unit) = *copy;
  }
}

}  // namespace

CUnitControllerServices g_UnitControllerServices = kDefaultServices;

// Puts the default functions back after some have been replaced. The controller calls its
// questions, the unit list and the unit window through this table.
void ResetUnitControllerServices() { g_UnitControllerServices = kDefaultServices; }

CUnitController::CUnitController(CWorldMap* map) : m_map(map) {}

// ---- selection ----

bool CUnitController::CanCommand() const {
  // The unit must belong to a human player's nation whose turn it is, in phase 3 or one of the
  // phases 5 to 8.
  if (!m_unit) return false;
  const CNation* nation = m_unit->Nation();
  if (!nation || !nation->IsPlayer() || g_World.ActingNationByte() != g_World.IndexOf(nation)) return false;
  const s32 phase = g_World.Phase();
  return phase == 3 || (phase >= 5 && phase <= 8);
}

// Mode 1 is the placement of a unit from its city, 0 the command of one already there; Cancel
// chooses its way back by it. The unit's record is not saved here, so callers that want it
// restored must call SaveUnit themselves.
void CUnitController::BeginCommand(CUnit* unit, u32 mode) {
  if (!unit) return;
  m_homeCity = unit->HomeCity();
  m_leader = unit->Leader();
  m_unit = unit;
  m_mode = mode;
  // Taken before anything moves: Cancel returns the unit here, and FinishCommand compares with it
  // to see whether the unit has moved.
  m_savedPosition = unit->Position();
  if (IsOwnCommandPhase(unit)) CTarvas3Frame::HideInfoWindows();
  CTarvas3Frame::CloseTooltip();
  CTarvas3App::SendCommandToMainView(kCommandCentreForced, reinterpret_cast<LPARAM>(unit));
  u8 kind = 0;
  CTarvas3App::UpdatePanes(kHintUpdate, unit->Kind(kind), unit, 0);
}

// The answer is false for a null unit or when the player declines the offer to enter the city. In
// the latter case the unit is already selected and stays so.
bool CUnitController::BeginPlacement(CUnit* unit, CUnit* replaced, bool leaderWasLord) {
  if (!unit) return false;
  BeginCommand(unit, 1);
  m_replacedUnit = replaced;
  m_leaderWasLord = leaderWasLord;
  if (m_map->MarkReachableCells(unit) == 0) {
    if (!AskOkCancelAbout("배치할 장소가\n없습니다.\n%s에 입성하시겠습니까?", m_homeCity)) return false;
    EnterCity(m_homeCity);
    return true;
  }
  // The home city is added after the count above, so it does not pass for a free place. Its
  // highlight lets a click on the city reach MoveUnitTo, which sends the unit back in.
  if (m_homeCity && IsMapPointInMap(m_homeCity->Position())) {
    m_map->Cell(m_homeCity->Position()).SetHighlighted(true);
    m_map->Highlights().AddCopy(m_homeCity->Position());
  }
  m_map->DisplayStateField() |= CWorldMap::kDisplayPlacement;
  CTarvas3App::UpdatePanes(kHintAdd, kClassHighlights, nullptr, kMarkHighlight);
  return true;
}

// With a unit, selects it first; with null, shows the range of the unit already selected. False
// means no cell can be reached, and the display state is then left unchanged.
bool CUnitController::ShowMoveRange(CUnit* unit) {
  if (unit) {
    // Saved before the command begins, so that the record holds the unit's state from before it.
    SaveUnit(unit, true);
    BeginCommand(unit, 0);
  }
  if (m_map->MarkReachableCells(m_unit) == 0) return false;
  m_map->DisplayStateField() |= CWorldMap::kDisplayPlacement;
  CTarvas3App::UpdatePanes(kHintAdd, kClassHighlights, nullptr, kMarkHighlight);
  return true;
}

// The panes are told while the highlights are still in place, and only then are the marks and the
// display state cleared.
void CUnitController::HideMoveRange() {
  CTarvas3App::UpdatePanes(kHintMarksGone, kClassHighlights, nullptr, kMarkHighlight);
  m_map->ClearHighlights();
  m_map->DisplayStateField() &= static_cast<u8>(~CWorldMap::kDisplayPlacement);
}

void CUnitController::Select(CUnit* unit, bool withoutRange) {
  if (!unit) return;
  // While a range is shown, a click on the selected unit swaps the range for the unit window, and
  // other units are ignored.
  if (m_map->IsDisplayBit0Set()) {
    if (unit == m_unit) {
      HideMoveRange();
      g_UnitControllerServices.m_openUnitWindow();
    }
    return;
  }
  if (m_map->IsDisplayBit2Set() || unit == m_unit) return;
  // Ends the former selection, and the player may refuse. It must come before SaveUnit, because
  // EndSelection empties the saved record.
  if (!Cancel(false)) return;
  if (IsOwnCommandPhase(unit)) {
    // The range appears only for a unit that has not acted and stands outside its home city;
    // otherwise the window opens at once.
    if (!withoutRange && !unit->HasActed() && !unit->IsInHomeCity()) {
      if (!ShowMoveRange(unit)) {
        HideMoveRange();
        g_UnitControllerServices.m_openUnitWindow();
      }
      return;
    }
    SaveUnit(unit, true);
  }
  BeginCommand(unit, 0);
  g_UnitControllerServices.m_openUnitWindow();
}

// A city on the cell means entering it, which the player must confirm before anything changes. On
// open ground the unit stays selected and its window opens for the next order.
void CUnitController::MoveUnitTo(const CMapPoint& cell) {
  if (!m_unit) return;
  CCity* city = m_map->CitySiteAt(cell);
  if (city && !AskOkCancelAbout("%s에 입성합니다.\n괜찮습니까?", city)) return;
  HideMoveRange();
  m_unit->WalkToward(cell, city);
  if (!city) {
    g_UnitControllerServices.m_openUnitWindow();
    return;
  }
  // Must happen before EnterCity, which closes the unit window and clears m_unit through
  // FinishCommand.
  u8 kind = 0;
  if (m_unit->Kind(kind) == kUnitKindWork)
    if (CUnitWindow* window = g_UnitControllerServices.m_unitWindow()) window->DropLoneOrderRoad();
  EnterCity(city);
}

void CUnitController::EnterCity(CCity* city) {
  if (m_unit && city && !m_unit->IsInHomeCity()) m_unit->EnterCity(city);
  // Entering a city is not a completed order, so the unit counts as having acted only if its
  // position has changed.
  FinishCommand(false);
}

// ---- the mouse ----

bool CUnitController::OnLeftClick(CCity* city, CUnitList& units, const CMapPoint& cell) {
  // The selected unit is looked for before the highlight, so clicking its own cell opens the
  // window and does not move it. A click outside the range cancels.
  if (m_map->IsDisplayBit0Set()) {
    if (m_unit && units.Find(m_unit) >= 0)
      Select(m_unit, false);
    else if (IsMapPointInMap(cell) && m_map->Cell(cell).IsHighlighted())
      MoveUnitTo(cell);
    else
      Cancel(false);
    return true;
  }
  if (m_map->IsDisplayBit2Set()) {
    CUnitWindow* window = m_unit ? g_UnitControllerServices.m_unitWindow() : nullptr;
    if (!window) return true;
    // Offered in a fixed order, city, then unit, then bare cell, until the window takes one. The
    // unit list is not consulted once the city is taken.
    bool taken = city && window->OnTargetCity(city);
    if (!taken) {
      CUnit* unit = g_UnitControllerServices.m_chooseUnitFromList(units, true);
      taken = unit && window->OnTargetUnit(unit);
    }
    if (!taken) taken = window->OnTargetCell(cell);
    if (taken) {
      // This ends only the picking; unlike ClearMarks it leaves the route plan in place.
      EndTargetPicking();
      ClosePromptWindow();
      g_UnitControllerServices.m_openUnitWindow();
    }
    return true;
  }
  // With neither stage active the click changes nothing here, and the answer only tells whether
  // the selected unit can be commanded.
  return CanCommand();
}

bool CUnitController::OnRightClick() {
  if (!m_unit) return false;
  // May be false although a unit is selected, when the player declines to cancel.
  if (m_map->IsDisplayBit0Set()) return Cancel(false);
  if (m_map->IsDisplayBit2Set()) {
    ClearMarks();
    return true;
  }
  return false;
}

bool CUnitController::OnMouseMove(CTarvas3View* pane, CCity* city, CUnitList& units, const CMapPoint& cell) {
  if (!m_unit || !m_map->IsDisplayBit2Set()) return false;
  if (!IsMapPointInMap(cell)) {
    ClearHoverMark(pane);
    return true;
  }
  bool valid = false;
  if (CUnitWindow* window = g_UnitControllerServices.m_unitWindow()) {
    // The cell counts as valid if its city, one of its units or the cell itself would do as a
    // target. Once one check succeeds, the later ones are skipped.
    valid = city && window->CheckTargetCity(city, false);
    for (CUnit* unit : units) valid = valid || window->CheckTargetUnit(unit, false);
    valid = valid || window->CheckTargetCell(cell, false);
  }
  SetHoverMark(pane, cell, valid);
  return true;
}

// Only one pane carries the mark, so the former pane is told to drop it when the mouse enters
// another. The new hint is sent only when pane, cell or validity changes, which spares a repaint
// for each movement inside one cell.
void CUnitController::SetHoverMark(CTarvas3View* pane, const CMapPoint& cell, bool valid) {
  const u32 flags = valid ? 1 : 0;
  if (m_hoverPane && m_hoverPane != pane) m_hoverPane->OnUpdateHint(kHintMarksGone, 0, nullptr, kMarkHover);
  if (pane && (pane != m_hoverPane || cell != m_hoverCell || flags != m_hoverFlags))
    pane->OnUpdateHint(kHintHover, kClassCell, &cell, flags);
  m_hoverPane = pane;
  m_hoverCell = cell;
  m_hoverFlags = flags;
}

void CUnitController::ClearHoverMark(CTarvas3View* pane) {
  // A pane that does not hold the mark cannot clear the one shown in another.
  if (!pane || pane != m_hoverPane) return;
  pane->OnUpdateHint(kHintMarksGone, 0, nullptr, kMarkHover);
  m_hoverPane = nullptr;
  m_hoverCell = CMapPoint();
  m_hoverFlags = 0;
}

void CUnitController::EndTargetPicking() {
  ClearHoverMark(m_hoverPane);
  m_map->DisplayStateField() &= static_cast<u8>(~CWorldMap::kDisplayPicking);
}

// The planned directions are cleared through the highlight list, so the list may be emptied only
// after the loop. Bay cells keep their value.
void CUnitController::ClearRoutePlan() {
  CTarvas3App::UpdatePanes(kHintMarksGone, 0, nullptr, kMarkRoutePlan);
  for (const CMapPoint& p : m_map->Highlights()) {
    CMapCell& cell = m_map->Cell(p);
    if (!cell.IsBay()) cell.PlannedRoadDirectionsAssign(0);
  }
  m_map->Highlights().RemoveAll();
}

// Gives up the picking alone: the unit stays selected and its window is refreshed for another
// order.
void CUnitController::ClearMarks() {
  ClearRoutePlan();
  EndTargetPicking();
  ClosePromptWindow();
  if (CUnitWindow* window = g_UnitControllerServices.m_unitWindow()) window->Refresh(true);
}

// ---- ending a command ----

bool CUnitController::Cancel(bool quiet) {
  // With no unit, or one the player may not command, there is nothing to roll back and only the
  // selection ends.
  if (!CanCommand()) {
    EndSelection(false, false, kHintUpdate, false);
    return true;
  }
  // The panes are told of a change, or of a removal when a placement is undone.
  u32 hint = kHintUpdate;
  if (m_map->IsDisplayBit0Set()) {
    if (m_mode == 1) {
      const char* question = m_unit == m_replacedUnit ? " 중지하시겠습니까?  " : "유닛의 작성을\n중지하겠습니까?";
      if (!quiet && !g_UnitControllerServices.m_askYesNo(question)) return false;
      HideMoveRange();
      UndoPlacement();
      hint = kHintRemove;
    } else {
      // The unit has not walked yet while its range is shown, so no question is asked and no move
      // back is needed.
      HideMoveRange();
      RestoreUnit(m_unit, true);
    }
  } else if (!m_unit->IsInHomeCity()) {
    const bool picking = m_map->IsDisplayBit2Set();
    if (m_mode == 1) {
      if (!quiet) {
        if (m_map->IsCitySite(m_unit->Position()))
          GameMessage("%s", "명령을 중지하고,\n유닛을 원래로 되돌립니다\n\n명령을 중지하시겠습니까?");
        else if (!g_UnitControllerServices.m_askYesNo(
                     "명령을 중지하고\n유닛을 원래로 되돌립니다\n\n출성을 중지하시겠습니까?  "))
          return false;
      }
      UndoPlacement();
      hint = kHintRemove;
    } else {
      if (picking && !quiet && !g_UnitControllerServices.m_askYesNo("명령을 중지하시겠습니까?")) return false;
      // The move back applies to every kind of unit, whereas the saved record is put back for
      // armies only.
      m_unit->MoveTo(m_savedPosition);
      RestoreUnit(m_unit, true);
    }
    if (picking) {
      ClearRoutePlan();
      EndTargetPicking();
      ClosePromptWindow();
    }
  }
  // A new road still in use is reset here, while the window that gives access to it is open;
  // EndSelection closes it.
  if (CUnitWindow* window = g_UnitControllerServices.m_unitWindow())
    if (CRoad* road = window->NewRoad(); road && road->InUse()) road->Reset();
  // The hint is forced because an undone unit may be unused or back in its city, and EndSelection
  // would otherwise skip it.
  EndSelection(false, true, hint, true);
  return true;
}

// Puts the leader back into the city, then either disbands the newly made unit or returns the
// existing one to its home. The test for HasGeneral keeps the leader from being entered twice.
void CUnitController::UndoPlacement() {
  if (!m_unit) return;
  CCity* home = m_homeCity;
  if (m_leader && m_leader->IsUnitInCity() && home) {
    m_leader->PositionField() = home->Position();
    if (!home->HasGeneral(m_leader)) home->AddGeneral(m_leader, m_leaderWasLord);
  }
  if (m_unit != m_replacedUnit) {
    m_unit->Disband(true, true);
    if (m_replacedUnit && m_leader) {
      u16 id = kUnitIdNone;
      // After the new unit is gone, the leader is tied again to the unit it was meant to replace.
      m_leader->SetUnit(m_replacedUnit->GlobalId(id));
    }
    // Comes last, so that the saved figures overwrite whatever the disbanding did to the city.
    RestoreCityState(home);
    return;
  }
  if (!m_unit->IsInHomeCity() && home) {
    home->RemoveUnit(m_unit);
    m_unit->MoveTo(home->Position());
    m_unit->RemoveFromMap();
  }
  // Unlike the other restores, this one takes back a saved record of any kind.
  RestoreUnit(m_unit, false);
  RestoreCityState(home);
}

void CUnitController::FinishCommand(bool orderDone) {
  if (!m_unit) return;
  u8 kind = 0;
  m_unit->Kind(kind);
  // A newly placed migration unit costs its city half the defence, rounded down: at 75 the call
  // gets 37. The soldiers are then clamped to the new state.
  if (kind == kUnitKindMigration && m_mode == 1 && m_homeCity) {
    m_homeCity->ReduceDefense(m_homeCity->Defence() / 2u, true);
    m_homeCity->ClampSoldiers();
  }
  // A unit no longer in use gets no marks. Otherwise a done order marks it as acted, and without
  // one a change of position does.
  if (m_unit->IsUsed()) {
    if (orderDone) {
      if (kind == kUnitKindWork) {
        CWorkUnit* work = static_cast<CWorkUnit*>(m_unit);
        work->ClearStandingOrder();
        work->SetLeaderStyleFlag(false);
        work->SetContinueFlag(false);
      } else {
        m_unit->ClearOrder(true);
      }
      MarkUnitActed();
    } else if (m_unit->Position() != m_savedPosition) {
      MarkUnitActed();
    }
  }
  if (m_replacedUnit && m_replacedUnit != m_unit) {
    // Gold and food are read before the replaced unit is disbanded and written back afterwards, so
    // disbanding it leaves both as they were, up to the cap.
    const u16 gold = m_homeCity ? m_homeCity->Gold() : 0;
    const u16 food = m_homeCity ? m_homeCity->Food() : 0;
    m_replacedUnit->Disband(true, false);
    if (m_leader) {
      u16 id = kUnitIdNone;
      m_leader->SetUnit(m_unit->GlobalId(id));
    }
    if (m_homeCity) {
      m_homeCity->GoldField() = Capped(gold);
      m_homeCity->FoodRef() = Capped(food);
    }
  }
  EndSelection(true, true, kHintUpdate, false);
}

// True only when this call changes the unit from not acted to acted.
bool CUnitController::MarkUnitActed() {
  if (!m_unit || !m_unit->IsUsed() || m_unit->HasActed()) return false;
  m_unit->MarkActed();
  return true;
}

void CUnitController::EndSelection(bool refreshWindows, bool showWindows, u32 hint, bool alwaysHint) {
  // The pointers are cleared before the window closes, so code run by the closing finds no
  // selection. The copy serves the last hint, sent for a unit in use outside its city or when
  // alwaysHint asks for it.
  CUnit* former = m_unit;
  m_homeCity = nullptr;
  m_leader = nullptr;
  m_unit = nullptr;
  m_replacedUnit = nullptr;
  m_savedCityState = CSavedCityState();
  // A saved record belongs to the selection that saved it.
  m_savedUnit = std::monostate{};
  if (refreshWindows) CTarvas3Frame::RefreshInfoWindows(true);
  g_UnitControllerServices.m_closeUnitWindow();
  if (former && (alwaysHint || (former->IsUsed() && !former->IsInHomeCity()))) {
    u8 kind = 0;
    CTarvas3App::UpdatePanes(hint, former->Kind(kind), former, 0);
  }
  if (showWindows) CTarvas3Frame::ShowInfoWindows();
}

// ---- saved records ----

void CUnitController::SaveUnit(const CUnit* unit, bool armiesOnly) {
  const u8 kind = UnitKindOf(unit);
  if (!unit || (armiesOnly && kind != kUnitKindArmy)) return;
  SaveRecord(m_savedUnit, unit, kind);
}

void CUnitController::RestoreUnit(CUnit* unit, bool armiesOnly) {
  const u8 kind = UnitKindOf(unit);
  if (!unit || (armiesOnly && kind != kUnitKindArmy)) return;
  RestoreRecord(m_savedUnit, unit, kind);
}

void CUnitController::SaveCityState(const CCity* city) {
  if (!city) return;
  m_savedCityState.gold = city->Gold();
  m_savedCityState.food = city->Food();
  // Stocks are copied product by product, as gold, food and soldiers are, into the one snapshot
  // RestoreCityState uses.
  for (u32 i = 0; i < CSavedCityState::kProductCount; ++i) m_savedCityState.productStocks[i] = city->ProductStock(i);
  m_savedCityState.soldiers = city->Soldiers();
}

void CUnitController::RestoreCityState(CCity* city) {
  // An empty snapshot changes nothing, so a restore without a save does not zero the city.
  if (!city || m_savedCityState.IsEmpty()) return;
  city->GoldField() = Capped(m_savedCityState.gold);
  city->FoodRef() = Capped(m_savedCityState.food);
  city->SoldiersField() = Capped(m_savedCityState.soldiers);
  for (u32 i = 0; i < CSavedCityState::kProductCount; ++i) {
    const u8 stock = m_savedCityState.productStocks[i];
    city->ProductStockField(i) = stock < CCity::kMaxStock ? stock : CCity::kMaxStock;
  }
  // Emptied after use, so that a second restore cannot set the city back again.
  m_savedCityState = CSavedCityState();
}
