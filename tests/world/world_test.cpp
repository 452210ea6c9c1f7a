/*
 * Pins down how the world object behaves right after construction and how its fixed tables handle
 * indexes, free slots, resets and player seats. Each test starts from a rebuilt global world, so
 * the tests don't depend on one another's order. Many expectations rest on sentinels: 80 stands
 * for no city or nation, 500 for no person, and position (-1, -1) for a free city. The last tests
 * cover the turn order, with its seeded shuffle, and the checksum over the world's state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/World.h"

namespace {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { ReconstructWorld(); }
  CWorld& w = g_World;
};

TEST_F(WorldTest, StateAndOptionsAsConstructed) {
  EXPECT_EQ(w.Year(), 1188);
  EXPECT_EQ(w.Season(), 0);
  EXPECT_EQ(w.MarketRateField(), 1);
  EXPECT_EQ(w.Phase(), -1);
  EXPECT_EQ(w.PreviousPhase(), -1);
  EXPECT_EQ(w.DocumentField(), nullptr);
  EXPECT_EQ(w.CityList().GetCount(), 0);
  EXPECT_EQ(w.StoryBits(), 0u);
  // The three words are joined with OR, so a bit set in one of them is enough to fail the check.
  EXPECT_EQ(w.EventDoneBits()[0] | w.EventDoneBits()[1] | w.EventDoneBits()[2], 0u);
  EXPECT_EQ(w.PlayerNationCount(), 0);
  EXPECT_NE(w.NewRulerStore(), nullptr);

  const struct {
    u32 mask;
    u32 value;
  } options[] = {
      {kOptionMusic, 8},         {kOptionSoundEffects, 1}, {kOptionMovieMode, 1},
      {kOptionMessageSpeed, 1},  {kOptionBriefInfo, 0},    {kOptionOwnWars, 1},
      {kOptionOwnTerritory, 1},  {kOptionOtherTerritories, 1}, {kOptionRoads, 0},
      {kOptionTutorialPending, 0}, {kOptionUnits, 1},      {kOptionScenario, 0},
  };
  for (const auto& o : options) EXPECT_EQ(w.Option(o.mask), o.value) << std::hex << o.mask;
  EXPECT_EQ(w.Options(), 0x000134F0u);
  EXPECT_EQ(w.MusicOption(), 8u);
  // Bits 13 and 16 go from set to clear and bit 12 is already set, so 0x134F0 loses 0x2000 and
  // 0x10000 and becomes 0x14F0.
  w.SetOptionBit13(false);
  w.SetOptionBit16(false);
  w.SetOptionBit12(true);
  EXPECT_EQ(w.Options(), 0x000014F0u);
  w.EventDoneBits()[1] = 5;
  w.ClearEventDoneBits();
  EXPECT_EQ(w.EventDoneBits()[1], 0u);

  // Every table starts empty: nothing in use, every finder gives the first record.
  EXPECT_EQ(w.NationCount(), 0);
  // A constructed city stands at (0, 0); it reads as free only after the world's reset.
  EXPECT_EQ(w.CityCount(), 80);
  w.ResetCities(0);
  EXPECT_EQ(w.CityCount(), 0);
  EXPECT_EQ(w.PersonCount(), 0);
  EXPECT_EQ(w.WifeCount(), 0);
  EXPECT_EQ(w.DaughterCount(), 0);
  EXPECT_EQ(w.FreeNationSlot(), w.Nation(0));
  EXPECT_EQ(w.FreeUnitSlot(kUnitKindCaravan), w.CaravanUnit(0));
  EXPECT_EQ(w.DebutEntry(3)->m_year, 1188);
  EXPECT_EQ(w.DebutEntry(3)->m_person, 0);
}

TEST_F(WorldTest, AccessorsClampToTheSpareRecord) {
  // The spare record sits just past the usable ones, and larger indexes land on it too, so an
  // accessor given a bad index still returns a record.
  EXPECT_EQ(w.City(80), w.City(255));
  EXPECT_EQ(w.General(500), w.General(65535));
  EXPECT_EQ(w.CaravanUnit(1000), w.CaravanUnit(4000));
  EXPECT_EQ(w.IndexOf(w.City(80)), 80);
  EXPECT_EQ(w.IndexOf(static_cast<const CCity*>(nullptr)), 80);
  EXPECT_EQ(w.IndexOf(w.General(123)), 123);
  EXPECT_EQ(w.TroopBranch(7)->GetIndex(), 7);
  // An object outside the world's table has no place in it and reports 24 as its index.
  const CTroopBranch outside;
  EXPECT_EQ(outside.GetIndex(), 24);
}

TEST_F(WorldTest, UnitByIdSplitsByKindBase) {
  EXPECT_EQ(w.UnitById(0), w.ArmyUnit(0));
  EXPECT_EQ(w.UnitById(499), w.ArmyUnit(499));
  // Ids form one range split by kind: 500 each up to 2999, caravans from 3000 to 3999, migrations
  // from 4000 to 4079. Thus 1999 is envoy 1999 - 1500 = 499.
  EXPECT_EQ(w.UnitById(500), w.TransportUnit(0));
  EXPECT_EQ(w.UnitById(1999), w.EnvoyUnit(499));
  EXPECT_EQ(w.UnitById(2999), w.MoveUnit(499));
  EXPECT_EQ(w.UnitById(3000), w.CaravanUnit(0));
  EXPECT_EQ(w.UnitById(4079), w.MigrationUnit(79));
  EXPECT_EQ(w.UnitById(4080), nullptr);
  EXPECT_EQ(w.UnitById(-1), nullptr);
  u16 id = 0;
  // The way back from a record to its id must agree with the lookup: 2750 is move unit 250.
  EXPECT_EQ(w.UnitById(2750)->GlobalId(id), 2750);
  EXPECT_EQ(w.FreeUnitSlot(13), nullptr);
  EXPECT_EQ(w.FreeUnitSlot(22), nullptr);
}

TEST_F(WorldTest, ResetsFromAnIndexUpToTheSpareRecord) {
  w.ResetCities(0);
  for (u32 i = 0; i <= 80; ++i) w.City(i)->Position().Set(1, 2);
  // The reset runs from the given index through the spare record, so 69 keeps its position while
  // 70 to 80 are freed.
  w.ResetCities(70);
  EXPECT_EQ(w.City(69)->Position(), CMapPoint(1, 2));
  EXPECT_EQ(w.City(70)->Position(), CMapPoint(-1, -1));
  EXPECT_EQ(w.City(80)->Position(), CMapPoint(-1, -1));
  w.ResetCities(200);  // beyond the spare record: nothing
  EXPECT_EQ(w.City(0)->Position(), CMapPoint(1, 2));

  for (u32 i = 0; i <= 100; ++i) w.DebutEntry(i)->m_person = 7;
  w.ResetDebuts(99);
  EXPECT_EQ(w.DebutEntry(98)->m_person, 7);
  EXPECT_EQ(w.DebutEntry(99)->m_person, 500);
  EXPECT_EQ(w.DebutEntry(99)->m_nation, 80);
  EXPECT_EQ(w.DebutEntry(100)->m_person, 500);
  // Entries 0 to 98 still hold person 7, and the search returns the first match.
  EXPECT_EQ(w.DebutOf(w.General(7)), w.DebutEntry(0));
  EXPECT_EQ(w.DebutOf(w.General(8)), nullptr);
}

TEST_F(WorldTest, FreeSlotFindersTakeTheLowestFreeIndex) {
  for (u32 i = 0; i < 80; ++i) w.City(i)->Position().Set(static_cast<s16>(i), 0);
  EXPECT_EQ(w.FreeCitySlot(), nullptr);
  EXPECT_EQ(w.CityCount(), 80);
  // The higher index is freed first, so a finder that returned the most recently or first freed
  // city would not pass by giving 17 for the wrong reason alone; the count drops to 78.
  w.City(42)->Position().SetBoth(-1);
  w.City(17)->Position().SetBoth(-1);
  EXPECT_EQ(w.FreeCitySlot(), w.City(17));
  EXPECT_EQ(w.CityCount(), 78);
}

TEST_F(WorldTest, PlayerNationsAndSlots) {
  for (u32 i = 0; i < 8; ++i) EXPECT_TRUE(w.AddPlayerNation(w.Nation(10 + i)));
  EXPECT_EQ(w.PlayerNationCount(), 8);
  // The eight seats are taken, so a ninth nation is refused and the count stays put.
  EXPECT_FALSE(w.AddPlayerNation(w.Nation(30)));
  EXPECT_EQ(w.PlayerNationCount(), 8);
  EXPECT_EQ(w.PlayerSlotOf(w.Nation(30)), nullptr);
  EXPECT_EQ(w.PlayerSlotOf(w.Nation(13)), w.PlayerSlotRecord(3));

  EXPECT_TRUE(w.RemovePlayerNation(w.Nation(12)));
  EXPECT_FALSE(w.RemovePlayerNation(w.Nation(12)));
  EXPECT_EQ(w.PlayerSlot(2), nullptr);
  // Removal empties the seat in place; the seats after it don't move up.
  EXPECT_EQ(w.PlayerSlotRecord(2)->NationIndex(), 80);
  EXPECT_EQ(w.PlayerNationCount(), 7);
  // The freed pointer and slot are reused first.
  EXPECT_TRUE(w.AddPlayerNation(w.Nation(30)));
  EXPECT_EQ(w.PlayerSlot(2), w.Nation(30));
  EXPECT_EQ(w.PlayerSlotOf(w.Nation(30)), w.PlayerSlotRecord(2));

  w.ClearPlayerNations();
  EXPECT_EQ(w.PlayerNationCount(), 0);
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(w.PlayerSlotRecord(i)->NationIndex(), 80);
}

TEST_F(WorldTest, TurnOrderShuffleFromKnownState) {
  CNationList list;
  for (u32 i : {3u, 7u, 9u, 12u, 40u}) list.AddTail(w.Nation(i));
  CTurnOrder& order = w.TurnOrder();
  order.Clear();
  SetRandomState(1234);
  EXPECT_EQ(order.FillShuffled(list), 5);
  const u8 expected[] = {3, 7, 12, 40, 9};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(order.Entry(i), expected[i]) << i;
  EXPECT_EQ(order.Entry(5), 80);
  // Checking the generator's state pins the number of draws as well as the order, since later
  // random results depend on both.
  EXPECT_EQ(RandomState(), 3019435556u);  // ten draws
  EXPECT_EQ(order.NationAt(2), w.Nation(12));
  EXPECT_EQ(order.NationAt(5), nullptr);

  w.ActingNationByte() = 12;
  order.Remove(w.Nation(12));
  // Removing a nation leaves a gap of 80 rather than closing up the order, and it also clears the
  // acting nation when that was the one removed.
  EXPECT_EQ(order.Entry(2), 80);
  EXPECT_EQ(w.ActingNationByte(), 80);
}

TEST_F(WorldTest, TurnOrderEdgeCases) {
  CTurnOrder& order = w.TurnOrder();
  order.Clear();
  CNationList one;
  one.AddTail(w.Nation(5));
  EXPECT_EQ(order.FillShuffled(one), 1);
  EXPECT_EQ(order.Entry(0), 5);

  order.Clear();
  order.SetEntry(10, 4);
  order.SetEntry(14, 6);
  // Entries 11, 12 and 13 are empty and 14 is used, so the gap is 3. A start on a used entry gives
  // 0.
  EXPECT_EQ(order.GapFrom(11), 3);
  EXPECT_EQ(order.GapFrom(10), 0);
  EXPECT_EQ(order.GapFrom(14), 0);
  EXPECT_EQ(order.GapFrom(15), 0);  // no used entry follows
  EXPECT_EQ(order.GapFrom(81), 0);
}

TEST_F(WorldTest, ChecksumFollowsEveryTable) {
  const auto fresh = w.Checksum();
  EXPECT_EQ(fresh, w.Checksum());
  ReconstructWorld();
  EXPECT_EQ(fresh, w.Checksum());

  // Resetting a constructed person changes its contents, so touching the last usable record must
  // show in the checksum.
  w.General(499)->Reset();
  const auto person = w.Checksum();
  EXPECT_NE(person, fresh);
  w.ArmyUnit(3)->SetAction(7);
  EXPECT_NE(w.Checksum(), person);
  ReconstructWorld();
  w.Map().Cell(CMapPoint(10, 10)).SetWords(1, 2);
  EXPECT_NE(w.Checksum(), fresh);
  ReconstructWorld();
  // Membership in a city's person list counts too, not just the plain fields of the records.
  w.City(3)->Persons().AddTail(w.General(4));
  EXPECT_NE(w.Checksum(), fresh);
}

}  // namespace
