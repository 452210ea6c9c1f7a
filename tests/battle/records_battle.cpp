/*
 * Checks the battle record by itself, with no field, armies or running battle behind it. Each test
 * builds its own CBattle, so none depends on another or on the world's battle. Several small
 * values share one 32-bit flag word, so the tests look at the neighbouring bits as well as the
 * value they set. The rest covers what Reset gives up and what it must leave alone.
 */
#include <gtest/gtest.h>

#include "battle/Battle.h"

namespace {

TEST(BattleRecord, ConstructedIdleWithSoldierOverlayAndNoWinner) {
  CBattle b;
  // The whole word is compared, so a stray bit would fail: 0x1000 plus outcome 2 in bits 9 and 10
  // makes 0x1400.
  EXPECT_EQ(b.Flags(), 0x1000u | (2u << 9));
  EXPECT_EQ(b.Outcome(), kOutcomeNoWinner);
  EXPECT_EQ(b.Cell(), CMapPoint(250, 225));
  EXPECT_EQ(b.State(), kBattleIdle);
  EXPECT_EQ(b.SubState(), 0);
  EXPECT_EQ(b.DayPositionField(), CBattle::kNoPosition);
  EXPECT_EQ(b.SideNation(), nullptr);
  EXPECT_EQ(b.AttackingUnit(), nullptr);
  EXPECT_EQ(b.DefendingUnit(), nullptr);
  EXPECT_EQ(b.AttackerCity(), nullptr);
  EXPECT_EQ(b.DefenderCity(), nullptr);
  EXPECT_EQ(b.CurrentCorps(), nullptr);
  EXPECT_EQ(b.InfoDlg(), nullptr);
  EXPECT_EQ(b.ArmiesField(), nullptr);
  EXPECT_EQ(b.CorpsField(), nullptr);
  EXPECT_EQ(b.FieldField(), nullptr);
  EXPECT_EQ(b.GraphicsField(), nullptr);
  EXPECT_EQ(b.AIStateField(), nullptr);
  EXPECT_EQ(b.AnimatorField(), nullptr);
  for (u32 k = 0; k < 3; ++k) EXPECT_TRUE(b.PersonList(k).IsEmpty());
}

TEST(BattleRecord, FieldRefsUseTheirBitsOfTheFlagWord) {
  struct Case {
    const char* name;
    CFieldRef32 (CBattle::*ref)();
    u32 value;
    u32 bits;
  };
  // The day counter has the top four bits, so 15 is the largest it can hold.
  const Case cases[] = {
      {"day counter", &CBattle::DayCounterRef, 10, 10u << 28},
      {"day counter max", &CBattle::DayCounterRef, 15, 0xF0000000u},
      {"siege", &CBattle::PlayerInvolvedRef, 1, 1u << 8},
      {"outcome", &CBattle::OutcomeRef, 1, 1u << 9},
      {"outcome none", &CBattle::OutcomeRef, 2, 2u << 9},
  };
  for (const Case& c : cases) {
    CBattle b;
    // Zeroed first, or the constructor's 0x1400 would show up in the comparison.
    b.FlagsField() = 0;
    (b.*c.ref)().Set(c.value);
    EXPECT_EQ(b.Flags(), c.bits) << c.name;
    EXPECT_EQ((b.*c.ref)().Get(), c.value) << c.name;
  }
}

TEST(BattleRecord, SetOutcomeStoresAtMostNoWinner) {
  // Larger values are limited, not cut to two bits: 255 cut that way would give 3, but 2 is
  // stored.
  const u32 cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {255, 2}, {0xFFFFFFFFu, 2}};
  for (const auto& c : cases) {
    CBattle b;
    b.FlagsField() = 0xFFFFF9FFu;  // every bit but the outcome's
    b.SetOutcome(c[0]);
    EXPECT_EQ(b.Outcome(), c[1]) << c[0];
    EXPECT_EQ(b.Flags() & ~CBattle::kOutcomeMask, 0xFFFFF9FFu) << c[0];
  }
}

TEST(BattleRecord, ResetClearsListsOutcomeAndCellOnly) {
  CBattle b;
  CGeneral* someone = reinterpret_cast<CGeneral*>(&b);  // only stored, never followed
  for (u32 k = 0; k < 3; ++k) b.PersonList(k).AddTail(someone);
  b.Cell().Set(12, 34);
  b.SetOutcome(kOutcomeAttackersWon);
  b.FlagsField() |= CBattle::kShownMask | CBattle::kShowFireRangeMask | CBattle::kSiegeMask;
  b.DayCounterRef().Set(7);
  b.StateField() = kBattleOrdersRun;
  b.SubStateField() = kSubStateOpeningOrders;
  b.DayPositionField() = 3;

  b.Reset();

  for (u32 k = 0; k < 3; ++k) EXPECT_TRUE(b.PersonList(k).IsEmpty()) << k;
  EXPECT_EQ(b.Outcome(), kOutcomeNoWinner);
  EXPECT_EQ(b.Cell(), CBattle::kNoCell);
  // The overlays, the shown and siege bits and the day counter survive.
  EXPECT_NE(b.Flags() & CBattle::kShowSoldiersMask, 0u);
  EXPECT_NE(b.Flags() & CBattle::kShowFireRangeMask, 0u);
  EXPECT_TRUE(b.IsShown());
  // PlayerInvolvedRef reads the very bit that kSiegeMask set above.
  EXPECT_EQ(b.PlayerInvolvedRef().Get(), 1u);
  EXPECT_EQ(b.DayCounterRef().Get(), 7u);
  EXPECT_EQ(b.State(), kBattleOrdersRun);
  EXPECT_EQ(b.SubState(), kSubStateOpeningOrders);
  EXPECT_EQ(b.DayPositionField(), 3);
}

TEST(BattleRecord, PersonListsByKind) {
  CBattle b;
  EXPECT_EQ(&b.PersonList(0), &b.DefendersCaptives());
  EXPECT_EQ(&b.PersonList(1), &b.AttackersCaptives());
  // Every index from 2 up tried here gives the released list, so a large index does not run past
  // the lists.
  for (u32 k : {2u, 3u, 255u}) EXPECT_EQ(&b.PersonList(k), &b.Released()) << k;
}

}  // namespace
