// A city's own commands: giving it up with the player's answers scripted, banquets, sending a
// person out to recruit and the test of a city hemmed in by enemy armies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/boxes/GameMessages.h"
#include "units/army/ArmyUnit.h"
#include "units/MoveUnit.h"
#include "units/work/WorkUnit.h"
#include "world/city/city_fixture.h"
#include "world/map/CellRules.h"
#include "world/person/Wife.h"

namespace {

// Sets up a player's nation with two cities, the second holding its king, and an enemy nation with
// one. The dialogs are replaced by stubs that count their calls and return the scripted s_answer
// and s_choice, so a test can tell which questions were asked and choose the reply.
class CityCommandTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    // The base fixture resets neither the wives nor the chronicle nor the player nations, so that
    // is done here. Entries from an earlier test would otherwise be found by checks such as the
    // one on chronicle event 0.
    g_World.ResetWives(0);
    g_World.Chronicle().Clear();
    g_World.ClearPlayerNations();
    ResetGameMessageServices();
    // These members are static and outlive a test, so each one starts again from no calls, the
    // answer yes and no chosen city.
    s_asked = 0;
    s_chosen = 0;
    s_answer = true;
    s_choice = nullptr;
    // The stubs capture nothing and reach the script through the static members. That is why the
    // counters and answers can't be ordinary members of the fixture.
    g_GameMessageServices.m_askYesNo = [](const char*) {
      ++s_asked;
      return s_answer;
    };
    g_GameMessageServices.m_chooseCity = [](CCityList&, CCityList*, const char*, int, bool) {
      ++s_chosen;
      return s_choice;
    };
    LoadNumberedMessages({1201, 1226, 9007, 9259});
    m_nation = MakeNation(0);
    m_nation->CodeField() = 30;
    MakePlayer(m_nation);
    m_city = MakeCity(0, m_nation, CMapPoint(50, 50));
    m_city->StyleField() = 3;
    m_other = MakeCity(1, m_nation, CMapPoint(90, 50));
    MakeGeneral(0, m_other);  // the king lives in the other city
    m_enemy = MakeNation(1);
    m_enemyCity = MakeCity(2, m_enemy, CMapPoint(50, 90));
    MakeGeneral(1, m_enemyCity);
    // Territory is claimed only once all the cities are placed, in the order of the city list.
    for (CCity* city : g_World.CityList()) city->ClaimTerritory();
  }
  void TearDown() override {
    // The services are global, so stubs left installed would go on answering for tests outside
    // this class.
    ResetGameMessageServices();
    g_World.ClearPlayerNations();
    CityTest::TearDown();
  }
  static inline int s_asked = 0;
  static inline int s_chosen = 0;
  static inline bool s_answer = true;
  static inline CCity* s_choice = nullptr;
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CCity* m_other = nullptr;
  CNation* m_enemy = nullptr;
  CCity* m_enemyCity = nullptr;
};

// ---- giving a city up ----

TEST_F(CityCommandTest, AnEmptyCityAsksOnlyForTheConfirmation) {
  s_answer = false;
  // The checksum of the world is compared before and after, which shows that a refused command
  // changed nothing without checking field by field.
  const std::uint64_t before = g_World.Checksum();
  EXPECT_FALSE(AbandonCity(m_city));
  // With nobody to send away there is no need for a destination, so the choice of a city is
  // skipped.
  EXPECT_EQ(s_chosen, 0);
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(g_World.Checksum(), before);

  s_answer = true;
  EXPECT_TRUE(AbandonCity(m_city));
  EXPECT_EQ(s_chosen, 0);
  // The count runs on from the refused try above: one question for each call.
  EXPECT_EQ(s_asked, 2);
  EXPECT_FALSE(m_city->IsPlaced());
}

TEST_F(CityCommandTest, NoChosenCityCancelsBeforeTheConfirmation) {
  // A single person in the city is enough to make the command ask where everyone should go.
  MakeGeneral(5, m_city);
  s_choice = nullptr;
  const std::uint64_t before = g_World.Checksum();
  EXPECT_FALSE(AbandonCity(m_city));
  EXPECT_EQ(s_chosen, 1);
  // The destination is asked for first, and a null choice ends the command there, so the player
  // never sees the confirmation.
  EXPECT_EQ(s_asked, 0);
  EXPECT_EQ(g_World.Checksum(), before);
}

TEST_F(CityCommandTest, GivingUpACity) {
  // Persons: one with an army inside, one without a unit; a unit sent out with its leader.
  CGeneral* soldier = MakeGeneral(5, m_city);
  CArmyUnit* inside = MakeArmy(0, soldier, 100);
  CGeneral* walker = MakeGeneral(6, m_city);
  CGeneral* rider = MakeGeneral(7, m_city);
  CArmyUnit* out = MakeArmy(1, rider, 100);
  // Naming the base class calls CUnit's own Launch, without dispatch to any override in the army
  // class.
  out->CUnit::Launch(CMapPoint(55, 55), rider);
  // Units of other cities aimed at it: an enemy army, and a work unit that keeps its job's
  // action.
  CGeneral* attacker = MakeGeneral(8, m_enemyCity);
  CArmyUnit* enemy = MakeArmy(2, attacker, 100);
  enemy->CUnit::Launch(CMapPoint(50, 70), attacker);
  // Target index 0 is m_city, the city about to be given up. The work unit's order below uses the
  // same index.
  enemy->SetOrder(kUnitActionAttack, kTargetKindCity, 0);
  CGeneral* builder = MakeGeneral(9, m_other);
  CWorkUnit* work = g_World.WorkUnit(0);
  work->CUnit::Launch(CMapPoint(70, 50), builder);
  work->SetOrder(3, kTargetKindCity, 0);
  work->SetContinueFlag(true);
  // Policies naming it: an entrusted attack and a direct-rule city.
  m_enemyCity->PolicyAssign(CCity::kPolicyActiveAttack);
  // The two cities differ in policy on purpose: one is entrusted with an attack, the other is
  // under direct rule. Both must lose the target, but only the entrusted one has to change its
  // policy.
  m_enemyCity->SetDelegationTarget(m_city);
  m_other->SetDelegationTarget(m_city);
  // Its cell's neighbours: a road pointing back (north-east), a bay (south-east), a road
  // pointing away (south-west).
  CMapPoint ne = m_city->Position();
  StepMapPoint(ne, kDirectionNorthEast);
  // Road bits are one shifted by the direction. This cell lies north-east of the city, so a road
  // pointing south-west leads back to it.
  At(ne).RoadDirectionsAssign(1u << kDirectionSouthWest);
  CMapPoint se = m_city->Position();
  StepMapPoint(se, kDirectionSouthEast);
  At(se).LandTypeAssign(kLandTypeFirstBay);
  CMapPoint sw = m_city->Position();
  StepMapPoint(sw, kDirectionSouthWest);
  At(sw).RoadDirectionsAssign(1u << kDirectionSouthWest);
  // The position is copied first, because the city's record is a free slot after the command.
  const CMapPoint site = m_city->Position();
  s_choice = m_other;

  testing::internal::CaptureStderr();
  ASSERT_TRUE(AbandonCity(m_city));
  testing::internal::GetCapturedStderr();

  EXPECT_EQ(s_chosen, 1);
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(m_nation->CitiesAbandonedField(), 1);
  // Everyone goes to the chosen city, walking there.
  for (CGeneral* p : {soldier, walker, rider}) EXPECT_EQ(p->City(), m_other);
  EXPECT_GE(m_other->Units().Find(inside), 0);
  EXPECT_EQ(inside->Action(), kUnitActionMove);
  EXPECT_EQ(inside->TargetCity(), m_other);
  // The army was inside, so it has to be put on the map to walk. It must not be left standing on
  // the emptied cell.
  EXPECT_NE(inside->Position(), site);
  // This person had no unit, so a move unit is taken from the table to carry him to the new city.
  CUnit* move = walker->Unit();
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(UnitKindOf(move), kUnitKindMove);
  EXPECT_EQ(move->TargetCity(), m_other);
  EXPECT_GE(m_other->Units().Find(out), 0);
  // Orders aimed at it end; the work unit keeps its action.
  EXPECT_EQ(enemy->Action(), kUnitActionNone);
  EXPECT_EQ(enemy->TargetCity(), nullptr);
  // The continue flag keeps action 3 while the target is dropped. The enemy army has no such flag
  // and loses both.
  EXPECT_EQ(work->Action(), 3);
  EXPECT_EQ(work->TargetCity(), nullptr);
  // An attack with no target left makes no sense, so the entrusted city falls back to domestic
  // policy.
  EXPECT_EQ(m_enemyCity->Policy(), CCity::kPolicyDomestic);
  EXPECT_EQ(m_enemyCity->DelegationTargetIndex(), CCity::kNoCity);
  EXPECT_EQ(m_other->Policy(), CCity::kPolicyDirect);
  EXPECT_EQ(m_other->DelegationTargetIndex(), CCity::kNoCity);
  // The cell is empty, its roads only toward the road pointing back and the bay.
  const CMapCell& cell = At(site);
  EXPECT_EQ(cell.FacilityKindValue(), kFacilityNone);
  EXPECT_EQ(cell.TerritoryCityValue(), kTerritoryCityNone);
  EXPECT_EQ(cell.FacilityLevelValue(), 0);
  EXPECT_EQ(cell.StyleValue(), kStyleNone);
  // The cell gets a road bit for the neighbour whose road points back at it and one for the bay.
  // The south-west neighbour has a road too, but it leads away and isn't joined.
  EXPECT_EQ(cell.RoadDirectionsValue(), (1u << kDirectionNorthEast) | (1u << kDirectionSouthEast));
  // The record is a free slot that keeps its zone.
  EXPECT_FALSE(m_city->IsPlaced());
  EXPECT_EQ(m_city->Code(), CCity::kNoCode);
  EXPECT_EQ(m_city->Style(), 3);
  EXPECT_TRUE(m_city->IsUnowned());
  EXPECT_TRUE(m_city->Persons().IsEmpty());
  EXPECT_TRUE(m_city->Units().IsEmpty());
  // Find gives a negative value when the entry is absent, so these two lines check that neither
  // the world nor the nation still lists the city.
  EXPECT_LT(g_World.CityList().Find(m_city), 0);
  EXPECT_LT(m_nation->Cities().Find(m_city), 0);
  EXPECT_EQ(Map().TerritoryCityAt(CMapPoint(50, 52)), nullptr);
  // The event is the first one because SetUp cleared the chronicle. Its nation code 30 is also
  // given there.
  const CChronicleEvent* line = g_World.Chronicle().Event(0);
  EXPECT_STREQ(line->Text(), "M9259");
  EXPECT_EQ(line->Kind(), 3);
  EXPECT_EQ(line->NationCode(), 30);
}

TEST_F(CityCommandTest, WithoutAMoveUnitThePersonGoesStraightToTheChosenCity) {
  CGeneral* walker = MakeGeneral(6, m_city);
  // A culture of 0 marks a unit as in use, the same way MakeArmy takes an army. With the whole
  // table filled, no move unit is left for the walker.
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  s_choice = m_other;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(AbandonCity(m_city));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(walker->City(), m_other);
  EXPECT_TRUE(m_other->HasGeneral(walker));
  // With no unit to walk with, the person is placed in the chosen city at once instead of being
  // lost with the old one.
  EXPECT_EQ(walker->Position(), m_other->Position());
  EXPECT_EQ(walker->UnitId(), kUnitIdNone);
}

// ---- banquets ----

TEST_F(CityCommandTest, WhoCanHoldABanquet) {
  EXPECT_FALSE(m_city->CanHoldBanquet());  // no lord
  CGeneral* lord = MakeGeneral(5, m_city);
  EXPECT_FALSE(m_city->CanHoldBanquet());  // no guest, no king
  CGeneral* guest = MakeGeneral(6, m_city);
  // The guest's own position is off the city's cell, and he still counts: belonging to the city is
  // enough.
  guest->PositionField() = CMapPoint(51, 51);
  EXPECT_TRUE(m_city->CanHoldBanquet());
  lord->SetActed();
  EXPECT_FALSE(m_city->CanHoldBanquet());
  EXPECT_TRUE(m_other->CanHoldBanquet());  // the king alone
}

TEST_F(CityCommandTest, TheComputersBanquet) {
  CGeneral* lord = MakeGeneral(5, m_city);
  CGeneral* guest = MakeGeneral(6, m_city);
  // The loyalty gain is 3, as the rider's 40 to 43 shows. From 99 it would reach 102, so this
  // guest tests the stop at 100.
  guest->LoyaltyField().Assign(99);
  CGeneral* rider = MakeGeneral(7, m_city);
  CArmyUnit* army = MakeArmy(0, rider, 50);
  rider->LoyaltyField().Assign(40);
  CWife* consort = g_World.Wife(0);
  consort->Clear();
  consort->SetHusband(5);
  consort->StateAssign(CWife::kStateMarried);
  m_nation->ReignSeasonsField() = 20;

  CWifeList nobodyW;
  CGeneralList nobodyG;
  const std::uint64_t before = g_World.Checksum();
  // With both lists empty there is no banquet, so not even the lord's acted mark may change.
  m_city->HoldComputerBanquet(nobodyW, nobodyG);
  EXPECT_EQ(g_World.Checksum(), before);

  CWifeList consorts;
  consorts.AddTail(consort);
  CGeneralList guests;
  guests.AddTail(guest);
  guests.AddTail(rider);
  m_city->HoldComputerBanquet(consorts, guests);
  // No conception (the stand-in chance is 0), and still the reign's season count restarts.
  EXPECT_FALSE(consort->IsPregnant());
  EXPECT_EQ(m_nation->ReignSeasons(), 0);
  EXPECT_EQ(guest->Loyalty(), 100);
  EXPECT_EQ(rider->Loyalty(), 43);
  EXPECT_TRUE(guest->HasActed());
  // The rider leads an army, so his having acted is read from the unit.
  EXPECT_TRUE(army->HasActed());
  EXPECT_TRUE(lord->HasActed());
}

TEST_F(CityCommandTest, ThePlayersBanquetAsPrepared) {
  CGeneral* king = g_World.General(0);
  CWife* consort = g_World.Wife(0);
  consort->Clear();
  consort->SetHusband(0);
  consort->StateAssign(CWife::kStateMarried);
  m_nation->ReignSeasonsField() = 20;
  // These are static so that the stub, which captures nothing, can read and set them.
  static int s_offered = 0;
  static int s_result = 0;
  static bool s_dropConsorts = false;
  s_offered = 0;
  g_GameMessageServices.m_banquetPreparation = [](CCity*, CWifeList& consorts, CGeneralList&) {
    s_offered = consorts.GetCount();
    // The list comes by reference, so what the stub removes is also gone for the caller, just as
    // when the player strikes out consorts.
    if (s_dropConsorts) consorts.RemoveAll();
    return s_result;
  };

  // A result of 0 means the player called the banquet off, and the reign's season count stays at
  // 20.
  s_result = 0;
  m_other->HoldBanquet();
  EXPECT_EQ(s_offered, 1);
  EXPECT_EQ(m_nation->ReignSeasons(), 20);

  // The player agrees but has removed the only consort. The king has no guest either, so again
  // nothing is held.
  s_result = 1;
  s_dropConsorts = true;
  m_other->HoldBanquet();
  EXPECT_EQ(m_nation->ReignSeasons(), 20);

  s_dropConsorts = false;
  m_other->HoldBanquet();
  EXPECT_EQ(m_nation->ReignSeasons(), 0);
  EXPECT_TRUE(king->IsKing());
}

// ---- recruiting and the surrounded test ----

TEST_F(CityCommandTest, ARecruiterIsSentOut) {
  CGeneral* recruiter = MakeGeneral(5, m_city);
  CGeneral* rider = MakeGeneral(6, m_city);
  CArmyUnit* army = MakeArmy(0, rider, 50);

  testing::internal::CaptureStderr();
  m_city->AssignRecruiter(recruiter);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(recruiter->IsSentToRecruit());
  EXPECT_TRUE(recruiter->HasActed());
  EXPECT_EQ(Shown(out, 1201), 1);

  // Only the policy differs from the first call, so the missing message can only come from the
  // city no longer being under direct rule.
  m_city->PolicyAssign(CCity::kPolicyDomestic);
  testing::internal::CaptureStderr();
  m_city->AssignRecruiter(rider);
  out = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(rider->IsSentToRecruit());
  EXPECT_TRUE(army->HasActed());
  EXPECT_EQ(Shown(out, 1201), 0);  // an entrusted city says nothing
}

TEST_F(CityCommandTest, ASurroundedCityTellsItsPlayer) {
  EXPECT_TRUE(m_city->CheckNotSurrounded());
  for (u8 d = 0; d < kDirectionCount; ++d) {
    CMapPoint p = m_city->Position();
    StepMapPoint(p, d);
    // Adding 10 gives each direction its own person and army and keeps them clear of the kings at
    // 0 and 1.
    CGeneral* g = MakeGeneral(static_cast<u16>(10 + d), m_enemyCity);
    PutOnMap(MakeArmy(static_cast<u16>(10 + d), g, 50), p);
  }
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m_city->CheckNotSurrounded());
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(out, 1226), 1);

  // The armies stay where they are. The answer must still be false, and only the message depends
  // on a player owning the city.
  g_World.ClearPlayerNations();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m_city->CheckNotSurrounded());
  out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(out, 1226), 0);
}

}  // namespace
