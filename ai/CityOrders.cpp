// A city plan's act: its generals dealt out to the order kinds by the style and the mode, and
// the kinds run in their levels, what one leaves passed on to the next.
#include <utility>

#include "ai/CityPlan.h"
#include "ai/NationPlan.h"
#include "ai/OrderKinds.h"
#include "ai/OrderTable.h"
#include "ai/Planner.h"
#include "world/World.h"

namespace {

// Generals per level by the units digit of the general count (levels 3 and 4 get none), and
// per ten of it.
struct CQuotaTable {
  u8 units[10][3];
  u8 perTen[3];
};

// Each row adds up to its units digit and the per-ten entry adds up to 10, so the quotas of a city
// together equal its general count. Keep both sums when changing a number, or generals are lost or
// invented. The same holds for the two tables below.
constexpr CQuotaTable kAttackQuotas = {
    {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {7, 1, 0}, {8, 1, 0}},
    {9, 1, 0}};
constexpr CQuotaTable kDefendQuotas = {
    {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {3, 2, 0}, {4, 2, 0}, {4, 3, 0}, {5, 3, 0}, {6, 3, 0}},
    {6, 4, 0}};
constexpr CQuotaTable kOtherQuotas = {
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {3, 2, 0}, {4, 2, 0}, {4, 2, 1}, {4, 3, 1}, {4, 3, 2}},
    {5, 3, 2}};

const CQuotaTable& QuotaTableOf(u8 mode) {
  return mode == kPlanModeAttack ? kAttackQuotas : mode == kPlanModeDefend ? kDefendQuotas : kOtherQuotas;
}

// The default routines: the city plan's own.
void DefaultOrderArmies(CCityPlan& p, u8& count, u8 purpose) { p.OrderArmies(count, purpose); }
void DefaultOrderWorks(CCityPlan& p, u8& n, u8 group) { p.OrderWorks(&n, group); }
void DefaultOrderPortWorks(CCityPlan& p, u8& count) { p.OrderPortWorks(&count); }
void DefaultOrderTechWorks(CCityPlan& p, u8& count) { p.OrderTechWorks(&count); }
void DefaultOrderGoodsTransport(CCityPlan& p, u8& count) { p.OrderGoodsTransport(&count); }
void DefaultMoveGenerals(CCityPlan& p, u8& count) { p.MoveGenerals(&count); }
void DefaultOrderSpies(CCityPlan& p, u8& count) { p.OrderSpies(&count); }
bool DefaultRecruitFreePerson(CCityPlan& p) { return p.RecruitFreePerson(); }
bool DefaultOrderSettlers(CCityPlan& p) { return p.OrderSettlers(); }
bool DefaultOrderRoads(CCityPlan& p) { return p.OrderRoads(); }
bool DefaultOrderCaravans(CCityPlan& p) { return p.OrderCaravans(); }
bool DefaultSendEnvoy(CCityPlan& p) { return p.SendEnvoy(); }
void DefaultArrangeConsorts(CCityPlan& p) { p.ArrangeConsorts(); }

// The initialisers match the fields of COrderRoutines by position. Several routines share a
// signature, roads and caravans for one, so a swapped pair would still compile and run the wrong
// order.
constexpr COrderRoutines kDefaultOrderRoutines = {
    DefaultOrderArmies,       DefaultOrderWorks,    DefaultOrderPortWorks,    DefaultOrderTechWorks,
    DefaultOrderGoodsTransport, DefaultMoveGenerals, DefaultOrderSpies,       DefaultRecruitFreePerson,
    DefaultOrderSettlers,     DefaultOrderRoads,    DefaultOrderCaravans,     DefaultSendEnvoy,
    DefaultArrangeConsorts,
};

// Up to max generals of the count go to the works of the group; what they leave comes back.
void RunWorks(CCityPlan& plan, u8& count, u8 max, u8 group) {
  // With 5 generals and a max of 3, n is 3 and 2 stay behind; if the routine leaves 1 of its 3,
  // the count ends at 3.
  u8 n = count < max ? count : max;
  count = static_cast<u8>(count - n);
  g_OrderRoutines.m_orderWorks(plan, n, group);
  count = static_cast<u8>(count + n);
}

// The chance in percent of a settler: 16 for each general of the nation beyond six a city.
u16 SettlerChance(const CNation* nation) {
  if (!nation) return 0;
  // A nation of 4 cities and 27 generals has 27 - 24 = 3 to spare, a chance of 48; from 7 to
  // spare, 112 is cut to 100.
  const int spare = nation->GeneralCount() - 6 * nation->CityCount();
  const int p = spare > 0 ? 16 * spare : 0;
  return static_cast<u16>(p < 100 ? p : 100);
}

// Another placed city of the city's region belongs to another owner.
bool RegionSharedWithOthers(const CCity* city) {
  const CArea* region = city->Area();
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* other = g_World.City(i);
    // Areas are compared by pointer. Unplaced and unowned cities are passed over first, so an
    // empty neighbour does not count as sharing the region.
    if (other == city || !other->IsPlaced() || other->IsUnowned() || other->Area() != region) continue;
    if (other->OwnerIndex() != city->OwnerIndex()) return true;
  }
  return false;
}

}  // namespace

// RunWorks and RunOrders call through this table, so an entry replaced here takes effect at the
// next order; ResetOrderRoutines puts the defaults back.
COrderRoutines g_OrderRoutines = kDefaultOrderRoutines;

void ResetOrderRoutines() { g_OrderRoutines = kDefaultOrderRoutines; }

// RunOrders keeps recruiting, settlers, envoys, moving generals, helping armies and consorts to
// such cities; in others those slots pass their generals on.
bool CCityPlan::IsComputerCity() const { return !entrusted && !IsPlayerNation(); }

void CCityPlan::Act() {
  KeepMovesHome();
  RecallWorkers();
  SendExpedition();
  // An attacking computer city whose persons' loyalty runs low stays on its guard.
  if (mode == kPlanModeAttack && IsComputerCity() && !CheckLoyalty()) mode = kPlanModeAlert;
  // The mode must be settled by now, since both the quotas here and the levels in DealKinds are
  // read from it.
  SetQuotas();
  DealKinds();
  // This has to come between dealing and running: RunOrders sets each slot it has handled to zero.
  CountMilitaryOrders();
  RunOrders();
  ReturnIdleUnits();
}

// In attack mode 17 generals give one ten and 7 units: level 0 gets 9 + 6 = 15, level 1 gets 1 + 1
// = 2, and the rest get none.
void CCityPlan::SetQuotas() {
  const CQuotaTable& table = QuotaTableOf(mode);
  const u8 tens = static_cast<u8>(generals / 10);
  const u8 units = static_cast<u8>(generals % 10);
  for (int level = 0; level < kPlanLevelCount; ++level)
    quota[level] = level < 3 ? static_cast<u8>(table.perTen[level] * tens + table.units[units][level]) : 0;
}

void CCityPlan::DealKinds() {
  u8 level[kOrderKindCount];
  for (u8 k = 0; k < kOrderKindCount; ++k) level[k] = OrderKindLevel(style, k, mode);
  // A poor rating makes its kind one level more urgent.
  auto raise = [&level](u8 kind) {
    // Level 0 is left alone because the byte would wrap to 255, and a kind at that level is not
    // dealt a slot at all.
    if (level[kind] >= 1 && level[kind] <= 254) --level[kind];
  };
  if (StrengthRating() == 1) raise(kOrderWorksGroup2);
  if (FoodRating() == 1) raise(kOrderWorksGroup1);
  if (DefenceRating() == 1) raise(kOrderExtendCity);
  if (GoldRating() == 1) raise(kOrderPortWorks);

  for (int l = 0; l < kPlanLevelCount; ++l) {
    slotCount[l] = 0;
    for (int j = 0; j < 16; ++j) {
      slotKind[l][j] = kLevelUnused;
      slotGenerals[l][j] = 0;
    }
  }
  for (u8 k = 0; k < kOrderKindCount; ++k)
    if (level[k] < kPlanLevelCount) slotKind[level[k]][slotCount[level[k]]++] = k;

  // The quotas move onto the levels that have kinds, in order; a zero quota is passed over.
  u8 quotas[kPlanLevelCount];
  for (int l = 0; l < kPlanLevelCount; ++l) {
    quotas[l] = quota[l];
    quota[l] = 0;
  }
  // Quotas of 4, 2, 1 with no kinds on level 1 become 4, 0, 2, 1. A level without kinds keeps a
  // zero quota, which also keeps the division by slotCount below from meeting zero. Quotas still
  // waiting when the levels run out are dropped.
  for (int l = 0, q = 0; l < kPlanLevelCount && q < kPlanLevelCount;) {
    if (slotCount[l] == 0) {
      ++l;
    } else if (quotas[q] == 0) {
      ++q;
    } else {
      quota[l++] = quotas[q++];
    }
  }

  for (int l = 0; l < kPlanLevelCount; ++l) {
    const int n = slotCount[l];
    // The shuffle decides both the running order within a level and which kinds get the odd
    // generals dealt next.
    for (int j = 0; j < n; ++j) std::swap(slotKind[l][RandomRaw() % n], slotKind[l][j]);
  }
  // The generals go round the slots one at a time: a quota of 5 over 3 kinds gives 2, 2 and 1.
  for (int l = 0; l < kPlanLevelCount; ++l)
    for (int i = 0; i < quota[l]; ++i) ++slotGenerals[l][i % slotCount[l]];
  for (int l = 0; l < kPlanLevelCount; ++l)
    for (int j = 0; j < slotCount[l]; ++j) g_PlannerTally.dealt[slotKind[l][j]] += slotGenerals[l][j];
}

// The test is a range over the kind values, so a kind inserted between kOrderWorksGroup2 and
// kOrderTechWorks would be counted as well.
void CCityPlan::CountMilitaryOrders() {
  militaryOrders = 0;
  for (int l = 0; l < kPlanLevelCount; ++l)
    for (int j = 0; j < slotCount[l]; ++j)
      if (slotKind[l][j] >= kOrderWorksGroup2 && slotKind[l][j] <= kOrderTechWorks)
        militaryOrders = static_cast<u8>(militaryOrders + slotGenerals[l][j]);
}

void CCityPlan::RunOrders() {
  const COrderRoutines& r = g_OrderRoutines;
  const bool computer = IsComputerCity();
  for (int l = 0; l < kPlanLevelCount; ++l) {
    const int n = slotCount[l];
    for (int j = 0; j < n; ++j) {
      // A reference into the slot: what the order leaves in it is what gets passed on after the
      // switch.
      u8& count = slotGenerals[l][j];
      switch (slotKind[l][j]) {
        case kOrderArmies:
          if (count > 0) r.m_orderArmies(*this, count, kArmiesOperations);
          break;
        case kOrderWorksGroup2: RunWorks(*this, count, 3, 2); break;
        case kOrderWorksGroup1: RunWorks(*this, count, 3, 1); break;
        case kOrderExtendCity:
          // At scale 8 and above the routine still runs, but with no generals, so the slot's whole
          // count moves on.
          if (city->Scale() >= 8) {
            u8 none = 0;
            r.m_orderWorks(*this, none, 0);
          } else {
            RunWorks(*this, count, 2, 0);
          }
          break;
        case kOrderPortWorks: r.m_orderPortWorks(*this, count); break;
        case kOrderTechWorks: r.m_orderTechWorks(*this, count); break;
        case kOrderRecruit:
          if (computer && count > 0 && r.m_recruitFreePerson(*this)) --count;
          break;
        case kOrderSettlers:
          // The cheap tests come first, so the chance is not rolled for a slot without generals,
          // and the scan over the cities waits until the roll succeeds.
          if (computer && count > 0 && Chance(SettlerChance(city->OwnerNation())) && !RegionSharedWithOthers(city) &&
              r.m_orderSettlers(*this))
            --count;
          break;
        case kOrderRoadsOrCaravans:
          if (count > 0) {
            // A coin decides which of the two is tried first. The other follows while generals
            // remain, and each success costs one.
            const bool caravansFirst = RandomRaw() % 2 != 0;
            for (int t = 0; t < 2 && count > 0; ++t) {
              const bool roads = (t == 0) != caravansFirst;
              if (roads ? r.m_orderRoads(*this) : r.m_orderCaravans(*this)) --count;
            }
          }
          break;
        case kOrderEnvoys:
          if (computer && count > 0 && r.m_sendEnvoy(*this)) --count;
          break;
        case kOrderGoodsTransport:
          if (count > 0) r.m_orderGoodsTransport(*this, count);
          break;
        case kOrderMoveGenerals:
          if (computer && count > 0) r.m_moveGenerals(*this, count);
          break;
        case kOrderHelpArmies:
          if (computer && count > 0 && armyHelp.GetCount() > 0) {
            armyHelpPosition = 0;
            const u8 size = static_cast<u8>(armyHelp.GetCount() < 255 ? armyHelp.GetCount() : 255);
            // No more generals are offered than there are armies to help: with 5 generals and 2
            // entries, 2 are asked; if 1 is left, the count falls from 5 to 4.
            const u8 asked = count < size ? count : size;
            u8 left = asked;
            r.m_orderArmies(*this, left, kArmiesHelpOthers);
            count = static_cast<u8>(count - (asked - left));
          }
          break;
        case kOrderConsorts:
          // The routine reports nothing back, so the general is spent even when no banquet comes
          // about.
          if (computer && count > 0 && RandomRaw() % 100 < 30) {
            r.m_arrangeConsorts(*this);
            --count;
          }
          break;
        case kOrderSpies:
          if (count > 0) r.m_orderSpies(*this, count);
          break;
        default: break;
      }
      if (count == 0) continue;
      // The leftovers go round the later slots of the level, from the last slot round the next
      // level; a next level without kinds loses them.
      if (j + 1 < n) {
        // In a level of four slots, 3 generals left by the second go to the third, the fourth and
        // the third again.
        for (int i = 0; count > 0; ++i, --count) ++slotGenerals[l][j + 1 + i % (n - j - 1)];
      } else if (l + 1 < kPlanLevelCount && slotCount[l + 1] > 0) {
        for (int i = 0; count > 0; ++i, --count) ++slotGenerals[l + 1][i % slotCount[l + 1]];
      }
      count = 0;
    }
  }
}
