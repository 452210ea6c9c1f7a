/*
 * Works out which troop branches a city can raise, at what price and strength, and turns its gold
 * and soldiers into a filled troop slot. The two fill methods clear the slot, let a chooser walk
 * preference lists with CanRaiseBranch, cap the troops by the person and the city, and hand over
 * to RaiseTroops, the step that changes the city. Costs and strengths are computed afresh from the
 * city's technologies at each call. The branch record adds its defaults, a grouping of kinds and
 * its share of the world hash.
 */
#include "world/city/TroopBranch.h"

#include <cstdint>
#include <initializer_list>

#include "units/army/TroopSlot.h"
#include "world/city/City.h"
#include "world/World.h"

CTroopBranch::CTroopBranch()
    : m_name{}, m_kind(0), m_baseStrength(0), m_costUnit(0), m_movement(4), m_attacks(1) {}

// Known kinds fold into classes 0, 1 and 2; any other kind gives 4, and 3 is never returned.
u8 CTroopBranch::KindClass(u32 kind) {
  switch (kind) {
    case 0:
      return 0;
    case 1:
    case 6:
    case 7:
      return 1;
    case 2:
    case 3:
    case 4:
    case 5:
      return 2;
    default:
      return 4;
  }
}

void CTroopBranch::Hash(CWorldHash& h) const {
  h.Bytes(m_name, kNameSize);
  h.U8(m_kind);
  h.U8(m_baseStrength);
  h.U8(m_costUnit);
  h.U8(m_movement);
  h.U8(m_attacks);
}

// ---- a city's troop branches: permission, cost, strength, choice and raising ----

namespace {

// A list of branches in the order a person prefers them.
struct CBranchList {
  // Grows as the constructor copies and then bounds end(). A list can hold at most kNoBranch
  // entries.
  u8 count = 0;
  u8 branches[CTroopBranch::kNoBranch] = {};
  constexpr CBranchList(std::initializer_list<u8> list) {
    for (u8 b : list) branches[count++] = b;
  }
  const u8* begin() const { return branches; }
  const u8* end() const { return branches + count; }
};

// The person of scenario id 2 has lists of his own.
constexpr u16 kOwnListPersonId = 2;

// The lists of the first choice by mode group (0; 1 and 2; 3 and above): his own, then one
// per origin culture 0..6.
const CBranchList kOwnLists[3] = {
    {3, 16, 2, 1, 0},
    {3, 16, 8, 9, 2, 1, 7, 0},
    {21, 20, 16, 8, 9, 22, 7, 3, 2, 1, 0},
};

// The culture lists run from most to least wanted, and the digits after "Culture" are the cultures
// that share a list. Each ends in 0, so branch 0 is tried after all the others.
const CBranchList kMode0Culture0 = {16, 3, 17, 15, 11, 10, 1, 2, 14, 8, 9, 7, 0};
const CBranchList kMode0Culture12 = {17, 15, 11, 10, 1, 2, 14, 8, 9, 7, 0};
const CBranchList kMode0Culture3 = {19, 17, 15, 11, 10, 18, 1, 2, 14, 8, 9, 7, 0};
const CBranchList kMode0Culture4 = {17, 18, 15, 11, 10, 1, 2, 14, 8, 9, 7, 0};
const CBranchList kMode0Culture56 = {13, 12, 6, 15, 11, 10, 1, 4, 2, 14, 8, 9, 7, 0};

const CBranchList kMode1Culture0 = {16, 8, 9, 17, 15, 7, 14, 11, 10, 1, 2, 0};
const CBranchList kMode1Culture1 = {8, 9, 17, 15, 7, 14, 11, 10, 1, 2, 0};
const CBranchList kMode1Culture2 = {17, 8, 9, 15, 7, 14, 11, 10, 1, 2, 0};
const CBranchList kMode1Culture34 = {8, 9, 17, 15, 7, 14, 11, 10, 18, 1, 2, 0};
const CBranchList kMode1Culture56 = {8, 9, 15, 7, 14, 13, 12, 6, 11, 10, 1, 4, 2, 0};

const CBranchList kMode3Culture0 = {21, 20, 16, 8, 9, 17, 22, 15, 7, 14, 11, 10, 1, 2, 0};
const CBranchList kMode3Culture1 = {21, 20, 8, 9, 17, 22, 15, 7, 14, 11, 10, 1, 2, 0};
const CBranchList kMode3Culture2 = {21, 20, 17, 8, 9, 22, 15, 7, 14, 11, 10, 1, 2, 0};
const CBranchList kMode3Culture34 = {21, 20, 8, 9, 17, 22, 15, 7, 14, 11, 10, 18, 1, 2, 0};
const CBranchList kMode3Culture56 = {21, 20, 8, 9, 22, 15, 7, 14, 13, 12, 6, 11, 10, 1, 4, 2, 0};

// Indexed by mode group, then culture: [1][4] is kMode1Culture34. The culture must be below 7,
// which ChooseTroopBranch tests first.
const CBranchList* const kCultureLists[3][7] = {
    {&kMode0Culture0, &kMode0Culture12, &kMode0Culture12, &kMode0Culture3, &kMode0Culture4, &kMode0Culture56,
     &kMode0Culture56},
    {&kMode1Culture0, &kMode1Culture1, &kMode1Culture2, &kMode1Culture34, &kMode1Culture34, &kMode1Culture56,
     &kMode1Culture56},
    {&kMode3Culture0, &kMode3Culture1, &kMode3Culture2, &kMode3Culture34, &kMode3Culture34, &kMode3Culture56,
     &kMode3Culture56},
};

// The lists of the second choice; the culture and field lists only in the field.
const CBranchList kSecondOwn = {3, 16, 2, 1};
// None of the second lists names branch 0; it comes only from the fallback in ChooseTroopBranchB.
const CBranchList kSecondFieldCulture4 = {18, 11, 10, 17, 16, 1, 2, 15};
const CBranchList kSecondFieldCulture3 = {19, 11, 10, 17, 12, 16, 2, 1};
const CBranchList kSecondFieldCavalry = {17, 13, 12, 11, 10, 16, 15, 6, 4, 2, 1};
const CBranchList kSecondField = {6, 4, 2, 1, 17, 12, 11, 10, 16, 15};
const CBranchList kSecondCavalry = {17, 16, 15, 14, 8, 9, 7, 12, 11, 10, 6, 4, 2, 1};
const CBranchList kSecondOther = {8, 9, 7, 17, 16, 15, 14, 10, 6, 4, 2, 1};

constexpr u8 kCavalry = 2;
// One past the last culture, so a missing person fails the same comparison that keeps the table
// index in range.
constexpr u8 kNoCulture = 7;

// The products whose sources in the territory branches 10 to 17, 18 and 19 need.
constexpr u8 kProductOfBranches10To17 = 5;
constexpr u8 kProductOfBranch18 = 7;
constexpr u8 kProductOfBranch19 = 6;

// Branches that need a culture item of the owner (either code); -1 none.
struct CBranchItems {
  s16 code;
  s16 alternative;
};

bool ItemsForBranch(u32 b, CBranchItems& items) {
  switch (b) {
    case 1: items = {17, -1}; return true;
    case 8: items = {89, -1}; return true;
    case 9: items = {14, -1}; return true;
    case 20: items = {87, 15}; return true;
    case 21: items = {88, 16}; return true;
    case 22: items = {86, 13}; return true;
    case 23: items = {12, -1}; return true;
    default: return false;
  }
}

bool OwnsItem(const CNation* nation, u8 code) { return nation && nation->OwnsCultureItemByCode(code); }

// A person leads at most this many soldiers in one slot.
u32 MaxSoldiersOf(const CGeneral* person) { return person ? person->MaxSoldiers() : 600u; }

bool OwnsCode(const CNation* nation, s16 code) {
  // The sign is tested before the cast, which would turn -1 into item code 255.
  return code >= 0 && nation && nation->OwnsCultureItemByCode(static_cast<u8>(code));
}

// The first branch of the list the city can raise with the gold check, into out.
bool FirstRaisable(const CCity& city, const CBranchList& list, u8& out) {
  for (u8 b : list) {
    if (city.CanRaiseBranch(b, true)) {
      out = b;
      return true;
    }
  }
  return false;
}

bool AnyRaisable(const CCity& city) {
  for (u32 b = 0; b < CTroopBranch::kNoBranch; ++b)
    if (city.CanRaiseBranch(b, true)) return true;
  return false;
}

// Lowers n until the gold pays for the troops, then pays and fills the slot; false when not
// even one troop is payable.
bool RaiseTroops(CCity& city, CTroopSlot& slot, const CGeneral* person, u8 branch, u32 n, bool dear) {
  while (n > 0 && city.BranchCost(branch, n, dear) > city.Gold()) --n;
  // With 5 gold, a cost unit of 60, both technologies at 0, no arms factory and the plain price, n
  // = 10 falls to 2: three troops cost 6, two cost 4.
  if (n == 0) return false;
  city.GoldField() = static_cast<u16>(city.Gold() - city.BranchCost(branch, n, dear));
  // Callers must keep n within the city's soldiers, or this subtraction would wrap. The gold can't
  // wrap, since the loop ended on a cost it covers.
  city.SoldiersField() = static_cast<u16>(city.Soldiers() - n);
  slot.BranchField().Assign(branch);
  slot.SoldiersField().Assign(n);
  slot.StrengthField().Assign(slot.StrengthFor(person, &city));
  slot.MoraleField().Assign(CTroopSlot::MoraleFor(person, &city));
  slot.FlagRef().Set(0);
  return true;
}

}  // namespace

bool CCity::HasBranchUnlocked(u32 b) const {
  if (IsBranchBitSet(b)) return true;
  // The other city's own bit is read, not its HasBranchUnlocked, so two linked cities can't call
  // each other without end.
  for (const CCity* other : g_World.CityList())
    if (other != this && other->OwnerIndex() == m_owner && IsRoadLinked(other) && other->IsBranchBitSet(b)) return true;
  return false;
}

bool CCity::CanRaiseBranch(u32 b, bool checkGold) const {
  // Tests the dear price of one troop even when the troops are later bought at the plain one:
  // where a troop costs 2, the city needs 3 gold.
  if (checkGold && BranchCost(b, 1, true) > m_gold) return false;
  if (b >= 10 && b <= 17) return HasBranchUnlocked(b) && m_supply[kProductOfBranches10To17] == kSourceSupply;
  if (b == 18) return HasBranchUnlocked(b) && m_supply[kProductOfBranch18] == kSourceSupply;
  if (b == 19) return HasBranchUnlocked(b) && m_supply[kProductOfBranch19] == kSourceSupply;
  CBranchItems items{};
  // For these branches the owner's items alone decide; unlock bits aren't read, and a city without
  // an owner fails.
  if (ItemsForBranch(b, items)) {
    const CNation* owner = OwnerNation();
    return owner && (OwnsCode(owner, items.code) || OwnsCode(owner, items.alternative));
  }
  return HasBranchUnlocked(b);
}

u32 CCity::BranchCost(u32 b, u32 n, bool dear) const {
  if (n == 0) return 0;
  const u32 skill = u32(m_tech[kTechWeapons]) + m_tech[kTechTactics] + 200u;
  // Each division rounds down, so the order of the steps counts. Cost unit 90 with both
  // technologies at 50 gives 90 * 200 / 300 = 60; 45 troops make 60 * 45 / 30 = 90, an arms
  // factory halves that to 45, and dear raises it to 67.
  u32 cost = u32(g_World.TroopBranch(b)->CostUnit()) * 200u / skill;
  cost = cost * n / 30u;
  if (HasArmsFactory()) cost /= 2;
  if (dear) cost = cost * 3 / 2;
  // A small order can round to 0, as 20 * 1 / 30 does, and would be free without this floor.
  return cost < 1 ? 1 : cost;
}

u32 CCity::BranchTroopsForGold(u32 b, u32 gold, bool dear) const {
  const u32 costUnit = g_World.TroopBranch(b)->CostUnit();
  if (gold == 0 || costUnit == 0) return 0;  // a branch without a cost unit is not for sale
  const std::uint64_t skill = u32(m_tech[kTechWeapons]) + m_tech[kTechTactics] + 200u;
  // Inverts BranchCost for a city without an arms factory: skill 300, 90 gold and cost unit 90
  // give 4050 / 90 = 45 troops. The 64-bit type keeps the product of skill, gold and 30 from
  // overflowing.
  std::uint64_t troops = (skill * gold * 30u / 200u) / costUnit;
  if (dear) troops = troops * 2 / 3;
  return troops < 0xFFFFFFFFu ? static_cast<u32>(troops) : 0xFFFFFFFFu;
}

u8 CCity::BranchStrength(const CTroopBranch* branch) const {
  if (!branch) return 0;
  // Half the weapons technology is added as a percentage: base 60 with weapons 80 gives 60 * 140 /
  // 100 = 84. An arms factory makes that 109, which the last line caps at 100.
  u32 strength = static_cast<u16>(branch->BaseStrength() * (m_tech[kTechWeapons] / 2u + 100u) / 100u);
  if (HasArmsFactory()) strength = strength * 13 / 10;
  const CNation* owner = OwnerNation();
  switch (branch->GetIndex()) {
    // The alternative items 15, 16 and 13 allow these branches to be raised but bring no bonus.
    case 20: strength += OwnsItem(owner, 87) ? 20 : 0; break;
    case 21: strength += OwnsItem(owner, 88) ? 20 : 0; break;
    case 22: strength += OwnsItem(owner, 86) ? 20 : 0; break;
    default: break;
  }
  return static_cast<u8>(strength < 100 ? strength : 100);
}

u8 CCity::ChooseTroopBranch(u8& out, const CGeneral* person, u32 mode) const {
  out = CTroopBranch::kNoBranch;
  if (!AnyRaisable(*this)) return out;
  const u32 group = mode == 0 ? 0 : mode <= 2 ? 1 : 2;
  if (person && person->Id() == kOwnListPersonId && FirstRaisable(*this, kOwnLists[group], out)) return out;
  const u8 culture = person ? person->OriginCulture() : kNoCulture;
  if (culture < kNoCulture && FirstRaisable(*this, *kCultureLists[group][culture], out)) return out;
  // Something can be raised, but nothing the tried lists name. Leaving kNoBranch would tell the
  // caller that the city can raise nothing at all; branch 0 is given without a further test.
  out = 0;
  return out;
}

u8 CCity::ChooseTroopBranchB(u8& out, const CGeneral* person, bool fieldFlag) const {
  out = CTroopBranch::kNoBranch;
  if (!AnyRaisable(*this)) return out;
  if (person && person->Id() == kOwnListPersonId && FirstRaisable(*this, kSecondOwn, out)) return out;
  const u8 culture = person ? person->OriginCulture() : kNoCulture;
  const bool cavalry = person && person->IsBestTroopType(kCavalry);
  const CBranchList* list = nullptr;
  // In the field, cultures 4 and 3 come before the cavalry test; elsewhere culture isn't looked
  // at.
  if (fieldFlag)
    list = culture == 4 ? &kSecondFieldCulture4
           : culture == 3 ? &kSecondFieldCulture3
           : cavalry      ? &kSecondFieldCavalry
                          : &kSecondField;
  else
    list = cavalry ? &kSecondCavalry : &kSecondOther;
  if (FirstRaisable(*this, *list, out)) return out;
  out = 0;
  return out;
}

bool CCity::FillTroopSlot(CTroopSlot& slot, const CGeneral* person, u32 mode) {
  slot.Clear();
  u8 branch = 0;
  if (ChooseTroopBranch(branch, person, mode) >= CTroopBranch::kNoBranch) return false;
  const u32 most = MaxSoldiersOf(person);
  return RaiseTroops(*this, slot, person, branch, most < m_soldiers ? most : m_soldiers, false);
}

bool CCity::FillTroopSlotB(CTroopSlot& slot, const CGeneral* person, bool allSoldiers, bool fieldFlag, bool dear) {
  slot.Clear();
  u8 branch = 0;
  if (ChooseTroopBranchB(branch, person, fieldFlag) >= CTroopBranch::kNoBranch) return false;
  const u32 most = MaxSoldiersOf(person);
  u32 n = most < m_soldiers ? most : m_soldiers;
  if (!allSoldiers) {
    const u32 skill = u32(m_tech[kTechWeapons]) + m_tech[kTechTactics] + 200u;
    u32 perTroop = BranchCost(branch, 1, dear) * 300u / skill;
    // Keeps the division below from dividing by 0: a price of 1 at skill 400 gives 300 / 400 = 0.
    if (perTroop < 1) perTroop = 1;
    n = (m_gold / perTroop) * (m_soldiers < 300 ? m_soldiers : 300u);
    if (n > kMaxAmount) n = kMaxAmount;
    if (n > most) n = most;
    if (n > m_soldiers) n = m_soldiers;
  }
  // n is still only an upper bound here; RaiseTroops lowers it to what the gold covers at the same
  // dear or plain price, and an n of 0 leaves the slot cleared and returns false.
  return RaiseTroops(*this, slot, person, branch, n, dear);
}
