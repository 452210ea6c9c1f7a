/*
 * Checks the plain records behind a player's slot, its evaluation years and the new ruler's store:
 * their state when constructed, their reset and their handling of indexes out of range. Two
 * helpers describe the empty state, so a constructed record and a reset one are held to the same
 * expectations. The reset tests first fill the records with other values, since a reset of an
 * already empty record would prove nothing. The accessors differ in what they do with a bad index:
 * some give zero or null, some select none, and some reach the last entry.
 */
#include <gtest/gtest.h>

#include "turn/newruler/NewRulerStore.h"
#include "turn/PlayerSlot.h"

namespace {

// Values are numbered from 1 to 12, and 65535 is the year of an unused record.
void ExpectCleared(const CEvaluationYear& y) {
  EXPECT_FALSE(y.IsUsed());
  EXPECT_EQ(y.Year(), 65535);
  for (u32 n = 1; n <= 12; ++n) EXPECT_EQ(y.Value(n), 0u) << n;
}

void ExpectFreeSlot(const CPlayerSlot& s) {
  EXPECT_TRUE(s.IsFree());
  EXPECT_EQ(s.NationIndex(), 80);
  for (u32 i = 0; i < CPlayerSlot::kYearCount; ++i) ExpectCleared(*s.Year(i));
  // The index one past the last year gives null, so a caller can tell the end.
  EXPECT_EQ(s.Year(CPlayerSlot::kYearCount), nullptr);
}

TEST(PlayerSlotRecord, ConstructedFree) { ExpectFreeSlot(CPlayerSlot()); }

TEST(PlayerSlotRecord, ResetFreesTheSlotAndClearsEveryYear) {
  CPlayerSlot s;
  s.SetNationIndex(12);
  for (u32 i = 0; i < CPlayerSlot::kYearCount; ++i) {
    // Each year and value gets its own number, for example 301 for value 3 of year 1, and none is
    // zero. A value the reset left behind would therefore show.
    s.Year(i)->YearField() = static_cast<u16>(1200 + i);
    for (u32 n = 1; n <= 12; ++n) s.Year(i)->ValueField(n) = n * 100 + i;
  }
  s.Reset();
  ExpectFreeSlot(s);
}

TEST(PlayerSlotRecord, NationIndexIsClampedToFree) {
  // 80 means free, and larger numbers end there too. 300 would become 44, a possible nation, if it
  // were cut to a byte before the clamp.
  const u32 cases[][2] = {{0, 0}, {79, 79}, {80, 80}, {81, 80}, {300, 80}};
  for (const auto& c : cases) {
    CPlayerSlot s;
    s.SetNationIndex(c[0]);
    EXPECT_EQ(s.NationIndex(), c[1]) << c[0];
  }
}

TEST(PlayerSlotRecord, CategoryValuesPickTheirTwoValues) {
  CEvaluationYear y;
  // Each value holds its own number, so a result names the value that was picked. Category 1 with
  // view 0 must give 4, and with view 1 it must give 3.
  for (u32 n = 1; n <= 12; ++n) y.ValueField(n) = n;
  // View 0 and view 1 of battle, generals, facilities, culture, exchange, kinship.
  const u32 expected[6][2] = {{1, 2}, {4, 3}, {6, 5}, {8, 7}, {9, 10}, {12, 11}};
  for (u32 c = 0; c < 6; ++c) {
    EXPECT_EQ(y.CategoryValue(c, 0), expected[c][0]) << c;
    EXPECT_EQ(y.CategoryValue(c, 1), expected[c][1]) << c;
  }
  EXPECT_EQ(y.CategoryValue(6, 0), 0u);
  EXPECT_EQ(y.CategoryValue(0, 2), 0u);
}

TEST(PlayerSlotRecord, ValueNumbersOutsideOneToTwelveTouchNothing) {
  CEvaluationYear y;
  for (u32 n : {0u, 13u, 1000u}) {
    // A write through a number out of range must be lost: the same number reads 0 afterwards and
    // the twelve real values stay clear.
    y.ValueField(n) = 77;
    EXPECT_EQ(y.Value(n), 0u) << n;
    EXPECT_EQ(y.ValueField(n), 0u) << n;
  }
  ExpectCleared(y);
}

void ExpectStoreReset(CNewRulerStore& s) {
  EXPECT_TRUE(s.NeedsInit());
  EXPECT_EQ(s.Scenario(), -1);
  EXPECT_EQ(s.Selected(), -1);
  for (u32 i = 0; i < CNewRulerStore::kSeatCount; ++i) EXPECT_EQ(s.SeatField(i), 65535u) << i;
  for (u32 slot = 0; slot < CNewRulerStore::kSlotCount; ++slot) {
    EXPECT_FALSE(s.IsSlotUsed(slot)) << slot;
    EXPECT_TRUE(s.Generals(slot).IsEmpty()) << slot;
  }
  EXPECT_TRUE(s.Cities().IsEmpty());
  EXPECT_TRUE(s.Nations().IsEmpty());
  EXPECT_TRUE(s.Kings().IsEmpty());
}

TEST(NewRulerStoreRecord, ConstructedNeedingInitWithoutChoices) {
  CNewRulerStore s;
  ExpectStoreReset(s);
  EXPECT_EQ(s.MarkerPane(), nullptr);
  EXPECT_TRUE(s.MarkerPoint().IsNone());
  // -1 means no site has been judged yet, which differs from the 0 of a refused site.
  EXPECT_EQ(s.MarkerValid(), -1);
  for (u32 slot = 0; slot < CNewRulerStore::kSlotCount; ++slot) {
    EXPECT_EQ(s.TypeField(slot), 0) << slot;
    for (u32 j = 0; j < CNewRulerStore::kGeneralCount; ++j)
      EXPECT_EQ(s.GeneralFlagsField(slot, j), 0u);
  }
}

TEST(NewRulerStoreRecord, ResetForgetsEveryChoice) {
  CNewRulerStore s;
  s.ScenarioField() = 2;
  s.Select(1);
  // The seats take the ids 10000, 10001 and 10002 in turn, so the reset has to clear the seats of
  // all three slots and not just those of the selected one.
  for (u32 i = 0; i < CNewRulerStore::kSeatCount; ++i) s.SeatField(i) = 10000 + i % 3;
  for (u32 slot = 0; slot < CNewRulerStore::kSlotCount; ++slot) s.UsedField(slot) = 1;
  s.Reset();
  ExpectStoreReset(s);
}

TEST(NewRulerStoreRecord, SelectingASlotOutsideTheThreeSelectsNone) {
  // 0xFFFFFFFF is -1 passed as an unsigned number. It selects none, as slot 3 does, the first one
  // past the end.
  const struct {
    u32 slot;
    s32 selected;
  } cases[] = {{0, 0}, {2, 2}, {3, -1}, {0xFFFFFFFFu, -1}};
  for (const auto& c : cases) {
    CNewRulerStore s;
    s.Select(c.slot);
    EXPECT_EQ(s.Selected(), c.selected) << c.slot;
  }
  CNewRulerStore s;
  s.Select(1);
  s.ClearSelection();
  EXPECT_EQ(s.Selected(), -1);
}

// The fields hold an index to the last entry: seat 99 is seat 7, slot 9 is slot 2, and general
// flags (5, 5) are (2, 2). IsSlotUsed does not do so and answers false for slot 9, even though
// slot 2 is used.
TEST(NewRulerStoreRecord, IndexesPastTheTablesReachTheLastEntry) {
  CNewRulerStore s;
  s.SeatField(99) = 5;
  EXPECT_EQ(s.SeatField(7), 5u);
  s.UsedField(9) = 1;
  EXPECT_TRUE(s.IsSlotUsed(2));
  EXPECT_FALSE(s.IsSlotUsed(9));
  s.GeneralFlagsField(5, 5) = 3;
  EXPECT_EQ(s.GeneralFlagsField(2, 2), 3u);
}

}  // namespace
