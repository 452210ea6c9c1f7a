/*
 * Checks how a city prices, permits, chooses and raises its troop branches, and how strong and
 * steady the raised troops are. The fixture builds one owned city with a general in it and gives
 * the branches equal cost and strength, so a test changes just the skill, title, item, product or
 * gold it is about. The tests climb in layers: cost and strength, then permission, then choice,
 * and last the filling of a slot, which takes gold and soldiers from the city. State carries on
 * within a test, so later expectations depend on earlier calls.
 */
#include <gtest/gtest.h>

#include "world/city/city_fixture.h"
#include "units/army/TroopSlot.h"

class TroopTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(20, 20));
    // A cost unit of 30 makes one troop cost 1 gold at zero skills without the title, so gold and
    // troop numbers below can be compared directly.
    for (u32 b = 0; b < kTroopBranchCount; ++b) {
      g_World.TroopBranch(b)->CostUnitField() = 30;
      g_World.TroopBranch(b)->BaseStrengthField() = 40;
    }
    m_city->GoldField() = 1000;
    m_city->SoldiersField() = 1000;
    m_general = MakeGeneral(10, m_city);
  }

  // The owner holds a culture item of the code (item records from 20 on).
  void GiveItem(u8 code) {
    // The counter moves on with each call, so a second item goes to record 21 instead of
    // overwriting record 20.
    CCultureItem* item = g_World.CultureItem(20 + m_items++);
    item->CodeField() = code;
    m_nation->GiveCultureItem(g_World.IndexOf(item));
  }
  // Both levels are overwritten, so SetSkill(0, 0) leads back to neutral; titles are separate
  // state and stay as they were.
  void SetSkill(u8 weapons, u8 tactics) {
    m_city->TechLevelField(CCity::kTechWeapons) = weapons;
    m_city->TechLevelField(CCity::kTechTactics) = tactics;
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_general = nullptr;
  u32 m_items = 0;
};

// ---------------------------------------------------------------- cost and troops for gold

TEST_F(TroopTest, CostWithAndWithoutTheWeaponsTitle) {
  struct Case {
    u8 costUnit, weapons, tactics;
    bool title;
    u32 n;
    bool dear;
    u32 cost;
  };
  // The table fits n × cost unit / 30, divided by 1 + (weapons + tactics) / 200, halved by the
  // title and raised by half when dear, with fractions dropped. For 1000 troops at skills 200 and
  // 200 that is 333, with the title 166, and dear 166 × 3 / 2 = 249.
  const Case cases[] = {
      {30, 0, 0, false, 1, false, 1},       {30, 0, 0, false, 30, false, 30},
      {30, 0, 0, false, 30, true, 45},      {30, 100, 100, false, 30, false, 15},
      {30, 0, 0, true, 30, false, 15},      {30, 0, 0, true, 30, true, 22},
      {30, 0, 0, false, 0, false, 0},       {30, 0, 0, true, 1, false, 1},  // at least 1
      {30, 200, 200, false, 1000, false, 333}, {30, 200, 200, true, 1000, true, 249},
      {255, 0, 0, false, 1000, false, 8500},   {255, 0, 0, false, 1000, true, 12750},
      {0, 0, 0, false, 10, false, 1},
  };
  for (const Case& t : cases) {
    g_World.TroopBranch(2)->CostUnitField() = t.costUnit;
    SetSkill(t.weapons, t.tactics);
    m_city->SetTitle(CCity::kTechWeapons, t.title);
    EXPECT_EQ(m_city->BranchCost(2, t.n, t.dear), t.cost)
        << int(t.costUnit) << " W" << int(t.weapons) << " T" << int(t.tactics) << " title " << t.title << " n "
        << t.n << " dear " << t.dear;
  }
  m_city->SetTitle(CCity::kTechWeapons, false);
  SetSkill(0, 0);
  // The dear price of one troop, 1 × 3 / 2, drops back to 1, so 1 gold is enough even then.
  m_city->GoldField() = 0;
  EXPECT_FALSE(m_city->CanPayOneTroop(false));
  m_city->GoldField() = 1;
  EXPECT_TRUE(m_city->CanPayOneTroop(true));
}

TEST_F(TroopTest, TroopsForGold) {
  struct Case {
    u8 costUnit, weapons, tactics;
    bool title;
    u32 gold;
    bool dear;
    u32 troops;
  };
  // The cost turned round: 30 gold at 3 / 2 gold a troop gives 20. The 150000 troops of one row
  // need more than 16 bits. As the title halves BranchCost but not this count, the two are no
  // exact inverses for a city that holds it.
  const Case cases[] = {
      {30, 0, 0, false, 30, false, 30},   {30, 0, 0, false, 30, true, 20},
      {1, 0, 0, false, 0, false, 0},      // no gold buys nothing, however cheap
      {30, 0, 0, true, 30, false, 30},    // the title does not change the count
      {30, 100, 100, false, 15, false, 30}, {30, 200, 200, false, 50000, false, 150000},
      {0, 0, 0, false, 1000, false, 0},   // a branch without a cost unit is not for sale
  };
  for (const Case& t : cases) {
    g_World.TroopBranch(3)->CostUnitField() = t.costUnit;
    SetSkill(t.weapons, t.tactics);
    m_city->SetTitle(CCity::kTechWeapons, t.title);
    EXPECT_EQ(m_city->BranchTroopsForGold(3, t.gold, t.dear), t.troops)
        << int(t.costUnit) << " W" << int(t.weapons) << " title " << t.title << " gold " << t.gold;
  }
}

// ---------------------------------------------------------------- strength

TEST_F(TroopTest, BranchStrengthFromWeaponsTitleAndItems) {
  CTroopBranch* b = g_World.TroopBranch(7);
  b->BaseStrengthField() = 50;
  EXPECT_EQ(m_city->BranchStrength(b), 50);
  // Weapons add base × level / 200: 50 + 25 = 75. At 101 the sum is 75.25 and the fraction is
  // dropped.
  SetSkill(100, 0);
  EXPECT_EQ(m_city->BranchStrength(b), 75);
  SetSkill(101, 0);
  EXPECT_EQ(m_city->BranchStrength(b), 75);
  m_city->SetTitle(CCity::kTechWeapons, true);
  EXPECT_EQ(m_city->BranchStrength(b), 97);  // × 13 / 10
  // Weapons alone would take 90 to 135, so the result is held at 100.
  b->BaseStrengthField() = 90;
  EXPECT_EQ(m_city->BranchStrength(b), 100);
  // Back to neutral, so that changes from here on come from items alone.
  m_city->SetTitle(CCity::kTechWeapons, false);
  SetSkill(0, 0);
  EXPECT_EQ(m_city->BranchStrength(nullptr), 0);

  CTroopBranch* b22 = g_World.TroopBranch(22);
  b22->BaseStrengthField() = 50;
  GiveItem(13);
  EXPECT_TRUE(m_city->CanRaiseBranch(22, false));
  EXPECT_EQ(m_city->BranchStrength(b22), 50);  // code 13 raises it but gives no bonus
  // Code 86 takes branch 22 from 50 to 70, and code 87 takes branch 20 from 90 to the limit.
  // Branch 21 gains from neither and stays at the fixture's 40.
  GiveItem(86);
  EXPECT_EQ(m_city->BranchStrength(b22), 70);
  CTroopBranch* b20 = g_World.TroopBranch(20);
  b20->BaseStrengthField() = 90;
  GiveItem(87);
  EXPECT_EQ(m_city->BranchStrength(b20), 100);
  EXPECT_EQ(m_city->BranchStrength(g_World.TroopBranch(21)), 40);
}

TEST_F(TroopTest, SlotStrengthAndMoraleOfRaisedTroops) {
  // With another culture in area 1, moving the general's origin there makes him foreign to branch
  // 16, and he reaches four fifths of its strength: 57 × 0.8 = 45.6. Rounding to the nearest
  // differs from BranchStrength, which drops fractions.
  g_World.Area(1)->CultureZoneField() = 1;
  CTroopSlot slot;
  slot.BranchField().Assign(16);  // bound to culture 0
  g_World.TroopBranch(16)->BaseStrengthField() = 57;
  EXPECT_EQ(slot.StrengthFor(m_general, m_city), 57);
  m_general->SetOriginArea(1);
  EXPECT_EQ(slot.StrengthFor(m_general, m_city), 46);  // 45.6 rounded
  g_World.TroopBranch(16)->BaseStrengthField() = 53;
  EXPECT_EQ(slot.StrengthFor(m_general, m_city), 42);  // 42.4 rounded
  slot.BranchField().Assign(0);  // bound to no culture
  EXPECT_EQ(slot.StrengthFor(m_general, m_city), 40);

  // Morale starts at 50 and gains a quarter of the tactics level; the tactics title brings it to
  // 100 even at level 0.
  EXPECT_EQ(CTroopSlot::MoraleFor(m_general, m_city), 50);
  SetSkill(0, 100);
  EXPECT_EQ(CTroopSlot::MoraleFor(m_general, m_city), 75);
  SetSkill(0, 200);
  EXPECT_EQ(CTroopSlot::MoraleFor(m_general, m_city), 100);
  SetSkill(0, 0);
  m_city->SetTitle(CCity::kTechTactics, true);
  EXPECT_EQ(CTroopSlot::MoraleFor(m_general, m_city), 100);
}

// ---------------------------------------------------------------- permission

TEST_F(TroopTest, WhichBranchesMayBeRaised) {
  // Unlocked ahead of time, so that the refusals of 11, 18 and 19 below come from missing
  // products.
  for (u32 b : {0u, 11u, 18u, 19u, 25u}) m_city->UnlockBranch(b);
  EXPECT_TRUE(m_city->CanRaiseBranch(0, true));
  EXPECT_FALSE(m_city->CanRaiseBranch(2, true));  // not unlocked
  EXPECT_TRUE(m_city->CanRaiseBranch(25, false));  // above 23: its bit alone

  m_city->SetProductSupply(5, 39);  // a source of product 5 is needed, not only supply
  EXPECT_FALSE(m_city->CanRaiseBranch(11, false));
  m_city->SetProductSupply(5, 40);
  EXPECT_TRUE(m_city->CanRaiseBranch(11, false));
  EXPECT_FALSE(m_city->CanRaiseBranch(12, false));  // the source alone is not enough
  EXPECT_FALSE(m_city->CanRaiseBranch(18, false));
  m_city->SetProductSupply(7, 40);
  EXPECT_TRUE(m_city->CanRaiseBranch(18, false));
  EXPECT_FALSE(m_city->CanRaiseBranch(19, false));
  m_city->SetProductSupply(6, 40);
  EXPECT_TRUE(m_city->CanRaiseBranch(19, false));

  // Branches of the owner's culture items need no unlocking.
  EXPECT_FALSE(m_city->CanRaiseBranch(1, false));
  GiveItem(17);
  EXPECT_TRUE(m_city->CanRaiseBranch(1, false));
  EXPECT_FALSE(m_city->CanRaiseBranch(21, false));
  GiveItem(16);
  EXPECT_TRUE(m_city->CanRaiseBranch(21, false));
  CCity* unowned = MakeCity(1, nullptr, CMapPoint(40, 20));
  unowned->GoldField() = 1000;
  // The gold check is off, so the refusal comes from having no owner whose items could count.
  EXPECT_FALSE(unowned->CanRaiseBranch(1, false));

  // The gold check asks the dear price of one troop.
  g_World.TroopBranch(0)->CostUnitField() = 255;  // one troop: 8 gold, dear 12
  // 11 gold covers the plain 8 but not the dear 12, so a check against the plain price would fail
  // the next line.
  m_city->GoldField() = 11;
  EXPECT_FALSE(m_city->CanRaiseBranch(0, true));
  EXPECT_TRUE(m_city->CanRaiseBranch(0, false));
  m_city->GoldField() = 12;
  EXPECT_TRUE(m_city->CanRaiseBranch(0, true));
}

// ---------------------------------------------------------------- choice

TEST_F(TroopTest, FirstChoiceFollowsModeAndCulture) {
  u8 branch = 0;
  // The choice comes back both as the return value and through the first argument; 24 means that
  // no branch can be raised.
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 0), 24);  // nothing to raise
  EXPECT_EQ(branch, 24);
  m_city->UnlockBranch(5);
  // Branch 0 is still locked here: 0 is the fallback when something can be raised but the lists
  // offer nothing that can.
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 0), 0);  // branch 5 is in no list

  for (u32 b : {0u, 3u, 16u, 8u}) m_city->UnlockBranch(b);
  m_city->SetProductSupply(5, 40);
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 0), 16);  // culture 0
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 1), 16);
  m_general->IdField() = 2;  // his own lists come first
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 0), 3);
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 2), 3);
  // Takes him off his own lists, which would otherwise hide the culture lists tested next.
  m_general->IdField() = 300;

  g_World.Area(1)->CultureZoneField() = 5;
  m_general->SetOriginArea(1);
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 0), 0);   // 13, 12, 6, ... none of them
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 1), 0);   // 8 needs its culture item
  GiveItem(89);
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 1), 8);
  GiveItem(88);  // branch 21
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 3), 21);
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 7), 21);

  // A branch the gold cannot pay is passed over.
  m_general->SetOriginArea(0);
  // Branch 16 now costs 12 dear, above the 10 gold, while branch 3 still costs 1. The search goes
  // on down the list instead of giving up.
  g_World.TroopBranch(16)->CostUnitField() = 255;
  m_city->GoldField() = 10;
  EXPECT_EQ(m_city->ChooseTroopBranch(branch, m_general, 0), 3);
}

TEST_F(TroopTest, SecondChoiceByFieldFlagAndCavalry) {
  u8 branch = 0;
  m_city->UnlockBranch(5);
  EXPECT_EQ(m_city->ChooseTroopBranchB(branch, m_general, true), 0);
  for (u32 b : {10u, 11u}) m_city->UnlockBranch(b);
  m_city->SetProductSupply(5, 40);
  m_general->SetTroopAptitude(0, 3);  // infantry his best
  // Both 10 and 11 can be raised, so the order within the list of his best aptitude decides.
  EXPECT_EQ(m_city->ChooseTroopBranchB(branch, m_general, false), 10);  // 8, 9, 7, 17, 16, 15, 14, 10
  m_general->SetTroopAptitude(2, 5);  // cavalry his best
  EXPECT_EQ(m_city->ChooseTroopBranchB(branch, m_general, false), 11);  // ..., 12, 11, 10
  g_World.Area(1)->CultureZoneField() = 4;
  m_general->SetOriginArea(1);
  EXPECT_EQ(m_city->ChooseTroopBranchB(branch, m_general, true), 11);  // 18, 11, 10, ...
  m_city->UnlockBranch(18);
  m_city->SetProductSupply(7, 40);
  EXPECT_EQ(m_city->ChooseTroopBranchB(branch, m_general, true), 18);
  EXPECT_EQ(m_city->ChooseTroopBranchB(branch, m_general, false), 11);  // culture lists only in the field
  m_city->UnlockBranch(3);
  // Branch 18 can still be raised, so 3 wins because his own lists come before those of his
  // culture.
  m_general->IdField() = 2;
  EXPECT_EQ(m_city->ChooseTroopBranchB(branch, m_general, true), 3);
}

// ---------------------------------------------------------------- raising troops

TEST_F(TroopTest, FillingASlotPaysWithGoldAndSoldiers) {
  m_city->UnlockBranch(0);
  m_city->GoldField() = 400;  // one troop costs 1
  CTroopSlot slot;
  ASSERT_TRUE(m_city->FillTroopSlot(slot, m_general, 0));
  EXPECT_EQ(slot.BranchIndex(), 0);
  EXPECT_EQ(slot.Soldiers(), 400);  // his limit is 600, the gold pays 400
  EXPECT_EQ(slot.Strength(), 40);
  EXPECT_EQ(slot.Morale(), 50);
  EXPECT_FALSE(slot.IsDisrupted());
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_EQ(m_city->Soldiers(), 600);

  m_city->GoldField() = 5000;
  // A refill overwrites the slot: had its 400 soldiers gone back to the city, 400 would be left
  // there instead of 0.
  ASSERT_TRUE(m_city->FillTroopSlot(slot, m_general, 0));
  EXPECT_EQ(slot.Soldiers(), 600);  // his limit
  EXPECT_EQ(m_city->Soldiers(), 0);
  EXPECT_EQ(m_city->Gold(), 4400);
  // A failed fill also empties the slot, so the 600 of the last call are gone.
  EXPECT_FALSE(m_city->FillTroopSlot(slot, m_general, 0));  // no soldiers left
  EXPECT_FALSE(slot.HasSoldiers());

  // A royal leads up to 1000.
  CGeneral* prince = MakeGeneral(11, m_city);
  prince->FatherField() = 0;
  m_city->SoldiersField() = 2000;
  ASSERT_TRUE(m_city->FillTroopSlot(slot, prince, 0));
  EXPECT_EQ(slot.Soldiers(), 1000);

  m_city->GoldField() = 0;
  // A mark that must vanish: the city still has 1000 soldiers, so the lack of gold alone makes the
  // fill fail, and the slot is cleared on this path too.
  slot.SoldiersField().Assign(5);
  EXPECT_FALSE(m_city->FillTroopSlot(slot, m_general, 0));  // the gold check finds no branch
  EXPECT_FALSE(slot.HasSoldiers());
}

TEST_F(TroopTest, FillingASlotForABattle) {
  // With one branch unlocked the choice is settled, and the test can look at the counts alone.
  m_city->UnlockBranch(10);
  m_city->SetProductSupply(5, 40);
  CTroopSlot slot;
  m_city->GoldField() = 3;
  ASSERT_TRUE(m_city->FillTroopSlotB(slot, m_general, false, false, false));
  EXPECT_EQ(slot.BranchIndex(), 10);
  EXPECT_EQ(slot.Soldiers(), 3);  // (3 / 1) × 300 = 900, cut to 600, then to what 3 gold pays
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_EQ(m_city->Soldiers(), 997);

  m_city->GoldField() = 3;
  ASSERT_TRUE(m_city->FillTroopSlotB(slot, m_general, false, false, true));
  EXPECT_EQ(slot.Soldiers(), 2);  // dear: two troops cost 3
  EXPECT_EQ(m_city->Gold(), 0);

  m_city->GoldField() = 50000;
  m_city->SoldiersField() = 100;
  ASSERT_TRUE(m_city->FillTroopSlotB(slot, m_general, false, false, false));
  EXPECT_EQ(slot.Soldiers(), 100);  // at most the soldiers
  m_city->SoldiersField() = 5000;
  ASSERT_TRUE(m_city->FillTroopSlotB(slot, m_general, true, false, true));
  EXPECT_EQ(slot.Soldiers(), 600);
  // 100 went for the plain troops and 600 × 3 / 2 = 900 for the dear ones.
  EXPECT_EQ(m_city->Gold(), 50000 - 100 - 900);
}
