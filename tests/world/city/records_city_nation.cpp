/*
 * Pins down the stored form of the city, troop branch, product, culture item and nation records:
 * starting values, reset values, limits, bit layouts and what happens at an index out of range.
 * The tests write through the raw field accessors or the setters and read back through the
 * getters, with no world set up. Raw accessors take values as they are, which lets a test create
 * states that the setters would refuse. HashOf serves as a catch-all: equal hashes show that a
 * reset left nothing behind or that a write out of range changed no hashed field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/city/Product.h"
#include "world/Store.h"
#include "world/city/TroopBranch.h"

namespace {

// Feeds the record into a new hash each time, so two results can be compared directly.
std::uint64_t HashOf(const CCity& c) {
  CWorldHash h;
  c.Hash(h);
  return h.Result();
}

std::uint64_t HashOf(const CNation& n) {
  CWorldHash h;
  n.Hash(h);
  return h.Result();
}

// A city with every field away from its construction and reset values.
void Scribble(CCity& c, CGeneral* g, CUnit* u) {
  c.CodeField() = 7;
  c.SetName("Kyoto");
  c.OwnerNationField() = 3;
  c.ScaleRef() = 5;
  c.DefenceField() = 450;
  c.GoldField() = 1000;
  c.FoodRef() = 2000;
  c.SoldiersField() = 3000;
  c.WoundedField() = 40;
  for (u32 i = 0; i < CCity::kProductKinds; ++i) {
    c.ProductStockField(i) = 9;
    c.ProductStateField(i) = 40;
  }
  c.Position().Set(12, 34);
  c.StyleField() = 3;
  for (u32 i = 0; i < CCity::kTechCount; ++i) c.TechLevelField(i) = 150;
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) c.CultureItemSlotField(i) = static_cast<u8>(i + 1);
  // Sets the ten title bits, 0 to 9.
  c.TitlesField() = 0x3FF;
  c.BranchesField() = 0xFFFFFF;
  for (u32 i = 0; i < 80; ++i) c.SetRoadLinkBit(i);
  c.PolicyTargetField() = 5;
  // Fills the policy in bits 0 to 2, conscription in bit 3 and the four event marks in bits 4 to
  // 7.
  c.FlagsField() = 0xFF;
  // Callers may pass addresses that are no real person or unit. They can be stored in the lists
  // and compared, but nothing may look behind them, so keep calls that read a person or a unit out
  // of this helper.
  c.AddGeneral(g, false);
  c.AddUnit(u);
}

}  // namespace

// ---------------------------------------------------------------- city

TEST(CityRecord, ConstructedValues) {
  const CCity c;
  EXPECT_EQ(c.Code(), 0);
  EXPECT_STREQ(c.Name(), "");
  // 80 stands for no nation. 0 would not do, since it is the index of a real one.
  EXPECT_EQ(c.OwnerIndex(), 80);
  EXPECT_TRUE(c.IsUnowned());
  EXPECT_EQ(c.Scale(), 1);
  EXPECT_EQ(c.Defence(), 1);
  EXPECT_EQ(c.Gold() + c.Food() + c.Soldiers() + c.Wounded(), 0);
  EXPECT_EQ(c.TotalStock(), 0u);
  EXPECT_EQ(c.ProductSupply(0), 0);
  // A constructed record is not yet free: only the world reset moves it to (-1, -1).
  EXPECT_EQ(c.Position(), CMapPoint(0, 0));
  EXPECT_TRUE(c.IsPlaced());
  EXPECT_EQ(c.Style(), 0);
  EXPECT_EQ(c.TechTotal(), 0u);
  // A new record has 0 in its culture slots, which is a valid item number. The reset test below
  // expects 80 there instead, the mark of an empty slot, so a record needs Reset before its slots
  // count as empty.
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) EXPECT_EQ(c.CultureItemSlot(i), 0) << i;
  EXPECT_EQ(c.Titles(), 0);
  EXPECT_EQ(c.Branches(), 0u);
  for (u32 w = 0; w < CCity::kRoadLinkWords; ++w) EXPECT_EQ(c.RoadLinkWord(w), 0);
  EXPECT_EQ(c.DelegationTargetIndex(), 80);
  EXPECT_EQ(c.Flags(), 0);
  EXPECT_TRUE(c.Persons().IsEmpty());
  EXPECT_TRUE(c.Units().IsEmpty());
}

TEST(CityRecord, ResetValuesKeepOnlyTheStyle) {
  CCity c;
  // The city's own address is passed as both person and unit. This works because Reset empties the
  // two lists without touching what they point to.
  Scribble(c, reinterpret_cast<CGeneral*>(&c), reinterpret_cast<CUnit*>(&c));
  c.Reset();
  EXPECT_EQ(c.Code(), 255);
  EXPECT_STREQ(c.Name(), "");
  EXPECT_EQ(c.OwnerIndex(), 80);
  EXPECT_EQ(c.Scale(), 1);
  EXPECT_EQ(c.Defence(), 1);
  EXPECT_EQ(c.Gold() + c.Food() + c.Soldiers() + c.Wounded(), 0);
  EXPECT_EQ(c.TotalStock(), 0u);
  for (u32 i = 0; i < CCity::kProductKinds; ++i) EXPECT_EQ(c.ProductSupply(i), 0) << i;
  EXPECT_EQ(c.Position(), CMapPoint(-1, -1));
  EXPECT_FALSE(c.IsPlaced());
  // The style that Scribble wrote survives the reset; it is the one value here that does.
  EXPECT_EQ(c.Style(), 3);
  EXPECT_EQ(c.TechTotal(), 0u);
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) EXPECT_EQ(c.CultureItemSlot(i), 80) << i;
  EXPECT_EQ(c.Titles(), 0);
  EXPECT_EQ(c.Branches(), 0u);
  for (u32 i = 0; i < 80; ++i) EXPECT_FALSE(c.IsRoadLinkBitSet(i)) << i;
  EXPECT_EQ(c.DelegationTargetIndex(), 80);
  EXPECT_EQ(c.Flags(), 0);
  EXPECT_TRUE(c.Persons().IsEmpty());
  EXPECT_TRUE(c.Units().IsEmpty());
  EXPECT_EQ(c.Lord(), nullptr);

  // Two reset records hash alike whatever they held before, but for the kept style.
  CCity fresh;
  // Reset leaves the style alone, so it has to be set by hand here or the hashes would differ.
  fresh.Reset();
  fresh.StyleField() = 3;
  EXPECT_EQ(HashOf(c), HashOf(fresh));
}

TEST(CityRecord, PlacedMeansXBelow65535) {
  CCity c;
  struct Case {
    s16 x, y;
    bool placed;
  } cases[] = {{-1, -1, false}, {-1, 5, false}, {0, 0, true}, {249, -1, true}, {-2, 3, true}};
  for (const Case& k : cases) {
    // IsPlaced looks at x alone: -1 is 65535 as an unsigned 16-bit value and means not placed,
    // whatever y is. -2 becomes 65534 and still counts as placed, and so does (249, -1).
    c.Position().Set(k.x, k.y);
    EXPECT_EQ(c.IsPlaced(), k.placed) << k.x << "," << k.y;
    // IsAt also needs a placed city: at (-1, -1) it answers false even when asked about exactly
    // that point.
    EXPECT_EQ(c.IsAt(CMapPoint(k.x, k.y)), k.placed);
  }
  c.Position().Set(3, 4);
  EXPECT_FALSE(c.IsAt(CMapPoint(4, 3)));
}

TEST(CityRecord, ScaleFollowsDefence) {
  struct Case {
    u16 defence;
    u8 scale;
  } cases[] = {{0, 1}, {1, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 3}, {700, 7}, {701, 8}, {800, 8}, {65535, 8}};
  // The scale is the defence divided by 100 and rounded up, held between 1 and 8: 100 gives 1, 101
  // gives 2, 701 gives 8, and 0 is raised to 1.
  for (const Case& k : cases) {
    CCity c;
    c.DefenceField() = k.defence;
    EXPECT_EQ(c.ScaleFromDefense(), k.scale) << k.defence;
  }
  CCity c;
  // A new city has defence 1, so 100 more make 101. AddDefense also updates the stored scale,
  // which a write to DefenceField does not do by itself.
  c.AddDefense(100);
  EXPECT_EQ(c.Defence(), 101);
  EXPECT_EQ(c.Scale(), 2);
  EXPECT_EQ(c.DefenceDisplay(), 40);
  // In 32 bits 101 + 0xFFFFFFFF would wrap to 100 and lower the defence; the sum has to stop at
  // 800 instead.
  c.AddDefense(0xFFFFFFFFu);  // no wrap-around
  EXPECT_EQ(c.Defence(), 800);
  EXPECT_EQ(c.Scale(), 8);

  struct ScaleCase {
    u32 v;
    u8 stored;
  } scales[] = {{0, 1}, {1, 1}, {5, 5}, {8, 8}, {9, 8}, {300, 8}};
  for (const ScaleCase& k : scales) {
    // 77 lies outside the range 1 to 8, so a setter that failed to write would be noticed.
    u8 field = 77;
    SetScaleByte(field, k.v);
    EXPECT_EQ(field, k.stored) << k.v;
  }
}

TEST(CityRecord, CapacityOfDefence) {
  struct Case {
    u16 defence;
    u16 capacity;
  } cases[] = {{0, 8000}, {1, 9500}, {3, 9500}, {4, 11000}, {100, 23000},
               {783, 48500}, {784, 50000}, {800, 50000}, {65535, 50000}};
  // The table follows 8000 + 1500 times the whole part of the square root of the defence, with a
  // ceiling of 50000. Defence 3 has root 1 and gives 9500, 100 has root 10 and gives 23000, 783
  // has root 27 and gives 48500. 784 has root 28 and reaches the ceiling exactly.
  for (const Case& k : cases) EXPECT_EQ(CCity::CapacityOfDefence(k.defence), k.capacity) << k.defence;
}

TEST(CityRecord, SoldiersAndWoundedStayWithinTheCapacity) {
  CCity c;  // defence 1: capacity 9500
  // AddSoldiers returns the new total, not the number added: the second call asks for 1000, but
  // just 500 fit.
  EXPECT_EQ(c.AddSoldiers(9000), 9000);
  EXPECT_EQ(c.AddSoldiers(1000), 9500);
  EXPECT_EQ(c.AddSoldiers(1), 9500);  // a full city stays as it is
  EXPECT_EQ(c.AddSoldiers(0xFFFFFFFFu), 9500);
  // The wounded have the capacity as a limit of their own. The city is already full of soldiers,
  // and 9500 wounded are still accepted beside them.
  EXPECT_EQ(c.AddWounded(20000), 9500);

  // Capacity lowered below the soldiers: the clamp brings them down.
  c.DefenceField() = 784;
  c.SoldiersField() = 50000;
  // Writing the defence does not touch the soldiers, so 50000 stay in a city with room for 9500
  // until ClampSoldiers is called.
  c.DefenceField() = 1;
  c.ClampSoldiers();
  EXPECT_EQ(c.Soldiers(), 9500);

  struct Case {
    u16 soldiers, wounded;
    u32 n;
    u16 soldiersAfter, woundedAfter;
  } cases[] = {
      {9000, 1000, 300, 9300, 700},   // within room and wounded
      {9000, 1000, 800, 9500, 500},   // cut to the room left
      {9500, 1000, 100, 9500, 1000},  // no room: nothing moves
      {100, 50, 400, 150, 0},         // never more back than there are wounded
      {9600, 10, 10, 9600, 10},       // above the capacity: nothing moves
  };
  for (const Case& k : cases) {
    CCity city;
    city.SoldiersField() = k.soldiers;
    city.WoundedField() = k.wounded;
    // The number moved is the smallest of the request, the wounded and the room left. With 9000
    // soldiers and 800 asked for, the room of 500 decides. A city above its capacity has a room of
    // 0, not a negative one that would wrap around.
    city.ReturnWounded(k.n);
    EXPECT_EQ(city.Soldiers(), k.soldiersAfter) << k.soldiers << " " << k.wounded << " " << k.n;
    EXPECT_EQ(city.Wounded(), k.woundedAfter) << k.soldiers << " " << k.wounded << " " << k.n;
  }
}

TEST(CityRecord, FieldSettersClamp) {
  struct Case {
    u32 v;
    u16 w50000, w3000;
    u8 b200, s40;
  } cases[] = {{0, 0, 0, 0, 0},
               {40, 40, 40, 40, 40},
               {41, 41, 41, 41, 40},
               {201, 201, 201, 200, 40},
               {3001, 3001, 3000, 200, 40},
               {50001, 50000, 3000, 200, 40},
               {0xFFFFFFFFu, 50000, 3000, 200, 40}};
  for (const Case& k : cases) {
    // The targets start at 1, so that the case with value 0 shows a real write.
    u16 a = 1, b = 1;
    u8 c = 1, d = 1;
    // The setters take 32-bit values and compare before they narrow. Cutting 50001 or 0xFFFFFFFF
    // down to the field's size first could let a wrong small number through.
    SetWordMax50000(a, k.v);
    SetWordMax3000(b, k.v);
    SetByteMax200(c, k.v);
    SetSupplyMax40(d, k.v);
    EXPECT_EQ(a, k.w50000) << k.v;
    EXPECT_EQ(b, k.w3000) << k.v;
    EXPECT_EQ(c, k.b200) << k.v;
    EXPECT_EQ(d, k.s40) << k.v;
  }
  u16 id = 0;
  CopyId16(id, 4080);
  EXPECT_EQ(id, 4080);
}

TEST(CityRecord, ProductStocksAndSupply) {
  CCity c;
  c.AddProductStock(4, 150);
  // 150 + 150 stops at 200, the most a city stores of one product.
  c.AddProductStock(4, 150);
  EXPECT_EQ(c.ProductStock(4), 200);
  c.TakeProductStock(4, 50);
  EXPECT_EQ(c.ProductStock(4), 150);
  // Taking more than there is leaves 0; the unsigned stock must not wrap around.
  c.TakeProductStock(4, 0xFFFFFFFFu);
  EXPECT_EQ(c.ProductStock(4), 0);
  c.SetProductSupply(30, 41);
  EXPECT_EQ(c.ProductSupply(30), 40);
  c.SetProductSupply(30, 12);
  // The supply and the state field are the same stored value under two names.
  EXPECT_EQ(c.ProductStateField(30), 12);

  c.AddProductStock(0, 1);
  c.AddProductStock(30, 7);
  // Product 4 was emptied above, so the products 0 and 30 are the two counted.
  EXPECT_EQ(c.StockedProductCount(), 2);
  EXPECT_EQ(c.TotalStock(), 8u);
  EXPECT_TRUE(c.HasAnyStock());

  // The none index reads 0 and nothing written to it lasts or reaches a real product.
  const std::uint64_t before = HashOf(c);
  // Both accessors return something that can be written even for an index that is no product. The
  // hash taken before these writes shows that no hashed field was reached, and the next read gives
  // 0 again.
  c.ProductStockField(31) = 99;
  c.ProductStateField(200) = 99;
  c.AddProductStock(31, 5);
  c.SetProductSupply(31, 5);
  EXPECT_EQ(c.ProductStock(31), 0);
  EXPECT_EQ(c.ProductStockField(31), 0);
  EXPECT_EQ(c.ProductSupply(31), 0);
  EXPECT_EQ(c.ProductSupply(0), 0);
  EXPECT_EQ(HashOf(c), before);
}

TEST(CityRecord, TechnologiesAndCultureSlots) {
  CCity c;
  for (u32 i = 0; i < CCity::kTechCount; ++i) c.TechLevelField(i) = static_cast<u8>(10 * i);
  // 0 + 10 + ... + 90 makes 450, and divided by the ten technologies 45.
  EXPECT_EQ(c.TechTotal(), 450u);
  EXPECT_EQ(c.TechAverage(), 45);
  EXPECT_EQ(c.TechLevel(9), 90);
  c.TechLevelField(10) = 200;  // the none index
  c.TechLevelField(55) = 200;
  EXPECT_EQ(c.TechLevel(10), 0);
  EXPECT_EQ(c.TechTotal(), 450u);
  for (u32 i = 0; i < CCity::kTechCount; ++i) c.TechLevelField(i) = 255;
  // Raw levels of 255 still give an average of no more than 200.
  EXPECT_EQ(c.TechAverage(), 200);

  c.Reset();
  // After the reset each slot holds 80, so a plain search for 80 would find it. HasCultureItem has
  // to turn down that number itself.
  EXPECT_FALSE(c.HasCultureItem(80));  // empty slots hold no item
  EXPECT_FALSE(c.HasCultureItem(0));
  // Slot 7 is the last one, so this also shows that the search reaches the end.
  c.CultureItemSlotField(7) = 0;
  EXPECT_TRUE(c.HasCultureItem(0));
  EXPECT_EQ(c.CultureItemSlot(8), 0);  // one past the slots reads 0
  c.CultureItemSlotField(8) = 5;
  EXPECT_EQ(c.CultureItemSlotField(8), 0);
  EXPECT_FALSE(c.HasCultureItem(5));
}

TEST(CityRecord, TitlesAreBitsZeroToNine) {
  using Test = bool (CCity::*)() const;
  // The order of this table is the bit order: entry i must answer for title bit i. Each pass sets
  // one bit and asks all ten questions, so two swapped predicates would fail.
  const Test named[10] = {&CCity::HasFields,       &CCity::HasRanch,      &CCity::HasArmsFactory,
                          &CCity::HasTrainingGround, &CCity::HasPort,     &CCity::HasSawmill,
                          &CCity::HasUniversity,   &CCity::HasArtWorkshop, &CCity::HasHospital,
                          &CCity::HasCraftsWorkshop};
  for (u32 i = 0; i < 10; ++i) {
    CCity c;
    c.SetTitle(i, true);
    EXPECT_EQ(c.Titles(), 1u << i) << i;
    for (u32 j = 0; j < 10; ++j) {
      EXPECT_EQ((c.*named[j])(), i == j) << i << " " << j;
      EXPECT_EQ(c.HasFacility(j), i == j) << i << " " << j;
    }
    EXPECT_TRUE(c.HasAnyTitle());
    EXPECT_EQ(c.FacilityCount(), 1);
    c.SetTitle(i, false);
    EXPECT_EQ(c.Titles(), 0);
  }
  CCity c;
  // SetTitle ignores a bit above 9. The raw write further down puts such bits in, and the readers
  // have to mask them out.
  c.SetTitle(10, true);
  c.SetTitle(15, true);
  EXPECT_EQ(c.Titles(), 0);
  c.TitlesField() = 0xFC00;  // bits above 9 are no titles
  EXPECT_FALSE(c.HasFacility(10));
  EXPECT_FALSE(c.HasAnyTitle());
  EXPECT_EQ(c.FacilityCount(), 0);
  c.TitlesField() = 0;
  c.TitleBit7Ref().Set(1);
  c.TitleBit9Ref().Set(1);
  EXPECT_EQ(c.Titles(), (1u << 7) | (1u << 9));
  EXPECT_EQ(c.TitleBit8Ref().Get(), 0);
}

TEST(CityRecord, FlagWordBits) {
  CCity c;
  struct Case {
    u32 policy;
    u8 stored;
  } cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {7, 4}, {1000, 4}};
  for (const Case& k : cases) {
    // The policy bits start at 0 and all the others at 1, so an assignment that spilled over or
    // cleared the rest of the word would show. Values above 4 are stored as 4.
    c.FlagsField() = 0xFFF8;
    c.PolicyAssign(k.policy);
    EXPECT_EQ(c.Policy(), k.stored) << k.policy;
    EXPECT_EQ(c.Flags() & 0xFFF8, 0xFFF8) << k.policy;
  }
  c.FlagsField() = 0;
  c.ConscriptionRef().Set(1);
  EXPECT_EQ(c.Flags(), 1u << 3);
  EXPECT_TRUE(c.Conscription());
  for (u32 i = 0; i < 4; ++i) {
    c.FlagsField() = 0;
    c.EventMarkRef(i).Set(1);
    EXPECT_EQ(c.Flags(), 1u << (4 + i)) << i;
    EXPECT_TRUE(c.EventMark(i));
  }
  c.FlagsField() = 0;
  // A fifth event mark would fall on bit 8; the reference for index 4 writes nothing.
  c.EventMarkRef(4).Set(1);
  EXPECT_EQ(c.Flags(), 0);
  EXPECT_FALSE(c.EventMark(4));

  c.PolicyAssign(CCity::kPolicyActiveAttack);
  c.SetDelegationTargetIndex(12);
  EXPECT_TRUE(c.IsDelegated());
  // Changing the policy keeps the target city, while ClearDelegation drops both.
  c.SetDomesticPolicy();
  EXPECT_EQ(c.Policy(), 4);
  EXPECT_EQ(c.DelegationTargetIndex(), 12);
  c.ClearDelegation();
  EXPECT_FALSE(c.IsDelegated());
  EXPECT_EQ(c.DelegationTargetIndex(), 80);
  // A target index past the last city becomes 80, no target.
  c.SetDelegationTargetIndex(200);
  EXPECT_EQ(c.DelegationTargetIndex(), 80);
}

TEST(CityRecord, BranchAndRoadLinkBits) {
  CCity c;
  c.UnlockBranch(0);
  c.UnlockBranch(23);
  c.UnlockBranch(32);  // no such bit
  EXPECT_EQ(c.Branches(), (1u << 23) | 1u);
  EXPECT_TRUE(c.IsBranchBitSet(23));
  EXPECT_FALSE(c.IsBranchBitSet(22));
  EXPECT_FALSE(c.IsBranchBitSet(40));
  c.LockBranch(0);
  EXPECT_EQ(c.Branches(), 1u << 23);

  // City i is bit i mod 16 of word i div 16.
  const u32 links[] = {0, 15, 16, 33, 79};
  // The list takes both ends of a word and the first bit of the next, where a wrong division or
  // remainder would show. City 33 is bit 1 of word 2.
  for (u32 i : links) {
    CCity d;
    d.SetRoadLinkBit(i);
    for (u32 w = 0; w < CCity::kRoadLinkWords; ++w)
      EXPECT_EQ(d.RoadLinkWord(w), w == i / 16 ? 1u << (i % 16) : 0u) << i << " " << w;
    EXPECT_TRUE(d.IsRoadLinkBitSet(i));
  }
  CCity d;
  // City 80 would be bit 0 of word 5, just behind the five stored words, so the write has to be
  // dropped and must not reach the field that follows.
  d.SetRoadLinkBit(80);
  d.RoadLinkWordField(5) = 0xFFFF;
  EXPECT_FALSE(d.IsRoadLinkBitSet(80));
  EXPECT_EQ(d.RoadLinkWord(5), 0);
  for (u32 w = 0; w < CCity::kRoadLinkWords; ++w) EXPECT_EQ(d.RoadLinkWord(w), 0) << w;
  d.SetRoadLinkBit(40);
  d.ClearRoadLinks();
  EXPECT_FALSE(d.IsRoadLinkBitSet(40));
}

TEST(CityRecord, PersonsListKeepsTheLordFirst) {
  int storage[3];
  // Records of their own: the lord change asks a person whether he leads a unit.
  CGeneral persons[3];
  CGeneral* a = &persons[0];
  CGeneral* b = &persons[1];
  CGeneral* k = &persons[2];
  CCity c;
  c.Reset();
  c.AddGeneral(a, false);
  EXPECT_EQ(c.Lord(), nullptr);  // not placed
  EXPECT_EQ(c.GeneralCount(), 0);
  // Person a was already in the list; Lord and GeneralCount hide him while the city is not placed.
  // From here on the count includes him.
  c.Position().Set(5, 5);
  c.AddGeneral(b, false);
  // With true the person goes to the head of the list, and the head is the lord.
  c.AddGeneral(k, true);
  EXPECT_EQ(c.Lord(), k);
  EXPECT_EQ(c.GeneralCount(), 3);
  // b moves to the head and k slips to second place, so the order is now b, k, a. Removing b
  // afterwards makes k lord again without another call.
  c.MakeLord(b);
  EXPECT_EQ(c.Lord(), b);
  EXPECT_EQ(c.Persons().GetAt(1), k);
  EXPECT_EQ(c.Persons().GetAt(2), a);
  EXPECT_TRUE(c.RemoveGeneral(b));
  EXPECT_FALSE(c.RemoveGeneral(b));
  c.MakeLord(b);  // not in the list: nothing
  EXPECT_FALSE(c.HasGeneral(b));
  EXPECT_EQ(c.Lord(), k);

  // The unit is just an address: the list stores and compares it, and nothing in this test may
  // read through it.
  CUnit* u = reinterpret_cast<CUnit*>(&storage[0]);
  c.AddUnit(u);
  EXPECT_EQ(c.Units().GetCount(), 1);
  EXPECT_TRUE(c.RemoveUnit(u));
  EXPECT_FALSE(c.RemoveUnit(u));
}

TEST(CityRecord, NameKeepsTwentyBytesAndWholeCharacters) {
  CCity c;
  // Each Korean character takes two bytes here. A cut in the middle of one would leave half a
  // character at the end, so a character that does not fit whole is dropped.
  c.SetName("가나다라마바사아자차카");  // 22 bytes: the eleventh character does not fit
  EXPECT_EQ(std::strlen(c.Name()), 20u);
  EXPECT_EQ(std::string(c.Name()), std::string("가나다라마바사아자차"));
  c.SetName("0123456789012345678가");  // 19 bytes and a character that would need two more
  EXPECT_EQ(std::string(c.Name()), "0123456789012345678");
  c.SetName(nullptr);
  EXPECT_STREQ(c.Name(), "");
  // A full field read from a file still ends.
  std::memset(c.NameField(), 'x', CCity::kNameSize);
  EXPECT_EQ(std::strlen(c.Name()), 21u);
}

TEST(CityRecord, NameTables) {
  EXPECT_STREQ(TechnologyName(0), "농경");
  EXPECT_STREQ(TechnologyName(9), "공예");
  // An index past the table gives an empty string, not a null pointer, so callers can print the
  // result as it is.
  EXPECT_STREQ(TechnologyName(10), "");
  EXPECT_STREQ(FacilityNameOfTech(2), "무기공장");
  EXPECT_STREQ(FacilityNameOfTech(9), "공예소");
  EXPECT_STREQ(FacilityNameOfTech(10), "");
  EXPECT_STREQ(CityTitleName(0), "곡창의 도시");
  EXPECT_STREQ(CityTitleName(4), "물의 도시");
  EXPECT_STREQ(CityTitleName(10), "");

  const char* const policies[] = {"직할", "적극공격", "소극공격", "수송중시", "내정중시"};
  for (u32 p = 0; p < 5; ++p) EXPECT_STREQ(CCity::PolicyNameOf(p), policies[p]) << p;
  EXPECT_STREQ(CCity::PolicyNameOf(5), "");
  CCity c;
  // PolicyAssign would turn 7 into 4, so the raw field is needed to get this value in.
  c.FlagsField() = 7;  // a damaged policy from a file
  EXPECT_STREQ(c.PolicyName(), "");

  struct Case {
    u32 supply;
    const char* label;
  } cases[] = {{0, "최고"},  {9, "최고"},  {10, "높음"}, {19, "높음"}, {20, "보통"},
               {29, "보통"}, {30, "낮음"}, {39, "낮음"}, {40, "최저"}};
  // Each label covers ten supply steps, and 40 has the last one to itself. A low supply means a
  // high price, which is why 0 reads as the highest.
  for (const Case& k : cases) EXPECT_STREQ(SupplyPriceLabel(k.supply), k.label) << k.supply;
}

TEST(CityRecord, HashFeedsEveryValueField) {
  CCity base;
  base.Reset();
  // The changes start from a reset record, so each must write something other than the reset
  // value. For arrays they mostly take the last element, to show that the hash runs to the end.
  // Byte 20 of the name counts too, although the empty name ends long before it.
  const std::uint64_t h0 = HashOf(base);
  // Each change of one field changes the hash.
  void (*changes[])(CCity&) = {
      [](CCity& c) { c.CodeField() = 1; },
      [](CCity& c) { c.NameField()[20] = 'a'; },
      [](CCity& c) { c.OwnerNationField() = 1; },
      [](CCity& c) { c.ScaleRef() = 2; },
      [](CCity& c) { c.DefenceField() = 2; },
      [](CCity& c) { c.GoldField() = 1; },
      [](CCity& c) { c.FoodRef() = 1; },
      [](CCity& c) { c.SoldiersField() = 1; },
      [](CCity& c) { c.WoundedField() = 1; },
      [](CCity& c) { c.ProductStockField(30) = 1; },
      [](CCity& c) { c.ProductStateField(30) = 1; },
      [](CCity& c) { c.Position().y = 0; },
      [](CCity& c) { c.StyleField() = 1; },
      [](CCity& c) { c.TechLevelField(9) = 1; },
      [](CCity& c) { c.CultureItemSlotField(7) = 1; },
      [](CCity& c) { c.TitlesField() = 1; },
      [](CCity& c) { c.BranchesField() = 1u << 31; },
      [](CCity& c) { c.RoadLinkWordField(4) = 1; },
      [](CCity& c) { c.PolicyTargetField() = 1; },
      [](CCity& c) { c.FlagsField() = 0x8000; },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    // A new copy for each change keeps the changes from adding up.
    CCity c = base;
    changes[i](c);
    EXPECT_NE(HashOf(c), h0) << i;
  }
}

// ---------------------------------------------------------------- troop branches, products, items

TEST(SmallRecords, ConstructedValues) {
  const CTroopBranch b;
  EXPECT_STREQ(b.Name(), "");
  EXPECT_EQ(b.Kind(), 0);
  EXPECT_EQ(b.BaseStrength(), 0);
  EXPECT_EQ(b.CostUnit(), 0);
  EXPECT_EQ(b.Movement(), 4);
  EXPECT_EQ(b.Attacks(), 1);

  const CProduct p;
  EXPECT_STREQ(p.Name(), "");
  EXPECT_EQ(p.Byte11(), 1);
  EXPECT_EQ(p.BaseValue(), 1);
  EXPECT_EQ(p.Technology(), 0);
  for (u32 z = 0; z < 7; ++z) EXPECT_EQ(p.Decline(z), 0) << z;

  const CCultureItem item;
  EXPECT_EQ(item.Code(), 0);
  EXPECT_STREQ(item.Name(), "");
  EXPECT_EQ(item.Technology(), 0);
  EXPECT_EQ(item.Attributes(), 0);
}

TEST(SmallRecords, FieldsAndLimits) {
  struct Case {
    u32 kind;
    u8 type;
  } kinds[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 1}, {7, 1}, {8, 4}, {255, 4}};
  for (const Case& k : kinds) {
    CTroopBranch b;
    b.KindField() = static_cast<u8>(k.kind);
    EXPECT_EQ(b.KindClass(), k.type) << k.kind;
    // Kinds 1, 6 and 7 form class 1, kinds 2 to 5 class 2, and from 8 on the answer is 4.
    EXPECT_EQ(CTroopBranch::KindClass(k.kind), k.type) << k.kind;
  }
  // 256 cut down to a byte would be 0 and give class 0, so the static form must test the whole
  // number.
  EXPECT_EQ(CTroopBranch::KindClass(256), 4);
  u8 branch = 0;
  SetBranchIndex(branch, 23);
  EXPECT_EQ(branch, 23);
  // An index above the last branch is stored as 24.
  SetBranchIndex(branch, 30);
  EXPECT_EQ(branch, 24);

  CProduct p;
  p.DeclineField(6) = 9;
  p.DeclineField(7) = 9;  // zone 7 has no decline byte
  EXPECT_EQ(p.Decline(6), 9);
  EXPECT_EQ(p.Decline(7), 0);
  EXPECT_EQ(p.DeclineField(7), 0);
  // One of the eleven bytes is needed for the closing zero, so ten are left, which makes five
  // whole characters.
  p.SetName("가나다라마바");  // 12 bytes in an 11-byte field
  EXPECT_EQ(std::string(p.Name()), std::string("가나다라마"));

  CCultureItem item;
  // The amount is in bits 0 to 3 and the weight in bits 4 to 6: 0xA is 10, and 5 stands above it.
  item.AttributesField() = 0x5A;  // amount 10, weight 5
  EXPECT_EQ(item.Amount(), 10);
  EXPECT_EQ(item.GiftWeight(), 5);
  item.AttributesField() = 0xFF;  // bit 7 belongs to neither
  EXPECT_EQ(item.Amount(), 15);
  EXPECT_EQ(item.GiftWeight(), 7);
}

// ---------------------------------------------------------------- nation

TEST(NationRecord, ConstructedValues) {
  CNation n;
  // 500 is the mark for no king, and a nation without a king does not exist.
  EXPECT_EQ(n.KingId(), 500);
  EXPECT_FALSE(n.Exists());
  EXPECT_EQ(n.Code(), 0);
  EXPECT_STREQ(n.Name(), "");
  EXPECT_EQ(n.Culture(), 0);
  EXPECT_EQ(n.PactState(), 0);
  EXPECT_EQ(n.PactPartner(), 0);
  EXPECT_EQ(n.TargetIndex(), 0);
  EXPECT_EQ(n.Power(), 0);
  EXPECT_EQ(n.Epithet(), 0);
  EXPECT_EQ(n.ReignSeasons(), 0);
  EXPECT_TRUE(n.Cities().IsEmpty());
  for (u32 i = 0; i < 80; ++i) {
    EXPECT_EQ(n.RelationWord(i), 0) << i;
    EXPECT_EQ(n.Stance(i), 0) << i;
    EXPECT_FALSE(n.OwnsCultureItem(i)) << i;
  }
  // Every field but the king is 0.
  CNation zero;
  zero.KingIdField() = 500;
  EXPECT_EQ(HashOf(n), HashOf(zero));
}

TEST(NationRecord, ResetKeepsOnlyTheCultureSphere) {
  CNation n;
  n.CodeField() = 4;
  n.SetName("Song");
  n.KingIdField() = 12;
  n.SetCulture(1);
  for (u32 i = 0; i < 80; ++i) {
    // 0x1FFF sets friendship to 15, the treaty counter to 255 and the alliance bit, so each part
    // of the word has something to clear.
    n.RelationWordField(i) = 0x1FFF;
    n.SetStance(i, 5);
    n.GiveCultureItem(i);
  }
  n.PactStateField() = 1;
  n.PactPartnerField() = 3;
  n.TargetField() = 9;
  // The nation's own address serves as a city. It is stored and counted but may not be read
  // through.
  n.AddCity(reinterpret_cast<CCity*>(&n));
  n.PowerField() = 900;
  n.EpithetField() = 12;
  n.ReignStatistic1Field() = 1;
  n.ReignStatistic2Field() = 2;
  n.ReignStatistic3Field() = 3;
  n.ReignStatistic4Field() = 4;
  n.GeneralsDismissedField() = 5;
  n.ReignStatistic5Field() = 6;
  n.CitiesAbandonedField() = 7;
  n.WarsFoughtField() = 8;
  n.WarsWonField() = 9;
  n.ReignStatistic6Field() = 10;
  n.WarsFoughtUnderKingField() = 11;
  n.WarsWonUnderKingField() = 12;
  n.SuccessionRelationField() = 7;
  n.SetPredecessorName("Huizong");
  n.ChildrenAtAccessionField() = 3;
  n.AccessionYearField() = 1190;
  n.SetReignSeasons(20);
  // The count is 1 because a king was set above; without one CityCount would answer 0.
  EXPECT_EQ(n.CityCount(), 1);

  n.Reset();
  EXPECT_EQ(n.Code(), 255);
  EXPECT_STREQ(n.Name(), "");
  EXPECT_FALSE(n.Exists());
  EXPECT_EQ(n.Culture(), 1);
  for (u32 i = 0; i < 80; ++i) {
    EXPECT_EQ(n.RelationWord(i), 0) << i;
    EXPECT_EQ(n.Stance(i), 0) << i;
    EXPECT_FALSE(n.OwnsCultureItem(i)) << i;
  }
  EXPECT_EQ(n.PactState(), 0);
  // Reset writes 80, no nation, for the partner and the target, while a new record has 0 in both.
  EXPECT_EQ(n.PactPartner(), 80);
  EXPECT_EQ(n.TargetIndex(), 80);
  EXPECT_TRUE(n.Cities().IsEmpty());
  EXPECT_EQ(n.Power(), 0);
  EXPECT_EQ(n.Epithet(), 103);
  EXPECT_STREQ(n.PredecessorName(), "");
  EXPECT_EQ(n.ReignSeasons(), 0);

  // Everything else is 0: compare with a fresh reset record of the same sphere.
  CNation fresh;
  fresh.Reset();
  fresh.SetCulture(1);
  // This comparison also covers the reign statistics, the war counts and the succession fields,
  // which have no expectation of their own above.
  EXPECT_EQ(HashOf(n), HashOf(fresh));
}

TEST(NationRecord, RelationWordBits) {
  struct Case {
    int field;  // 0 friendship, 1 treaty counter, 2 alliance
    u32 value;
    u16 word;
  } cases[] = {{0, 15, 0x000F}, {0, 1, 0x0001}, {1, 1, 0x0010}, {1, 120, 120 << 4},
               {1, 255, 0x0FF0}, {2, 1, 0x1000}};
  for (const Case& k : cases) {
    CNation n;
    // Friendship takes bits 0 to 3, the treaty counter bits 4 to 11 and the alliance bit 12.
    // Nation 79 is the last, and the check of nation 78 shows that its neighbour is left alone.
    CFieldRef16 ref = k.field == 0 ? n.FriendshipRef(79) : k.field == 1 ? n.TreatyTurnsRef(79) : n.AllianceBitRef(79);
    ref.Set(k.value);
    EXPECT_EQ(n.RelationWord(79), k.word) << k.field << " " << k.value;
    EXPECT_EQ(ref.Get(), k.value);
    EXPECT_EQ(n.RelationWord(78), 0);
  }
  CNation n;
  n.RelationWordField(3) = 0x1ABC;
  EXPECT_EQ(n.FriendshipRef(3).Get(), 0xC);
  EXPECT_EQ(n.TreatyTurnsRef(3).Get(), 0xAB);
  EXPECT_EQ(n.AllianceBitRef(3).Get(), 1);
  n.TreatyTurnsRef(3).Set(0);  // the other fields stay
  EXPECT_EQ(n.RelationWord(3), 0x100C);

  // The none index: a reference that reads 0 and writes nothing.
  const std::uint64_t before = HashOf(n);
  // Index 80 would lie just behind the last relation word. The hash shows that neither the
  // references nor the raw accessor write into a hashed field there.
  n.FriendshipRef(80).Set(15);
  n.AllianceBitRef(200).Set(1);
  n.RelationWordField(80) = 0xFFFF;
  EXPECT_EQ(n.FriendshipRef(80).Get(), 0);
  EXPECT_EQ(n.RelationWord(80), 0);
  EXPECT_EQ(HashOf(n), before);
}

TEST(NationRecord, StancesAreBitSlicedByGroupsOfEight) {
  // Nation 10: group 1, position 2; bit k of the value sits in byte 3 + k.
  CNation n;
  // Each group of eight nations has three bytes, one for each bit of the value. 5 is binary 101,
  // so bytes 3 and 5 get bit 2 and byte 4 stays 0.
  n.SetStance(10, 5);
  for (u32 b = 0; b < CNation::kStanceBytes; ++b) {
    const u8 expected = (b == 3 || b == 5) ? u8(1u << 2) : u8(0);
    EXPECT_EQ(n.StanceByteField(b), expected) << b;
  }
  EXPECT_EQ(n.Stance(10), 5);
  // Nation 11 shares the three bytes with nation 10, and nation 2 has the same bit position in
  // group 0; neither may change.
  EXPECT_EQ(n.Stance(11), 0);
  EXPECT_EQ(n.Stance(2), 0);

  // Nation 79 is position 7 of group 9, which puts its bits into 0x80 of bytes 27 to 29.
  n.SetStance(79, 7);  // 7 is stored, read as 6
  EXPECT_EQ(n.StanceByteField(27), 0x80);
  EXPECT_EQ(n.StanceByteField(28), 0x80);
  EXPECT_EQ(n.StanceByteField(29), 0x80);
  EXPECT_EQ(n.Stance(79), 6);
  // Going from 7 to 2 has to clear the bits in bytes 27 and 29; a setter that just added bits
  // would leave 7 there.
  n.SetStance(79, 2);
  EXPECT_EQ(n.Stance(79), 2);
  EXPECT_EQ(n.Stance(10), 5);

  n.SetStance(80, 3);
  EXPECT_EQ(n.Stance(80), 0);
  n.ClearStances();
  EXPECT_EQ(n.Stance(10), 0);
  EXPECT_EQ(n.Stance(79), 0);
}

TEST(NationRecord, CultureItemSetAndCities) {
  CNation n;
  const u32 items[] = {0, 15, 16, 47, 79};
  for (u32 i : items) {
    CNation m;
    m.GiveCultureItem(i);
    for (u32 w = 0; w < CNation::kCultureItemWords; ++w)
      EXPECT_EQ(m.CultureItemWord(w), w == i / 16 ? 1u << (i % 16) : 0u) << i << " " << w;
    EXPECT_TRUE(m.OwnsCultureItem(i));
  }
  n.GiveCultureItem(80);
  EXPECT_FALSE(n.OwnsCultureItem(80));
  for (u32 w = 0; w < CNation::kCultureItemWords; ++w) EXPECT_EQ(n.CultureItemWord(w), 0);
  n.GiveCultureItem(5);
  n.ClearCultureItems();
  EXPECT_FALSE(n.OwnsCultureItem(5));

  int storage[2];
  // These are addresses and no real cities, which is enough because the list compares pointers.
  CCity* a = reinterpret_cast<CCity*>(&storage[0]);
  CCity* b = reinterpret_cast<CCity*>(&storage[1]);
  n.AddCity(a);
  n.AddCity(b);
  EXPECT_EQ(n.CityCount(), 0);  // no king: the nation does not exist
  // King 0 is a real person. The cities were in the list before, and CityCount shows them as soon
  // as the nation exists.
  n.KingIdField() = 0;
  EXPECT_TRUE(n.Exists());
  EXPECT_EQ(n.CityCount(), 2);
  n.RemoveCity(a);
  // Removing a city that is no longer in the list changes nothing, so b must still be there.
  n.RemoveCity(a);
  EXPECT_EQ(n.CityCount(), 1);
  EXPECT_EQ(n.Cities().GetAt(0), b);
}

TEST(NationRecord, StoreHelpersAndNames) {
  struct Case {
    u32 v;
    u8 byte, capped30;
    u32 capped4;
  } cases[] = {{0, 0, 0, 0}, {4, 4, 4, 4}, {5, 5, 5, 4}, {30, 30, 30, 4}, {31, 31, 30, 4}, {300, 44, 30, 4}};
  for (const Case& k : cases) {
    u8 a = 9, b = 9;
    // StoreByte keeps the low eight bits without a limit: 300 - 256 gives 44. The other two
    // helpers stop at their limit.
    StoreByte(a, k.v);
    StoreCappedAt30(b, k.v);
    EXPECT_EQ(a, k.byte) << k.v;
    EXPECT_EQ(b, k.capped30) << k.v;
    EXPECT_EQ(StoreCappedAt4(k.v), k.capped4) << k.v;
  }
  CNation n;
  n.SetReignSeasons(31);
  EXPECT_EQ(n.ReignSeasons(), 30);
  // Culture numbers above 7 are stored as 7.
  n.SetCulture(9);
  EXPECT_EQ(n.Culture(), 7);
  // The closing zero leaves 18 of the 19 bytes, so nine characters remain.
  n.SetName("가나다라마바사아자차");  // 20 bytes in a 19-byte field
  EXPECT_EQ(std::string(n.Name()), std::string("가나다라마바사아자"));
  n.SetPredecessorName("abcdefghijklmnopq");  // 17 bytes in a 17-byte field
  EXPECT_EQ(std::string(n.PredecessorName()), "abcdefghijklmnop");
}
