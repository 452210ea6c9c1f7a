/*
 * Drives the world's unit controller through a player's turn: placing a new unit, moving a
 * selected one, picking a target, finishing or cancelling the command, and restoring saved
 * records. The fixture provides a commanding player and a fake window, and each test calls the
 * controller as the map and the dialogs would. Results are read from the units, the city, the
 * map's highlights and display bits, and the fixture's counters of questions and window openings.
 * Order matters in these scenarios: a state must be saved before it is changed, and a unit
 * selected or placed before it is clicked, moved or finished.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/frame/Tarvas3View.h"
#include "units/unit_fixture.h"

namespace {

class UnitControllerTest : public UnitTest {
 protected:
  // The base set-up has to run first, since it makes m_nation. Acting nation 0 in phase 3 is what
  // lets the controller command: a later test changes the phase alone to 4 and the same click is
  // no longer taken.
  void SetUp() override {
    UnitTest::SetUp();
    MakePlayer(m_nation);
    g_World.ActingNationByte() = 0;
    g_World.PhaseField() = 3;
    // The controller's offers and refreshes end up in this fake, where the picking tests read
    // them. It is a member, so each test starts with a fresh one.
    s_window = &m_window;
  }

  CUnitController& Controller() { return g_World.UnitController(); }
  // Set while a placement or a move range shows on the map; the tests read it together with the
  // highlights.
  static bool Bit0() { return g_World.Map().IsDisplayBit0Set(); }
  static bool Bit2() { return g_World.Map().IsDisplayBit2Set(); }
  // Ors the picking state in, so a range bit that is already set stays set. Bit2() reads true
  // afterwards.
  static void StartPicking() { g_World.Map().DisplayStateField() |= CWorldMap::kDisplayPicking; }

  CFakeUnitWindow m_window;
};

// The city's fields that a formation changes.
struct CCityStock {
  u16 gold, food, soldiers;
  u8 stock0, stock30;

  // Takes a copy by value, so the city can change afterwards without touching the snapshot. 0 and
  // 30 are the two product indexes that the placement test alters.
  static CCityStock Of(const CCity* c) {
    return {c->Gold(), c->Food(), c->Soldiers(), c->ProductStock(0), c->ProductStock(30)};
  }
  // Compares all five fields, so one EXPECT_EQ on two snapshots covers the whole stock.
  bool operator==(const CCityStock&) const = default;
};

// ---------------------------------------------------------------- placement

TEST_F(UnitControllerTest, ACancelledPlacementRestoresTheCityAndTheFormerUnit) {
  // The high values are there to make this general the lord once the city is sorted. The assertion
  // below confirms it, because the end of the test checks that he gets the post back.
  CGeneral* lord = MakeGeneral(10, m_city, 99, 99, 99);
  MakeGeneral(11, m_city);
  m_city->SortGenerals();
  ASSERT_EQ(m_city->Lord(), lord);
  CWorkUnit* former = g_World.WorkUnit(3);
  InsideCity(former, lord);
  m_city->DefenceField() = 800;
  m_city->GoldField() = 1000;
  m_city->FoodRef() = 2000;
  m_city->SoldiersField() = 3000;
  m_city->ProductStockField(0) = 200;
  m_city->ProductStockField(30) = 7;
  const CCityStock before = CCityStock::Of(m_city);

  // The city dialog saves the city, forms a transport from it and asks for its cell.
  Controller().SaveCityState(m_city);
  // These writes play the part of the cost of forming the unit. They must come after
  // SaveCityState, because the cancel puts back what was saved: gold returns from 400 to 1000 and
  // food from 100 to 2000.
  m_city->GoldField() = 400;
  m_city->FoodRef() = 100;
  m_city->SoldiersField() = 0;
  m_city->ProductStockField(0) = 0;
  CTransportUnit* formed = LaunchTransport(0, lord, m_city->Position());
  // The former unit goes in with the new one, so that a cancel can hand the general back to it.
  // The placement marks the city's own cell and sets bit 0.
  ASSERT_TRUE(Controller().BeginPlacement(formed, former, true));
  EXPECT_TRUE(Bit0());
  EXPECT_TRUE(Map().Cell(m_city->Position()).IsHighlighted());
  EXPECT_EQ(Controller().Mode(), 1u);

  // The player declines to stop: nothing changes.
  Answers({false});
  EXPECT_FALSE(Controller().Cancel(false));
  ASSERT_EQ(s_questions.size(), 1u);
  EXPECT_EQ(s_questions[0], "유닛의 작성을\n중지하겠습니까?");
  EXPECT_TRUE(formed->IsUsed());
  EXPECT_EQ(Controller().SelectedUnit(), formed);
  EXPECT_TRUE(Bit0());
  // Still the reduced amount: a declined question must not write the saved city back.
  EXPECT_EQ(m_city->Gold(), 400);

  // He agrees: the city is as before, the general leads his former unit again as the lord.
  Answers({true});
  EXPECT_TRUE(Controller().Cancel(false));
  EXPECT_EQ(CCityStock::Of(m_city), before);
  EXPECT_FALSE(formed->IsUsed());
  u16 id = 0;
  EXPECT_EQ(lord->UnitId(), former->GlobalId(id));
  EXPECT_EQ(m_city->Lord(), lord);
  EXPECT_EQ(lord->Position(), m_city->Position());
  // The formed unit must be gone from both places that could still refer to it, the city's unit
  // list and the map cell.
  EXPECT_EQ(m_city->Units().Find(formed), -1);
  EXPECT_EQ(Map().UnitAt(m_city->Position()), nullptr);
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
  EXPECT_FALSE(Bit0());
  EXPECT_TRUE(Map().Highlights().IsEmpty());
  EXPECT_TRUE(Controller().SavedCityState().IsEmpty());
  // One close for two cancels: the declined one left the window alone.
  EXPECT_EQ(s_windowCloses, 1);
}

TEST_F(UnitControllerTest, APlacedUnitLeavingItsCityIsPutBackAsItWas) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CTransportUnit* unit = g_World.TransportUnit(0);
  InsideCity(unit, leader);
  unit->GoldField() = 55;
  unit->SetOrder(2, 14, 9);
  // Both saves come before the placement, while the unit is still inside the city. The cancel
  // relies on them to bring back the order, the gold and the place in the city.
  Controller().SaveUnit(unit, false);
  Controller().SaveCityState(m_city);
  // The unit is its own former unit here, as it existed before the command. The question on
  // cancelling is therefore about leaving the city and not about forming a unit.
  ASSERT_TRUE(Controller().BeginPlacement(unit, unit, false));
  // Moving the placed unit to a neighbouring cell opens its window. The cancel then has to empty
  // that cell again.
  Controller().MoveUnitTo(Step(m_city->Position(), kDirectionSouthEast));
  EXPECT_EQ(unit->Position(), Step(m_city->Position(), kDirectionSouthEast));
  EXPECT_EQ(s_windowOpens, 1);

  Answers({true});
  EXPECT_TRUE(Controller().Cancel(false));
  EXPECT_EQ(s_questions.back(), "명령을 중지하고\n유닛을 원래로 되돌립니다\n\n출성을 중지하시겠습니까?  ");
  EXPECT_TRUE(unit->IsInHomeCity());
  EXPECT_TRUE(m_city->HasGeneral(leader));
  EXPECT_EQ(unit->Position(), m_city->Position());
  EXPECT_EQ(unit->Action(), 2);
  EXPECT_EQ(unit->TargetId(), 9);
  EXPECT_EQ(unit->Gold(), 55);
  EXPECT_EQ(Map().UnitAt(Step(m_city->Position(), kDirectionSouthEast)), nullptr);
}

TEST_F(UnitControllerTest, NoCellToPlaceOnOffersTheCity) {
  CGeneral* leader = MakeGeneral(10, m_city);
  // Mountains on every neighbouring cell leave the unit no place to go, so BeginPlacement has to
  // ask whether it should enter the city instead.
  for (u8 d = 0; d < kDirectionCount; ++d) At(Step(m_city->Position(), d)).LandTypeAssign(kLandMountains);
  CTransportUnit* unit = LaunchTransport(0, leader, m_city->Position());
  // No answer was set up, and the offer counts as declined: BeginPlacement returns false and
  // leaves it to the caller to cancel.
  EXPECT_FALSE(Controller().BeginPlacement(unit, nullptr, false));
  ASSERT_EQ(s_questions.size(), 1u);
  EXPECT_NE(s_questions[0].find("배치할 장소가\n없습니다.\n"), std::string::npos);
  EXPECT_TRUE(Controller().Cancel(true));  // the caller cancels, without a question
  EXPECT_FALSE(unit->IsUsed());

  // The same leader can form a second unit because the cancel has released him from the first.
  CTransportUnit* again = LaunchTransport(1, leader, m_city->Position());
  Answers({true});
  // With yes the unit goes into the city at once and the command is over, so nothing stays
  // selected and FinishCommand isn't needed.
  EXPECT_TRUE(Controller().BeginPlacement(again, nullptr, false));
  EXPECT_TRUE(again->IsInHomeCity());
  EXPECT_TRUE(m_city->HasGeneral(leader));
  EXPECT_FALSE(again->HasActed());  // it never left its cell
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
}

TEST_F(UnitControllerTest, AMigrationPlacedOutOfItsCityHalvesTheDefence) {
  // Round 1 places the unit out of the city, round 0 merely selects it. The mode also picks the
  // unit slot and the general (11, then 10), so the rounds share neither.
  for (const u32 mode : {1u, 0u}) {
    SCOPED_TRACE(mode);
    m_city->DefenceField() = 400;
    // Each round starts again from defence 400, so the scale has to be set to match: 4 here.
    // Otherwise the second round would begin with the 2 that the first one left.
    m_city->ScaleRef() = m_city->ScaleFromDefense();
    // Far more soldiers than defence 200 can hold, so the cut to the new capacity shows.
    m_city->SoldiersField() = 50000;
    CMigrationUnit* unit = g_World.MigrationUnit(mode);
    unit->Launch(m_city->Position(), MakeGeneral(static_cast<u16>(10 + mode), m_city), 0, 0);
    if (mode == 1) {
      ASSERT_TRUE(Controller().BeginPlacement(unit, nullptr, false));
      Controller().MoveUnitTo(Step(m_city->Position(), kDirectionNorthEast));
    } else {
      Controller().Select(unit, true);
      EXPECT_EQ(Controller().SelectedUnit(), unit);
    }
    // The loss is taken when the command finishes. Placed: defence 400 / 2 = 200, soldiers down to
    // the capacity of 200 and scale 2. Selected: 400, 50000 and 4 stay.
    Controller().FinishCommand(false);
    EXPECT_EQ(m_city->Defence(), mode == 1 ? 200 : 400);
    EXPECT_EQ(m_city->Soldiers(), mode == 1 ? CCity::CapacityOfDefence(200) : 50000);
    EXPECT_EQ(m_city->ScaleRef(), mode == 1 ? 2 : 4);
  }
}

// ---------------------------------------------------------------- moving a selected unit

TEST_F(UnitControllerTest, ClickingTheSelectedUnitWhileItsRangeShowsOpensItsWindow) {
  CTransportUnit* unit = LaunchTransport(0, MakeGeneral(10, m_city), P(60, 60));
  // With false the move range shows first and the window stays closed; with true, as in later
  // tests, the window opens at once and no range shows.
  Controller().Select(unit, false);
  EXPECT_EQ(Controller().SelectedUnit(), unit);
  EXPECT_TRUE(Bit0());
  EXPECT_FALSE(Map().Highlights().IsEmpty());
  EXPECT_EQ(s_windowOpens, 0);

  CUnitList here;
  // The click has to carry the units on the cell, so the unit itself is in the list and the
  // controller can tell a click on it from a click on empty ground.
  Map().CollectUnitsAt(P(60, 60), here);
  EXPECT_TRUE(Controller().OnLeftClick(nullptr, here, P(60, 60)));
  EXPECT_EQ(s_windowOpens, 1);
  EXPECT_EQ(unit->Position(), P(60, 60));
  EXPECT_FALSE(Bit0());
  EXPECT_TRUE(Map().Highlights().IsEmpty());
  EXPECT_EQ(Controller().SelectedUnit(), unit);

  Controller().FinishCommand(false);  // it did not move
  EXPECT_FALSE(unit->HasActed());
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
}

TEST_F(UnitControllerTest, AUnitMovedToAHighlightedCellHasActedWhenItsCommandEnds) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CTransportUnit* unit = LaunchTransport(0, leader, P(60, 60));
  Controller().Select(unit, false);
  const CMapPoint to = P(61, 60);
  // Makes sure that the cell is in the range. A click outside it would cancel the command instead
  // of moving the unit.
  ASSERT_TRUE(Map().Cell(to).IsHighlighted());
  CUnitList none;
  EXPECT_TRUE(Controller().OnLeftClick(nullptr, none, to));
  EXPECT_EQ(unit->Position(), to);
  EXPECT_FALSE(Bit0());
  EXPECT_EQ(s_windowOpens, 1);
  Controller().FinishCommand(false);
  // The move alone doesn't use up the turn; finishing does, for the unit and its leader both,
  // because the unit's cell has changed.
  EXPECT_TRUE(unit->HasActed());
  EXPECT_TRUE(leader->HasActed());
}

TEST_F(UnitControllerTest, CancellingAMoveTakesTheUnitBack) {
  CArmyUnit* army = MakeArmy(0, MakeGeneral(10, m_city), 300);
  army->Launch(P(60, 60), g_World.General(10));
  Controller().Select(army, false);
  CUnitList none;
  Controller().OnLeftClick(nullptr, none, P(61, 60));
  ASSERT_EQ(army->Position(), P(61, 60));
  // Changes the army after its move, so that the cancel has to restore its contents as well as its
  // cell: 10 goes back to 300.
  army->TroopSlot(0).SoldiersField().Assign(10);
  EXPECT_TRUE(Controller().Cancel(false));  // nothing to ask outside target picking
  EXPECT_TRUE(s_questions.empty());
  EXPECT_EQ(army->Position(), P(60, 60));
  EXPECT_EQ(Map().UnitAt(P(60, 60)), army);
  EXPECT_EQ(Map().UnitAt(P(61, 60)), nullptr);
  EXPECT_EQ(army->TroopSlot(0).Soldiers(), 300);
  EXPECT_FALSE(army->HasActed());
}

TEST_F(UnitControllerTest, AClickElsewhereCancelsTheRange) {
  CTransportUnit* unit = LaunchTransport(0, MakeGeneral(10, m_city), P(60, 60));
  Controller().Select(unit, false);
  CUnitList none;
  // Far outside the range of a unit at (60, 60). The click is still consumed, but it ends the
  // selection without a move.
  EXPECT_TRUE(Controller().OnLeftClick(nullptr, none, P(120, 120)));
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
  EXPECT_FALSE(Bit0());
  EXPECT_EQ(unit->Position(), P(60, 60));

  // Without a command in progress the click is the controller's only while it may command.
  EXPECT_FALSE(Controller().OnLeftClick(nullptr, none, P(60, 60)));
  Controller().Select(unit, true);
  EXPECT_FALSE(Bit0());
  EXPECT_EQ(s_windowOpens, 1);
  EXPECT_TRUE(Controller().OnLeftClick(nullptr, none, P(60, 60)));
  // The phase is the one thing changed since the click above was taken, so this shows that the
  // controller asks for it on the click itself and not just at selection.
  g_World.PhaseField() = 4;
  EXPECT_FALSE(Controller().OnLeftClick(nullptr, none, P(60, 60)));
}

TEST_F(UnitControllerTest, AnotherNationsUnitOnlyShowsItsWindow) {
  CTransportUnit* theirs = LaunchTransport(0, MakeGeneral(20, m_enemyCity), P(60, 60));
  // False would show the range for a unit of one's own. Here the window opens directly, no range
  // appears and CanCommand is false.
  Controller().Select(theirs, false);
  EXPECT_EQ(Controller().SelectedUnit(), theirs);
  EXPECT_FALSE(Bit0());
  EXPECT_EQ(s_windowOpens, 1);
  EXPECT_FALSE(Controller().CanCommand());
  EXPECT_TRUE(Controller().Cancel(false));
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
}

// ---------------------------------------------------------------- target picking

TEST_F(UnitControllerTest, PickingATargetOffersCityUnitAndCellInTurn) {
  CMoveUnit* unit = LaunchMove(0, MakeGeneral(10, m_city), P(60, 60));
  CTransportUnit* other = LaunchTransport(0, MakeGeneral(11, m_city), P(62, 60));
  Controller().Select(unit, true);
  StartPicking();
  CUnitList units;
  units.AddTail(other);

  // Nothing taken: the picking goes on.
  EXPECT_TRUE(Controller().OnLeftClick(m_city, units, P(62, 60)));
  // Each offer was refused, so the click went through all three in this order: the city, then the
  // unit, then the bare cell.
  EXPECT_EQ(m_window.m_offered, (std::vector<std::string>{"city", "unit", "cell"}));
  EXPECT_TRUE(Bit2());

  // The cell is taken: the picking ends and the dialog shows again.
  m_window.m_offered.clear();
  // Makes the fake accept this cell. Without a city in the click, the offers then begin with the
  // unit.
  m_window.m_takeCell = P(62, 60);
  // Select has already opened the window once, so the test counts from here and expects one more.
  const int opens = s_windowOpens;
  EXPECT_TRUE(Controller().OnLeftClick(nullptr, units, P(62, 60)));
  EXPECT_EQ(m_window.m_offered, (std::vector<std::string>{"unit", "cell"}));
  EXPECT_FALSE(Bit2());
  EXPECT_EQ(s_windowOpens, opens + 1);
  EXPECT_EQ(Controller().SelectedUnit(), unit);
}

TEST_F(UnitControllerTest, ARightClickEndsThePickingWithoutAQuestion) {
  CMoveUnit* unit = LaunchMove(0, MakeGeneral(10, m_city), P(60, 60));
  Controller().Select(unit, true);
  StartPicking();
  EXPECT_TRUE(Controller().OnRightClick());
  EXPECT_FALSE(Bit2());
  EXPECT_TRUE(s_questions.empty());
  EXPECT_EQ(m_window.m_refreshes, 1);
  EXPECT_EQ(Controller().SelectedUnit(), unit);
  // The picking is over, so a second right click has nothing to end and is left to others.
  EXPECT_FALSE(Controller().OnRightClick());

  // Cancelling while picking asks; no keeps everything.
  StartPicking();
  // Outside picking a cancel doesn't ask. With the picking bit set it does, and a no has to keep
  // both the bit and the selection.
  Answers({false});
  EXPECT_FALSE(Controller().Cancel(false));
  EXPECT_EQ(s_questions.back(), "명령을 중지하시겠습니까?");
  EXPECT_TRUE(Bit2());
  Answers({true});
  EXPECT_TRUE(Controller().Cancel(false));
  EXPECT_FALSE(Bit2());
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
}

TEST_F(UnitControllerTest, TheHoverMarkFollowsTheMouseWhilePicking) {
  CMoveUnit* unit = LaunchMove(0, MakeGeneral(10, m_city), P(60, 60));
  CTarvas3View left;
  CTarvas3View right;
  CUnitList none;
  EXPECT_FALSE(Controller().OnMouseMove(&left, nullptr, none, P(61, 60)));  // nothing selected
  Controller().Select(unit, true);
  StartPicking();
  // The fake accepts this cell, so hovering over it gives flags 1. The cell (62, 60) is refused
  // and gives 0, although the mark still moves there.
  m_window.m_takeCell = P(61, 60);
  EXPECT_TRUE(Controller().OnMouseMove(&left, nullptr, none, P(61, 60)));
  EXPECT_EQ(Controller().HoverPane(), &left);
  EXPECT_EQ(Controller().HoverCell(), P(61, 60));
  EXPECT_EQ(Controller().HoverFlags(), 1u);
  Controller().OnMouseMove(&right, m_city, none, P(62, 60));
  EXPECT_EQ(Controller().HoverPane(), &right);
  EXPECT_EQ(Controller().HoverFlags(), 0u);
  // Clearing goes by pane: the left one no longer holds the mark, so the right one keeps it.
  Controller().ClearHoverMark(&left);  // not the pane that holds it
  EXPECT_EQ(Controller().HoverPane(), &right);
  // A point off the map drops the mark, and pane and cell go back to null and (-1, -1).
  Controller().OnMouseMove(&right, nullptr, none, P(-1, -1));
  EXPECT_EQ(Controller().HoverPane(), nullptr);
  EXPECT_EQ(Controller().HoverCell(), CMapPoint(-1, -1));
}

// ---------------------------------------------------------------- finishing a command

TEST_F(UnitControllerTest, FinishingAnOrderEndsItAndDropsTheReplacedUnit) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* former = MakeArmy(3, leader, 200);
  InsideCity(former, leader);
  m_city->GoldField() = 100;
  m_city->FoodRef() = 200;
  CWorkUnit* unit = g_World.WorkUnit(0);
  unit->Launch(P(60, 60), leader);
  unit->SetOrder(4, 7, PackMapPoint(P(60, 60)));
  unit->SetContinueFlag(true);
  unit->SetLeaderStyleFlag(true);
  // The army is passed as the unit that the work unit replaces. It stays in use until the command
  // finishes.
  Controller().BeginPlacement(unit, former, false);
  // Takes the range down first, so that FinishCommand is called as it would be once the unit has
  // its place.
  Controller().HideMoveRange();
  Controller().FinishCommand(true);
  EXPECT_FALSE(unit->HasStandingOrder());
  EXPECT_EQ(unit->Action(), 4);  // a work unit keeps its action
  EXPECT_FALSE(unit->HasContinueFlag());
  EXPECT_FALSE(unit->HasLeaderStyleFlag());
  EXPECT_TRUE(unit->HasActed());
  EXPECT_FALSE(former->IsUsed());
  u16 id = 0;
  // Disbanding the former army must not clear the leader's link, which by now belongs to the new
  // unit.
  EXPECT_EQ(leader->UnitId(), unit->GlobalId(id));
  EXPECT_EQ(m_city->Gold(), 100);  // what the disbanded army gave back stays out
  EXPECT_EQ(m_city->Food(), 200);
}

TEST_F(UnitControllerTest, EnteringACityFromTheRange) {
  // Two cells from the unit and of the same nation, so the city lies in the move range and can be
  // entered.
  CCity* second = MakeCity(2, m_nation, P(62, 60));
  CGeneral* leader = MakeGeneral(10, m_city);
  CWorkUnit* unit = g_World.WorkUnit(0);
  unit->Launch(P(60, 60), leader);
  Controller().Select(unit, false);
  ASSERT_TRUE(Map().Cell(second->Position()).IsHighlighted());
  CUnitList none;

  // Declined: nothing happens.
  Controller().OnLeftClick(second, none, second->Position());
  EXPECT_EQ(unit->Position(), P(60, 60));
  EXPECT_EQ(s_questions.back(), "City에 입성합니다.\n괜찮습니까?");
  EXPECT_TRUE(Bit0());

  Answers({true});
  // Yes makes the entry complete in one click: the leader changes city, the unit has acted and the
  // selection ends without a call of FinishCommand.
  Controller().OnLeftClick(second, none, second->Position());
  EXPECT_TRUE(unit->IsInHomeCity());
  EXPECT_EQ(leader->City(), second);
  EXPECT_EQ(m_window.m_roadsDropped, 1);  // a work unit's lone road is dropped first
  EXPECT_TRUE(unit->HasActed());
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
}

// ---------------------------------------------------------------- saved records

TEST_F(UnitControllerTest, RestoringARecordTakesOnlyTheOneThatWasSaved) {
  CArmyUnit* a = MakeArmy(0, MakeGeneral(10, m_city), 300);
  CArmyUnit* b = MakeArmy(1, MakeGeneral(11, m_city), 500);
  CTransportUnit* t = LaunchTransport(0, MakeGeneral(12, m_city), P(60, 60));

  // Nothing saved: nothing changes.
  Controller().RestoreUnit(a, false);
  EXPECT_EQ(a->TroopSlot(0).Soldiers(), 300);

  Controller().SaveUnit(a, true);
  Controller().SaveUnit(t, true);  // armies only: the army stays saved
  a->TroopSlot(0).SoldiersField().Assign(1);
  // The saved record belongs to another army, so this must neither change b nor use the record up.
  // The restore of a further down still depends on it.
  Controller().RestoreUnit(b, true);  // another army
  EXPECT_EQ(b->TroopSlot(0).Soldiers(), 500);
  t->GoldField() = 9;
  Controller().RestoreUnit(t, false);  // another kind
  EXPECT_EQ(t->Gold(), 9);
  EXPECT_TRUE(t->IsUsed());
  Controller().RestoreUnit(a, true);
  EXPECT_EQ(a->TroopSlot(0).Soldiers(), 300);

  // The city state: nothing saved does nothing, and a state is written back once.
  m_city->GoldField() = 5;
  Controller().RestoreCityState(m_city);
  EXPECT_EQ(m_city->Gold(), 5);
  // The first restore brings gold back from 6 to 5 and uses the saved state up. The second finds
  // nothing, and the 6 stays.
  Controller().SaveCityState(m_city);
  m_city->GoldField() = 6;
  Controller().RestoreCityState(m_city);
  EXPECT_EQ(m_city->Gold(), 5);
  m_city->GoldField() = 6;
  Controller().RestoreCityState(m_city);
  EXPECT_EQ(m_city->Gold(), 6);
}

}  // namespace
