// A city changing hands: the territory of a falling scale, the redraw of contested cells, a
// new owner or none, a handing over, and conquests with and without a refuge.
#include <gtest/gtest.h>

#include <vector>

#include "turn/Turn.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/city/city_fixture.h"
#include "world/person/Wife.h"

namespace {

// Starts from nation A with one city at index 0 and nation B with its king's city at index 3.
// Indexes 1 and 2 stay free for the cities a test adds. A's king, person 0, stands in no city
// until a test places him, and this decides how a conquest treats A.
class OwnershipTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    g_World.ResetWives(0);
    g_World.Chronicle().Clear();
    LoadNumberedMessages({204, 205, 9265});
    m_a = MakeNation(0);
    m_a->CodeField() = 10;
    m_b = MakeNation(1);
    m_b->CodeField() = 11;
    m_city = MakeCity(0, m_a, CMapPoint(50, 50));
    m_bCity = MakeCity(3, m_b, CMapPoint(50, 80));
    MakeGeneral(1, m_bCity);  // B's king at home
  }

  // The cells within 12 of the city that are marked as its territory.
  static std::vector<CMapPoint> Territory(const CCity* city) {
    // 12 is wider than the largest radius checked here, 10 at defence 800, so cells wrongly kept
    // outside the border would be seen as well.
    CMapPointList cells;
    cells.CollectWithin(city->Position(), 12);
    std::vector<CMapPoint> own;
    for (const CMapPoint& p : cells)
      if (IsMapPointInMap(p) && At(p).TerritoryCityValue() == g_World.IndexOf(city)) own.push_back(p);
    return own;
  }
  // A unit of the table sent out from its leader's city onto the map at the point.
  static void SendOut(CUnit* unit, CGeneral* leader, const CMapPoint& at) { unit->CUnit::Launch(at, leader); }

  CNation* m_a = nullptr;
  CNation* m_b = nullptr;
  CCity* m_city = nullptr;
  CCity* m_bCity = nullptr;
};

// ---- territory ----

TEST_F(OwnershipTest, ADefenceDropAcrossAScaleShrinksTheTerritoryAndReclaims) {
  CCity* city = MakeCity(1, m_a, CMapPoint(100, 100), 350);
  CCity* other = MakeCity(2, m_a, CMapPoint(100, 110));
  city->ClaimTerritory();
  const CMapPoint edge(100, 106);  // distance 6: radius 6 at scale 4
  const CMapPoint inner(100, 105);
  const CMapPoint near(100, 103);  // distance 3, held by the other city
  // The near cell is handed to the other city by hand. It then shows whether a drop in defence
  // redraws the territory or leaves the map alone.
  At(near).TerritoryCityAssign(g_World.IndexOf(other));
  ASSERT_EQ(At(edge).TerritoryCityValue(), 1);
  const std::vector<CMapPoint> before = Territory(city);

  // 350 to 301: the same scale, nothing on the map changes.
  city->ReduceDefense(49, true);
  EXPECT_EQ(city->Defence(), 301);
  EXPECT_EQ(city->Scale(), 4);
  EXPECT_EQ(Territory(city), before);
  EXPECT_EQ(At(near).TerritoryCityValue(), 2);

  // 301 to 300: scale 3, radius 5; the cell within 3 comes back.
  city->ReduceDefense(1, true);
  EXPECT_EQ(city->Defence(), 300);
  EXPECT_EQ(city->Scale(), 3);
  EXPECT_EQ(At(edge).TerritoryCityValue(), kTerritoryCityNone);
  EXPECT_EQ(At(inner).TerritoryCityValue(), 1);
  EXPECT_EQ(At(near).TerritoryCityValue(), 1);

  // A drop at or past the defence leaves 1.
  city->ReduceDefense(5000, false);
  EXPECT_EQ(city->Defence(), 1);
  EXPECT_EQ(city->Scale(), 1);
  EXPECT_EQ(At(inner).TerritoryCityValue(), kTerritoryCityNone);
  EXPECT_EQ(At(near).TerritoryCityValue(), 1);
}

TEST_F(OwnershipTest, AContestedCellGoesToTheLaterCityOfTheList) {
  CCity* first = MakeCity(1, m_a, CMapPoint(120, 50));
  CCity* second = MakeCity(2, m_b, CMapPoint(120, 54));
  // The cell is two away from both cities, so both claim it and only the order of the claims
  // decides.
  const CMapPoint between(120, 52);
  SeasonStepNationRefresh();
  EXPECT_EQ(At(between).TerritoryCityValue(), g_World.IndexOf(second));

  // Moving the first city to the end of the list changes nothing but the order. The cell changes
  // hands, because each city claims over what earlier ones marked.
  g_World.CityList().Remove(first);
  g_World.CityList().AddTail(first);
  SeasonStepNationRefresh();
  EXPECT_EQ(At(between).TerritoryCityValue(), g_World.IndexOf(first));
}

TEST_F(OwnershipTest, AnUnownedCityKeepsRadiusTwo) {
  CCity* city = MakeCity(1, nullptr, CMapPoint(100, 100), 800);
  EXPECT_EQ(city->TerritoryRadius(), 2);
  // Only the owner is written. Defence 800 is scale 8, so the radius goes from the fixed 2 to 8 +
  // 2 = 10.
  city->OwnerNationField() = 0;
  EXPECT_EQ(city->TerritoryRadius(), 10);
}

// ---- owners ----

TEST_F(OwnershipTest, NoOwnerBringsTheUnitsSentOutHome) {
  CGeneral* g1 = MakeGeneral(2, m_city);
  CGeneral* g2 = MakeGeneral(3, m_city);
  CGeneral* g3 = MakeGeneral(4, m_city);
  CGeneral* g4 = MakeGeneral(5, m_city);
  CArmyUnit* out1 = MakeArmy(0, g1, 100);
  SendOut(out1, g1, CMapPoint(52, 50));
  CArmyUnit* out2 = MakeArmy(1, g2, 100);
  SendOut(out2, g2, CMapPoint(54, 50));
  CArmyUnit* inside = MakeArmy(2, g3, 100);
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  // Origin 0 is m_city, so the caravan belongs to the city that is about to lose its owner.
  caravan->SetOriginCity(0);
  SendOut(caravan, g4, CMapPoint(56, 50));
  m_city->PolicyAssign(CCity::kPolicyActiveAttack);
  m_city->SetDelegationTarget(m_bCity);
  m_city->EventMarkRef(0).Set(1);

  m_city->SetOwner(nullptr, true);

  EXPECT_TRUE(m_city->IsUnowned());
  EXPECT_LT(m_a->Cities().Find(m_city), 0);
  // The army inside is disbanded, and so is the caravan on the road. The two armies sent out are
  // kept and come home.
  EXPECT_FALSE(inside->IsUsed());
  EXPECT_FALSE(caravan->IsUsed());
  // Both armies came home: a walk over the live list would have skipped one.
  for (CArmyUnit* army : {out1, out2}) {
    EXPECT_TRUE(army->IsUsed());
    EXPECT_TRUE(army->IsInHomeCity());
    EXPECT_TRUE(m_city->HasGeneral(army->Leader()));
  }
  // This list holds the units sent out of the city, so two armies that are home again no longer
  // appear in it.
  EXPECT_TRUE(m_city->Units().IsEmpty());
  EXPECT_EQ(m_city->DelegationTargetIndex(), CCity::kNoCity);
  // The policy has to go back together with the target, or the city would remain entrusted with an
  // attack on nothing.
  EXPECT_FALSE(m_city->IsDelegated());
  EXPECT_FALSE(m_city->EventMark(0));
}

TEST_F(OwnershipTest, ANewOwnerTakesTheCityIntoItsList) {
  m_city->SetOwner(m_b, false);
  EXPECT_EQ(m_city->OwnerNation(), m_b);
  // The city must leave the old nation's list as well as enter the new one. Changing the owner
  // alone would leave it listed under both.
  EXPECT_LT(m_a->Cities().Find(m_city), 0);
  EXPECT_GE(m_b->Cities().Find(m_city), 0);
}

TEST_F(OwnershipTest, HandingOverTakesTheGeneralsAndTheirUnitsAlong) {
  CGeneral* general = MakeGeneral(2, m_city);
  CGeneral* rider = MakeGeneral(3, m_city);
  CArmyUnit* army = MakeArmy(0, rider, 100);
  SendOut(army, rider, CMapPoint(53, 50));
  // City 3 belongs to B. Once the army follows its city to B, this order would be an attack on its
  // own nation.
  army->SetOrder(kUnitActionAttack, kTargetKindCity, 3);
  // A's king leads a unit of the city: it is left alone.
  CGeneral* king = MakeGeneral(0, m_city);
  CArmyUnit* kings = MakeArmy(1, king, 100);
  SendOut(kings, king, CMapPoint(55, 50));
  kings->SetOrder(kUnitActionAttack, kTargetKindCity, 3);
  // The service years are set back so that a restart can be seen: both must read 1200, the year
  // the fixture sets.
  general->ServiceYearField().Assign(1150);
  rider->ServiceYearField().Assign(1150);

  m_city->TransferTo(m_b, true);

  EXPECT_EQ(m_city->OwnerNation(), m_b);
  EXPECT_EQ(general->ServiceYear(), 1200);
  EXPECT_EQ(rider->ServiceYear(), 1200);
  // The army was out on the map when the city changed hands, and its order is still cancelled and
  // its standing order removed.
  EXPECT_EQ(army->Action(), kUnitActionNone);
  EXPECT_FALSE(army->HasStandingOrder());
  // The king doesn't go over to B with the city, so his unit keeps the attack order.
  EXPECT_EQ(kings->Action(), kUnitActionAttack);
}

TEST_F(OwnershipTest, ReleasingAnOwnedCity) {
  m_city->ClaimTerritory();
  m_city->Release();
  EXPECT_TRUE(m_city->IsUnowned());
  EXPECT_TRUE(m_a->Cities().IsEmpty());
  EXPECT_TRUE(m_city->IsInTerritory(m_city->Position()));  // redrawn at radius 2
  // This cell is three away, inside the radius 1 + 2 = 3 of an owned city with defence 100, but
  // outside the 2 that remains without an owner.
  EXPECT_EQ(At(CMapPoint(50, 53)).TerritoryCityValue(), kTerritoryCityNone);
}

// ---- conquest ----

TEST_F(OwnershipTest, ConquestWithARefugeMovesTheDefendersThere) {
  // This city is 30 cells from the lost one and the next is 100 away, so the test also shows that
  // the nearest is taken.
  CCity* refuge = MakeCity(1, m_a, CMapPoint(80, 50));
  MakeCity(2, m_a, CMapPoint(150, 50));  // farther away
  MakeGeneral(0, refuge);
  CGeneral* rider = MakeGeneral(2, m_city);
  CArmyUnit* army = MakeArmy(0, rider, 100);
  SendOut(army, rider, CMapPoint(55, 50));
  CGeneral* builder = MakeGeneral(3, m_city);
  CWorkUnit* work = g_World.WorkUnit(0);
  SendOut(work, builder, CMapPoint(57, 50));
  // Some work is left on purpose. It belongs to a job near the lost city, so the move to the
  // refuge must set it to 0.
  work->SetWorkLeft(5);
  CGeneral* defender = MakeGeneral(4, m_city);
  CArmyUnit* inside = MakeArmy(1, defender, 100);
  CGeneral* victor = MakeGeneral(5, m_bCity);
  CArmyUnit* attacker = MakeArmy(2, victor, 300);
  SendOut(attacker, victor, CMapPoint(50, 51));

  m_city->Conquer(m_b, victor);

  EXPECT_EQ(m_city->OwnerNation(), m_b);
  EXPECT_LT(m_a->Cities().Find(m_city), 0);
  EXPECT_GE(m_b->Cities().Find(m_city), 0);
  EXPECT_EQ(rider->City(), refuge);
  EXPECT_GE(refuge->Units().Find(army), 0);
  EXPECT_EQ(builder->City(), refuge);
  EXPECT_EQ(work->WorkLeft(), 0);
  // Units out on the map withdraw to the refuge, but an army caught inside is disbanded and its
  // leader keeps no link to it.
  EXPECT_FALSE(inside->IsUsed());
  EXPECT_EQ(defender->UnitId(), kUnitIdNone);
  EXPECT_TRUE(m_city->Units().IsEmpty());
  // The victor changes his home to the conquered city and becomes its lord. His army enters with
  // him, so it must also leave the list of the city it came from.
  EXPECT_EQ(victor->City(), m_city);
  EXPECT_EQ(m_city->Lord(), victor);
  EXPECT_TRUE(attacker->IsInHomeCity());
  EXPECT_LT(m_bCity->Units().Find(attacker), 0);
}

TEST_F(OwnershipTest, ConquestWithoutARefugeDecidesTheDefendersFate) {
  // B is made a player's nation so that the message counted below is shown.
  MakePlayer(m_b);
  // The lost city is A's only one and even its king is attached to it, so the defenders have
  // nowhere to go.
  CGeneral* king = MakeGeneral(0, m_city);
  CArmyUnit* kings = MakeArmy(0, king, 100);
  SendOut(kings, king, CMapPoint(52, 50));
  king->SetName("OldKing");
  for (u8 i = 0; i < 2; ++i) {
    CWife* w = g_World.Wife(i);
    w->Clear();
    w->SetHusband(0);
    w->StateAssign(CWife::kStateMarried);
    w->SetName("Consort");
  }
  CGeneral* prince = g_World.General(9);
  prince->KindAssign(CGeneral::kKindChild);
  // The prince is tied to the king only by this father index. He is in no city, so he can be
  // reached only through his father.
  prince->FatherField() = 0;

  struct Leader {
    u16 index;
    bool generated;
    // Three abilities of 50 add up to 150 and three of 51 to 153, so the two generated leaders
    // fall on either side of the limit.
    u8 ability;  // each of the three
    u8 loyalty;
  };
  // Generated with 150 dies; with 151 is released; loyal 70 remembers the conqueror, 69 not.
  const Leader leaders[] = {{2, true, 50, 50}, {3, true, 51, 50}, {4, false, 30, 70}, {5, false, 30, 69}};
  for (const Leader& l : leaders) {
    CGeneral* p = MakeGeneral(l.index, m_city, l.ability, l.ability, l.ability);
    // The id alone marks a person as generated in play. The others get ordinary ids from 202 up,
    // and for them abilities don't decide anything here.
    p->IdField() = l.generated ? CGeneral::kIdMadeInPlay : static_cast<u16>(200 + l.index);
    p->LoyaltyField().Assign(l.loyalty);
    // Armies 12 to 15 are used, so none of them is the king's army 0 or shares a slot with another
    // leader's.
    CArmyUnit* a = MakeArmy(static_cast<u16>(l.index + 10), p, 50);
    SendOut(a, p, CMapPoint(static_cast<s16>(50 + l.index * 2), 52));
  }
  CGeneral* heir = g_World.General(3);
  heir->LoyaltyField().Assign(50);
  // A unit of the list without a leader.
  CTransportUnit* lone = g_World.TransportUnit(0);
  lone->CultureField().Assign(0);
  // A unit without a leader has nobody whose fate must be settled. It still has to be disbanded,
  // and the conquest must not look for a person behind it.
  lone->GeneralField() = kUnitLeaderNone;
  m_city->AddUnit(lone);
  CGeneral* victor = MakeGeneral(6, m_bCity);

  testing::internal::CaptureStderr();
  m_city->Conquer(m_b, victor);
  const std::string out = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(lone->IsUsed());
  // A generated leader at the limit is removed altogether and his slot is free again, while the
  // others live on as free persons.
  EXPECT_TRUE(g_World.General(2)->IsFreeSlot());
  EXPECT_TRUE(g_World.General(3)->IsFree());
  EXPECT_TRUE(g_World.General(4)->IsFree());
  // Loyalty 70 is enough for the conqueror to be remembered as the former nation, and 69 falls
  // just short.
  EXPECT_EQ(g_World.General(4)->FormerNation(), m_b);
  EXPECT_TRUE(g_World.General(5)->IsFree());
  EXPECT_NE(g_World.General(5)->FormerNation(), m_b);
  EXPECT_FALSE(kings->IsUsed());
  EXPECT_TRUE(king->IsFree());
  EXPECT_EQ(king->FormerNation(), m_b);
  EXPECT_EQ(prince->FormerNation(), m_b);
  EXPECT_STREQ(m_a->PredecessorName(), "OldKing");
  EXPECT_EQ(m_a->SuccessionRelationField(), 0);
  // Both consorts pass to person 1, who is B's king and not the victor who took the city.
  EXPECT_EQ(g_World.Wife(0)->HusbandIndex(), 1);
  EXPECT_EQ(g_World.Wife(1)->HusbandIndex(), 1);
  // The message comes once for the whole conquest, not once for each leader or consort.
  EXPECT_EQ(Shown(out, 204), 1);
  EXPECT_TRUE(m_city->Units().IsEmpty());
  EXPECT_EQ(m_city->OwnerNation(), m_b);
  EXPECT_EQ(m_city->Lord(), victor);
}

TEST_F(OwnershipTest, AConqueredCitysCultureItemsPassToTheConqueror) {
  MakePlayer(m_b);
  CCultureItem* lacked = g_World.CultureItem(5);
  lacked->TechnologyField() = CCity::kTechArt;
  lacked->AttributesField() = 7;
  lacked->SetName("Vase");
  m_city->CultureItemSlotField(0) = 5;
  m_city->CultureItemSlotField(1) = 6;
  // B already owns item 6, so of the two items in the city only 5 is new. That is why one popup
  // and one chronicle line are expected.
  m_b->GiveCultureItem(6);
  m_bCity->TechLevelField(CCity::kTechArt) = 30;
  m_city->TechLevelField(CCity::kTechArt) = 30;
  CGeneral* victor = MakeGeneral(6, m_bCity);

  testing::internal::CaptureStderr();
  m_city->Conquer(m_b, victor);
  const std::string out = testing::internal::GetCapturedStderr();

  EXPECT_EQ(Shown(out, 205), 1);
  EXPECT_TRUE(m_b->OwnsCultureItem(5));
  // The item's attributes are added to the technology it belongs to in the conqueror's city: 30 +
  // 7 = 37.
  EXPECT_EQ(m_bCity->TechLevel(CCity::kTechArt), 37);
  EXPECT_EQ(m_city->TechLevel(CCity::kTechArt), 30);  // the conquered city is spared
  EXPECT_EQ(m_city->CultureItemSlot(0), 5);            // the slot keeps its item
  const CChronicleEvent* line = g_World.Chronicle().Event(0);
  EXPECT_STREQ(line->Text(), "M9265");
  EXPECT_EQ(line->Kind(), 4);
  EXPECT_EQ(line->NationCode(), 11);
  EXPECT_TRUE(g_World.Chronicle().Event(1)->IsFree());
}

TEST_F(OwnershipTest, AnUnownedCitysItemsWriteNoChronicleAndAComputerSeesNoPopup) {
  // The city has no owner and B isn't a player's nation here, so the chronicle line and the popup
  // are both left out. The item itself still passes to B.
  CCity* free = MakeCity(1, nullptr, CMapPoint(90, 90));
  free->CultureItemSlotField(0) = 5;
  CGeneral* victor = MakeGeneral(6, m_bCity);

  testing::internal::CaptureStderr();
  free->Conquer(m_b, victor);
  const std::string out = testing::internal::GetCapturedStderr();

  EXPECT_EQ(Shown(out, 205), 0);
  EXPECT_TRUE(m_b->OwnsCultureItem(5));
  EXPECT_TRUE(g_World.Chronicle().Event(0)->IsFree());
  EXPECT_EQ(free->OwnerNation(), m_b);
}

// ---- disbanding ----

TEST_F(OwnershipTest, DisbandingTheUnitsInsideSparesAKind) {
  CGeneral* g1 = MakeGeneral(2, m_city);
  CGeneral* g2 = MakeGeneral(3, m_city);
  CArmyUnit* army = MakeArmy(0, g1, 100);
  CTransportUnit* transport = g_World.TransportUnit(0);
  transport->CultureField().Assign(0);
  transport->GeneralField() = 3;
  // The leader needs the unit's global id, which for transport 0 is the base of that table. An
  // army's id is its plain index, as MakeArmy sets it.
  g2->SetUnit(CTransportUnit::kIdBase);

  // The argument names the kind to spare, not the kind to disband, so the transport goes and the
  // army stays.
  m_city->DisbandInsideUnits(kUnitKindArmy);
  EXPECT_TRUE(army->IsUsed());
  EXPECT_FALSE(transport->IsUsed());

  m_city->DisbandInsideArmies();
  EXPECT_FALSE(army->IsUsed());
  // The city's soldiers come from the army's slot 0, so disbanding inside the city returns the 100
  // men instead of losing them.
  EXPECT_EQ(m_city->Soldiers(), 100);  // its troops back in the city
}

}  // namespace
