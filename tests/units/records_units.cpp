/*
 * Checks the eight kinds of unit record from construction through reset, orders, cargo and ids to
 * hashing, plus the troop slots inside an army and the starting state of a unit controller.
 * OneOfEachKind builds one record per kind in the order of the kind numbers, 14 to 21, and the
 * table tests walk that list beside arrays indexed the same way. Scribble and ExpectFreeBase frame
 * the reset test: the first fills the shared fields, the second holds the values a reset must
 * leave. The records are built directly by the tests, so no fixture has to run first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "units/diplomacy/AmbassadorUnit.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/command/UnitController.h"
#include "units/work/WorkUnit.h"

namespace {

// The order is a contract: element i has kind 14 + i, and the expected kinds, move points, id
// ranges and names are matched by position. Inserting or swapping a line here moves those
// comparisons onto the wrong kind.
std::vector<std::unique_ptr<CUnit>> OneOfEachKind() {
  std::vector<std::unique_ptr<CUnit>> units;
  units.push_back(std::make_unique<CArmyUnit>());
  units.push_back(std::make_unique<CTransportUnit>());
  units.push_back(std::make_unique<CWorkUnit>());
  units.push_back(std::make_unique<CAmbassadorUnit>());
  units.push_back(std::make_unique<CSpyUnit>());
  units.push_back(std::make_unique<CMoveUnit>());
  units.push_back(std::make_unique<CCaravanUnit>());
  units.push_back(std::make_unique<CMigrationUnit>());
  return units;
}

// The call needs a variable to pass but also returns the value, so the local is dropped. IdOf
// wraps GlobalId in the same way.
u8 KindOf(const CUnit& u) {
  u8 k = 0;
  return u.Kind(k);
}

u16 IdOf(const CUnit& u) {
  u16 id = 0;
  return u.GlobalId(id);
}

// Dirties every common field so that a reset has something to undo.
void Scribble(CUnit& u) {
  u.CultureField().Assign(3);
  u.GeneralField() = 42;
  u.PositionField().Set(10, 20);
  // Written raw, past the cap that SetAction applies: 0xFF turns on both flag bits and leaves 63
  // in the action bits, so a reset has to clear the flags as well as replace the action.
  u.OrderField() = 0xFF;
  u.TargetKindField() = 13;
  u.TargetIdRef() = 5;
}

// A reset record is not the same as a newly built one. Construction leaves general 0, order 0,
// target kind 0 and target id 0, while a reset writes 500, action 50, 26 and 65535. The two agree
// on being unused.
void ExpectFreeBase(const CUnit& u) {
  EXPECT_FALSE(u.IsUsed());
  EXPECT_EQ(u.GeneralId(), 500);
  EXPECT_TRUE(u.Position().IsNone());
  EXPECT_EQ(u.Action(), 50);
  EXPECT_FALSE(u.HasStandingOrder());
  EXPECT_FALSE(u.HasActed());
  EXPECT_EQ(u.TargetKind(), 26);
  EXPECT_EQ(u.TargetId(), 65535);
}

}  // namespace

TEST(UnitRecord, ConstructionOfEveryKind) {
  const u8 kinds[] = {14, 15, 16, 17, 18, 19, 20, 21};
  const u32 moves[] = {0xFFFFFFFFu, 20, 18, 30, 30, 30, 20, 18};
  auto units = OneOfEachKind();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const CUnit& u = *units[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(KindOf(u), kinds[i]);
    EXPECT_EQ(u.Culture(), 7);
    EXPECT_FALSE(u.IsUsed());
    EXPECT_EQ(u.GeneralId(), 0);
    EXPECT_EQ(u.Position(), CMapPoint(-1, -1));
    EXPECT_EQ(u.Order(), 0);
    EXPECT_EQ(u.TargetKind(), 0);
    EXPECT_EQ(u.TargetId(), 0);
    EXPECT_EQ(u.MovePoints(), moves[i]);  // the army's with no soldiers
    // Unplaced records are the spare record of their table.
    EXPECT_EQ(u.Index(), UnitKindTableSize(kinds[i]));
    // 4080 is one past 4079, the last id of the last kind, so it can't collide with a real unit.
    EXPECT_EQ(IdOf(u), 4080);
  }

  CArmyUnit army;
  EXPECT_EQ(army.Food(), 0);
  for (u32 i = 0; i < 5; ++i) {
    const CTroopSlot& s = army.TroopSlot(i);
    EXPECT_EQ(s.BranchIndex(), 24);
    EXPECT_EQ(s.Soldiers(), 0);
    EXPECT_EQ(s.Strength(), 0);
    EXPECT_EQ(s.Morale(), 0);
    EXPECT_EQ(s.Flags(), 0);
  }
}

TEST(UnitRecord, ResetOfEveryKind) {
  auto units = OneOfEachKind();
  for (auto& u : units) {
    Scribble(*u);
    // A null pointer means that the kind has no such cargo. The fields are filled before the
    // reset, since a zero afterwards would otherwise prove nothing.
    if (u16* gold = u->GoldCargoField()) *gold = 1234;
    if (u16* food = u->FoodCargoField()) *food = 567;
    u->Reset();
    SCOPED_TRACE(KindOf(*u));
    ExpectFreeBase(*u);
    if (u16* gold = u->GoldCargoField()) {
      EXPECT_EQ(*gold, 0);
    }
    if (u16* food = u->FoodCargoField()) {
      EXPECT_EQ(*food, 0);
    }
  }

  CArmyUnit army;
  // Filling a slot in the middle shows that the army's reset goes down into its slots and does not
  // stop at the fields shared by all kinds.
  army.TroopSlot(2).BranchField().Assign(3);
  army.TroopSlot(2).SoldiersField().Assign(400);
  army.TroopSlot(2).FlagRef().Set(1);
  army.Reset();
  EXPECT_EQ(army.SoldierCount(), 0);
  EXPECT_EQ(army.TroopSlot(2).BranchIndex(), 24);
  EXPECT_FALSE(army.TroopSlot(2).IsDisrupted());

  CCaravanUnit caravan;
  caravan.SetOriginCity(5);
  caravan.ProductField().Assign(4);
  caravan.AmountField().Assign(60);
  caravan.GoodsField(9) = 150;
  caravan.Reset();
  // The empty values are also the caps of these fields: an origin of 200 is stored as 80 and a
  // product of 40 as 31, so an input out of range ends up reading as none.
  EXPECT_EQ(caravan.OriginCity(), 80);
  EXPECT_EQ(caravan.Product(), 31);
  EXPECT_EQ(caravan.Amount(), 0);
  EXPECT_EQ(caravan.Goods(9), 0);

  // A work unit's reset drops the work left; the flags stay for its next launch to clear.
  CWorkUnit work;
  work.SetWorkLeft(300);
  work.SetContinueFlag(true);
  work.Reset();
  EXPECT_EQ(work.WorkLeft(), 0);
  EXPECT_TRUE(work.HasContinueFlag());
}

TEST(UnitRecord, CargoFieldsByKind) {
  CArmyUnit army;
  CTransportUnit transport;
  CWorkUnit work;
  CAmbassadorUnit envoy;
  CSpyUnit spy;
  CMoveUnit move;
  CCaravanUnit caravan;
  CMigrationUnit migration;
  EXPECT_EQ(army.GoldCargoField(), nullptr);
  // Addresses are compared, not contents: a write through the pointer from the base must land in
  // the kind's own field, not in a copy.
  EXPECT_EQ(army.FoodCargoField(), &army.FoodField());
  EXPECT_EQ(transport.GoldCargoField(), &transport.GoldField());
  EXPECT_EQ(transport.FoodCargoField(), &transport.FoodField());
  EXPECT_EQ(work.GoldCargoField(), nullptr);
  EXPECT_EQ(work.FoodCargoField(), nullptr);
  EXPECT_EQ(envoy.GoldCargoField(), &envoy.GoldField());
  EXPECT_EQ(spy.GoldCargoField(), &spy.GoldField());
  EXPECT_EQ(spy.FoodCargoField(), nullptr);
  EXPECT_EQ(move.GoldCargoField(), nullptr);
  EXPECT_EQ(caravan.GoldCargoField(), &caravan.GoldField());
  EXPECT_EQ(caravan.FoodCargoField(), nullptr);
  EXPECT_EQ(migration.GoldCargoField(), &migration.GoldField());
  EXPECT_EQ(migration.FoodCargoField(), &migration.FoodField());
}

// The ranges lie end to end with no gaps. Six kinds of 500 ids fill 0 to 2999, kind 20 takes 1000
// more up to 3999, and kind 21 has the last 80. Changing one table size therefore moves the base
// of each kind after it.
TEST(UnitRecord, GlobalIdRangesPerKind) {
  struct Case {
    u8 kind;
    u16 first, last;
  };
  const Case cases[] = {{14, 0, 499},     {15, 500, 999},   {16, 1000, 1499}, {17, 1500, 1999},
                        {18, 2000, 2499}, {19, 2500, 2999}, {20, 3000, 3999}, {21, 4000, 4079}};
  auto units = OneOfEachKind();
  for (std::size_t i = 0; i < units.size(); ++i) {
    CUnit& u = *units[i];
    const Case& c = cases[i];
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(KindOf(u), c.kind);
    // Both ends are inclusive, hence the extra one: 3999 - 3000 + 1 = 1000 for kind 20.
    const u16 count = static_cast<u16>(c.last - c.first + 1);
    EXPECT_EQ(UnitKindIdBase(c.kind), c.first);
    EXPECT_EQ(UnitKindTableSize(c.kind), count);
    u.SetIndex(0);
    EXPECT_EQ(IdOf(u), c.first);
    u.SetIndex(count - 1);
    EXPECT_EQ(u.Index(), count - 1);
    // The id comes back twice, as the result and through the argument, and both must agree.
    u16 out = 0;
    EXPECT_EQ(u.GlobalId(out), c.last);
    EXPECT_EQ(out, c.last);
    // The spare record and any index past it: capped at the count, and no unit's id.
    u.SetIndex(count);
    EXPECT_EQ(IdOf(u), 4080);
    u.SetIndex(60000);
    EXPECT_EQ(u.Index(), count);
    EXPECT_EQ(IdOf(u), 4080);
  }
  EXPECT_EQ(UnitKindTableSize(13), 0);
  EXPECT_EQ(UnitKindTableSize(22), 0);
}

// The order byte packs three things: the action in the low six bits, the standing order in 0x40
// and the acted mark in 0x80. With action 49 and both flags it reads 0xF1. Each setter must leave
// the other two parts alone, so the steps compare the whole byte.
TEST(UnitRecord, OrderByteBits) {
  CMoveUnit u;
  u.OrderField() = 0;
  u.SetAction(49);
  EXPECT_EQ(u.Order(), 49);
  u.SetStandingOrder();
  EXPECT_EQ(u.Order(), 0x40 | 49);
  u.SetActedBit();
  EXPECT_EQ(u.Order(), 0xC0 | 49);
  EXPECT_TRUE(u.HasStandingOrder());
  EXPECT_TRUE(u.HasActed());
  u.SetAction(60);  // capped at 50, the flags untouched
  EXPECT_EQ(u.Order(), 0xC0 | 50);
  u.ClearStandingOrder();
  EXPECT_EQ(u.Order(), 0x80 | 50);
  u.ClearActedBit();
  EXPECT_EQ(u.Order(), 50);
  // A raw write of 0x47 must split back into action 7 and a standing order, which checks the
  // readers without help from the setters.
  u.OrderField() = 0x40 | 7;
  EXPECT_EQ(u.Action(), 7);
  EXPECT_TRUE(u.HasStandingOrder());
  EXPECT_FALSE(u.HasActed());
}

TEST(UnitRecord, SetOrderAndClearOrder) {
  CTransportUnit u;
  u.Reset();
  u.SetActedBit();
  u.SetOrder(60, 30, 1234);  // clamps: action 50, target kind 26
  EXPECT_EQ(u.Action(), 50);
  EXPECT_EQ(u.TargetKind(), 26);
  EXPECT_EQ(u.TargetId(), 1234);
  EXPECT_TRUE(u.HasStandingOrder());
  EXPECT_TRUE(u.HasActed());  // an order does not touch the acted bit

  // A map point is packed into the 16-bit target id with its first coordinate in the high byte:
  // 200 × 256 + 100 = 51300.
  u.SetOrderTo(2, 7, CMapPoint(200, 100));
  EXPECT_EQ(u.Action(), 2);
  EXPECT_EQ(u.TargetKind(), 7);
  EXPECT_EQ(u.TargetId(), (200 << 8) | 100);

  // With false only the target is dropped, so the unit keeps its action and standing order. With
  // true the action becomes 50 and the standing order goes too. The acted mark outlives both.
  u.ClearOrder(false);
  EXPECT_EQ(u.Action(), 2);
  EXPECT_TRUE(u.HasStandingOrder());
  EXPECT_EQ(u.TargetKind(), 26);
  EXPECT_EQ(u.TargetId(), 65535);
  u.ClearOrder(true);
  EXPECT_EQ(u.Action(), 50);
  EXPECT_FALSE(u.HasStandingOrder());
  EXPECT_TRUE(u.HasActed());
}

TEST(UnitRecord, WorkUnitJobWordAndOrders) {
  CWorkUnit u;
  // The job word keeps the work left in its low ten bits, the continue flag in 0x0400 and the
  // leader style flag in 0x0800. Too large an amount is capped, not cut to ten bits: masking 5000
  // would leave 904 instead of 1023.
  u.SetWorkLeft(5000);
  EXPECT_EQ(u.WorkLeft(), 1023);
  EXPECT_EQ(u.JobWord(), 0x03FF);
  u.SetContinueFlag(true);
  EXPECT_EQ(u.JobWord(), 0x07FF);
  u.SetLeaderStyleFlag(true);
  EXPECT_EQ(u.JobWord(), 0x0FFF);
  // Lowering the work from 1023 to 7 must replace all ten bits and touch neither flag: 0x0C00 + 7
  // = 0x0C07.
  u.SetWorkLeft(7);
  EXPECT_EQ(u.JobWord(), 0x0C07);

  // A new work order keeps the continue flag and drops the work left.
  u.SetOrder(19, 7, 0x1010);
  EXPECT_EQ(u.WorkLeft(), 0);
  EXPECT_TRUE(u.HasContinueFlag());
  EXPECT_TRUE(u.HasLeaderStyleFlag());
  EXPECT_EQ(u.Action(), 19);
  EXPECT_TRUE(u.HasStandingOrder());
  // Any other order (move) loses it.
  u.SetWorkLeft(100);
  u.SetOrderTo(49, 13, CMapPoint(3, 4));
  EXPECT_FALSE(u.HasContinueFlag());
  EXPECT_EQ(u.WorkLeft(), 0);

  // The move order has just dropped the flag, so it is set again to tell the two forms of
  // ClearOrder apart: both drop the work left, but only the full one drops the flag.
  u.SetContinueFlag(true);
  u.SetWorkLeft(100);
  u.ClearOrder(false);  // the action and the continue flag stay
  EXPECT_EQ(u.WorkLeft(), 0);
  EXPECT_TRUE(u.HasContinueFlag());
  EXPECT_EQ(u.Action(), 49);
  u.ClearOrder(true);
  EXPECT_FALSE(u.HasContinueFlag());
  EXPECT_EQ(u.Action(), 50);
  EXPECT_TRUE(u.HasLeaderStyleFlag());
}

TEST(TroopSlot, ConstructionClearAndClamps) {
  CTroopSlot s;
  EXPECT_EQ(s.BranchIndex(), 24);
  EXPECT_FALSE(s.HasSoldiers());
  EXPECT_FALSE(s.IsDisrupted());

  struct Case {
    u32 in;
    u8 branch, percent;
    u16 soldiers;
  };
  // One input goes to all four fields, so a row shows which caps it passes. 101 becomes branch 24,
  // strength and morale 100, but stays 101 soldiers, since that field runs to 1000.
  const Case cases[] = {{0, 0, 0, 0},        {23, 23, 23, 23},      {24, 24, 24, 24},      {100, 24, 100, 100},
                        {101, 24, 100, 101}, {1000, 24, 100, 1000}, {1001, 24, 100, 1000}, {70000, 24, 100, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    s.BranchField().Assign(c.in);
    s.StrengthField().Assign(c.in);
    s.MoraleField().Assign(c.in);
    s.SoldiersField().Assign(c.in);
    EXPECT_EQ(s.BranchIndex(), c.branch);
    EXPECT_EQ(s.Strength(), c.percent);
    EXPECT_EQ(s.Morale(), c.percent);
    EXPECT_EQ(s.Soldiers(), c.soldiers);
  }

  // The upper bits are filled by hand to show that setting and clearing the disruption mark
  // rewrites bit 0 alone and keeps the rest.
  s.FlagsField() = 0xF0;
  s.FlagRef().Set(1);
  EXPECT_TRUE(s.IsDisrupted());
  EXPECT_EQ(s.Flags(), 0xF1);  // bit 0 only
  s.FlagRef().Set(0);
  EXPECT_EQ(s.Flags(), 0xF0);

  CTroopSlot copy;
  copy.CopyFrom(s);
  EXPECT_EQ(copy.Soldiers(), s.Soldiers());
  EXPECT_EQ(copy.Flags(), 0xF0);
  s.Clear();
  EXPECT_EQ(s.BranchIndex(), 24);
  EXPECT_EQ(s.Soldiers(), 0);
  EXPECT_EQ(s.Strength(), 0);
  EXPECT_EQ(s.Morale(), 0);
  EXPECT_EQ(s.Flags(), 0);
}

namespace {

// Leaves strength and flags as they were, so a test that needs a disrupted slot must set the flag
// itself.
void Raise(CArmyUnit& a, u32 slot, u32 branch, u32 soldiers, u32 morale = 50) {
  CTroopSlot& s = a.TroopSlot(slot);
  s.BranchField().Assign(branch);
  s.SoldiersField().Assign(soldiers);
  s.MoraleField().Assign(morale);
}

}  // namespace

TEST(ArmyUnit, SlotQueriesSkipSlotsWithoutSoldiers) {
  CArmyUnit a;
  a.Reset();
  EXPECT_EQ(a.SoldierCount(), 0);
  EXPECT_TRUE(a.IsAllOfBranch(3));  // no slot has soldiers
  // Five empty slots carry branch 24, yet the count is 0: a slot is skipped for having no soldiers
  // before its branch matters. For the same reason the army above counts as all of branch 3, there
  // being no slot to contradict it.
  EXPECT_EQ(a.CountSlotsOfBranch(24), 0u);

  Raise(a, 0, 3, 1000);
  Raise(a, 2, 3, 1000);
  Raise(a, 3, 3, 1000);
  Raise(a, 4, 3, 1000);
  Raise(a, 1, 7, 0);  // a branch without soldiers does not count
  EXPECT_EQ(a.SoldierCount(), 4000);
  EXPECT_EQ(a.CountSlotsOfBranch(3), 4u);
  EXPECT_EQ(a.CountSlotsOfBranch(7), 0u);
  EXPECT_TRUE(a.IsAllOfBranch(3));
  Raise(a, 1, 7, 1000);
  EXPECT_EQ(a.SoldierCount(), 5000);
  EXPECT_FALSE(a.IsAllOfBranch(3));

  // Disrupted troops count only in a used army and in a slot with soldiers.
  a.TroopSlot(1).FlagRef().Set(1);
  // The reset left the culture at 7, which marks the record unused, so the flag on slot 1 is
  // ignored until a culture is assigned.
  EXPECT_FALSE(a.HasDisruptedTroops());
  a.CultureField().Assign(2);
  EXPECT_TRUE(a.HasDisruptedTroops());
  a.TroopSlot(1).SoldiersField().Assign(0);
  EXPECT_FALSE(a.HasDisruptedTroops());
}

TEST(ArmyUnit, CompactSlotsKeepsOrderAndClearsTheRest) {
  CArmyUnit a;
  // Slots 1, 3 and 4 have soldiers and must move to 0, 1 and 2. The mark set on slot 3 has to
  // travel with its troops and turn up at index 1, and the vacated slots must read as cleared,
  // with branch 24.
  Raise(a, 1, 5, 100, 11);
  Raise(a, 3, 6, 300, 33);
  Raise(a, 4, 7, 400, 44);
  Raise(a, 2, 9, 0, 22);  // a branch but no soldiers: dropped
  a.TroopSlot(3).FlagRef().Set(1);
  a.CompactSlots();
  const u8 branches[] = {5, 6, 7, 24, 24};
  const u16 soldiers[] = {100, 300, 400, 0, 0};
  const u8 morale[] = {11, 33, 44, 0, 0};
  for (u32 i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.TroopSlot(i).BranchIndex(), branches[i]);
    EXPECT_EQ(a.TroopSlot(i).Soldiers(), soldiers[i]);
    EXPECT_EQ(a.TroopSlot(i).Morale(), morale[i]);
    EXPECT_EQ(a.TroopSlot(i).IsDisrupted(), i == 1);
  }
  EXPECT_EQ(a.SoldierCount(), 800);

  // With no gaps there is nothing to move, and the pass must not drop or reorder a slot: the
  // counts stay 10, 20, 30, 40, 50.
  CArmyUnit full;
  for (u32 i = 0; i < 5; ++i) Raise(full, i, i, 10 * (i + 1));
  full.CompactSlots();
  for (u32 i = 0; i < 5; ++i) EXPECT_EQ(full.TroopSlot(i).Soldiers(), 10 * (i + 1));
}

TEST(ArmyUnit, SlotIndexNoneIsAnEmptySpare) {
  CArmyUnit a;
  for (u32 i = 0; i < 5; ++i) Raise(a, i, 1, 100);
  // An index past the last slot yields a spare slot instead of failing. The next such call hands
  // it out empty, so nothing written through this reference may be relied on later.
  CTroopSlot& spare = a.TroopSlot(5);
  spare.SoldiersField().Assign(999);
  EXPECT_EQ(a.SoldierCount(), 500);             // writing to the spare reaches no slot
  EXPECT_FALSE(a.TroopSlot(77).HasSoldiers());  // and it reads empty again
  const CArmyUnit& ca = a;
  EXPECT_FALSE(ca.TroopSlot(9).HasSoldiers());
  EXPECT_EQ(ca.TroopSlot(9).BranchIndex(), 24);
}

TEST(CaravanUnit, FieldClamps) {
  CCaravanUnit c;
  c.SetOriginCity(79);
  EXPECT_EQ(c.OriginCity(), 79);
  c.SetOriginCity(200);
  EXPECT_EQ(c.OriginCity(), 80);
  c.ProductField().Assign(40);
  EXPECT_EQ(c.Product(), 31);
  c.AmountField().Assign(250);
  EXPECT_EQ(c.Amount(), 100);
  // The values run from 1 to 10, all different and none zero, so a stray write from the two spare
  // indexes below would show up in the table.
  for (u32 i = 0; i < 10; ++i) c.GoodsField(i) = static_cast<u8>(i + 1);
  c.GoodsField(10) = 99;  // the spare byte, outside the table
  c.GoodsField(255) = 99;
  for (u32 i = 0; i < 10; ++i) EXPECT_EQ(c.Goods(i), i + 1);
  EXPECT_EQ(c.Goods(10), 0);
}

TEST(UnitRecord, ClampedCultureAndNames) {
  CSpyUnit s;
  // Culture 6 is the highest that counts as used. 7 is both the cap and the free mark, so an
  // oversized value turns the record unused.
  s.CultureField().Assign(6);
  EXPECT_TRUE(s.IsUsed());
  s.CultureField().Assign(200);
  EXPECT_EQ(s.Culture(), 7);
  EXPECT_FALSE(s.IsUsed());

  EXPECT_STREQ(UnitActionName(13), "시설(번화가)");
  for (u32 code = 18; code <= 33; ++code) EXPECT_STREQ(UnitActionName(code), "가도");
  EXPECT_STREQ(UnitActionName(0), "공격");
  EXPECT_STREQ(UnitActionName(49), "이동");
  // Codes from 50 up have an empty name, not a null pointer. 63 is the largest value the six
  // action bits can hold, so a raw order byte can still be looked up.
  EXPECT_STREQ(UnitActionName(50), "");
  EXPECT_STREQ(UnitActionName(63), "");

  auto units = OneOfEachKind();
  const char* ships[] = {"수군", "수송선", "노동유닛", "사절선", "밀정선", "배", "대상", "이주선"};
  const char* groups[] = {"군대", "수송대", "노동유닛", "사절단", "간첩", "이동", "대상", "이주단"};
  const char* names[] = {"군대", "수송", "노동", "사신", "간첩", "이동", "대상", "이주"};
  for (std::size_t i = 0; i < units.size(); ++i) {
    EXPECT_STREQ(units[i]->KindName(), names[i]);
    EXPECT_STREQ(units[i]->ShipName(), ships[i]);
    EXPECT_STREQ(units[i]->GroupName(), groups[i]);
    EXPECT_EQ(units[i]->IsEnvoySpyOrMove(), i >= 3 && i <= 5);
  }
  EXPECT_STREQ(UnitKindName(13), "");
  EXPECT_FALSE(IsEnvoySpyOrMoveKind(16));
  EXPECT_TRUE(IsEnvoySpyOrMoveKind(19));
  // Both edges are tested from each side: working actions start at 3 and end at 33.
  EXPECT_FALSE(IsWorkingActionCode(2));
  EXPECT_TRUE(IsWorkingActionCode(3));
  EXPECT_TRUE(IsWorkingActionCode(33));
  EXPECT_FALSE(IsWorkingActionCode(34));
}

TEST(UnitRecord, HashFollowsEveryValueField) {
  // Taking the base type makes the call go through the base for each record, so a kind's own
  // fields count only if its override is reached.
  auto hashOf = [](const CUnit& u) {
    CWorldHash h;
    u.Hash(h);
    return h.Result();
  };
  CArmyUnit a;
  const auto base = hashOf(a);
  CArmyUnit b = a;
  EXPECT_EQ(hashOf(b), base);
  b.SetIndex(3);  // the table position is not a record field
  EXPECT_EQ(hashOf(b), base);
  b.TroopSlot(4).FlagRef().Set(1);
  EXPECT_NE(hashOf(b), base);
  // Copying the untouched army back isolates each change. Without it a later difference could stem
  // from an earlier edit.
  b = a;
  b.FoodField() = 1;
  EXPECT_NE(hashOf(b), base);
  b = a;
  b.TargetIdRef() = 1;
  EXPECT_NE(hashOf(b), base);

  CCaravanUnit c;
  const auto cbase = hashOf(c);
  c.GoodsField(9) = 1;
  EXPECT_NE(hashOf(c), cbase);
  CWorkUnit w;
  const auto wbase = hashOf(w);
  w.SetLeaderStyleFlag(true);
  EXPECT_NE(hashOf(w), wbase);
  // Through the base, a kind hashes its own fields too.
  CMigrationUnit m;
  const CUnit& mu = m;
  const auto mbase = hashOf(mu);
  m.FoodField() = 9;
  EXPECT_NE(hashOf(mu), mbase);
}

TEST(UnitController, Construction) {
  // The address is made up and points to no map. The test holds only as long as building and
  // destroying the controller store the pointer without reading through it.
  CUnitController c(reinterpret_cast<CWorldMap*>(0x1000));
  EXPECT_EQ(c.Map(), reinterpret_cast<CWorldMap*>(0x1000));
  EXPECT_EQ(c.SelectedUnit(), nullptr);
  CSavedCityState s;
  EXPECT_TRUE(s.IsEmpty());
}
