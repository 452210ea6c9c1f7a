// A unit's life on the map: launched from its city, on its cell, back into a city, handed to
// another city, disbanded.
#include "app/frame/Tarvas3App.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/Unit.h"
#include "units/UnitServices.h"
#include "world/map/CellRules.h"
#include "world/World.h"

namespace {

// Map update hints.
constexpr u32 kHintUpdate = 3;
constexpr u32 kHintRemove = 2;
constexpr u32 kHintCityMark = 18;

// A unit out on the map that has not acted and stands on a city site goes into that city
// before it takes an order.
void EnterSiteBeforeOrder(CUnit* unit) {
  if (unit->HasActed() || unit->IsInHomeCity()) return;
  // Only a city of its own nation takes it in.
  CCity* site = g_World.Map().CitySiteAt(unit->Position());
  // Without the null test, a unit with no nation would match a city with no owner.
  if (site && site->OwnerNation() && site->OwnerNation() == unit->Nation()) unit->EnterCity(site);
}

}  // namespace

// The general is linked before SetPosition, which copies the cell to the unit's leader. A null
// general leaves the unit untouched.
void CUnit::Launch(const CMapPoint& point, CGeneral* general) {
  if (!general) return;
  m_culture = general->OriginCulture() < kUnitCultureFree ? general->OriginCulture() : kUnitCultureFree;
  m_general = general->Index();
  u16 id = kUnitIdNone;
  general->SetUnit(GlobalId(id));
  SetPosition(point);
  general->LeaveCityWithUnit(this);
}

// The cell the unit stood on before is not cleared here; MoveTo does that for a unit in use.
void CUnit::SetPosition(const CMapPoint& point) {
  m_position = point;
  if (CGeneral* leader = Leader()) leader->PositionField() = point;
  g_World.Map().SetUnitAt(this);
}

void CUnit::MoveTo(const CMapPoint& point) {
  if (IsUsed()) g_World.Map().ClearUnitAt(this);
  SetPosition(point);
}

void CUnit::RemoveFromMap() { g_World.Map().ClearUnitAt(this); }

// The leader comes off the city's list of generals and the unit goes on its list of units, which
// EnterCity undoes. The Find test keeps a unit already listed from being added twice.
void CUnit::LeaveHomeCity() {
  CCity* home = HomeCity();
  if (!home) return;
  if (CGeneral* leader = Leader()) {
    // Read before the removal, after which the answer could differ.
    const bool wasLord = leader->IsCityLord();
    home->RemoveGeneral(leader);
    leader->SetSentToRecruit(false);
    if (wasLord) home->SortGenerals();
  }
  if (home->Units().Find(this) < 0) home->AddUnit(this);
}

void CUnit::EnterCity(CCity* city) {
  if (!city) return;
  // Read before the transfer, because the city left behind still needs its mark updated at the
  // end.
  CCity* formerHome = HomeCity();
  CGeneral* leader = Leader();
  if (city != formerHome) {
    if (leader)
      leader->MoveToCity(city);
    else
      TransferToCity(city, true);
  }
  const bool shown = !IsBattleDisplayShown();
  u8 kind = 0;
  Kind(kind);
  if (shown) CTarvas3App::UpdatePanes(kHintRemove, kind, this, 0);
  // MoveTo puts the unit and its leader on the city's position; RemoveFromMap then takes the unit
  // off that cell, so it keeps the position without occupying the map.
  MoveTo(city->Position());
  RemoveFromMap();
  city->RemoveUnit(this);
  if (leader) {
    if (!city->HasGeneral(leader)) city->AddGeneral(leader, false);
    city->SortGenerals();
    if (leader->IsKing()) city->ClearDelegation();
    if (shown) {
      if (formerHome) CTarvas3App::UpdatePanes(kHintCityMark, kTargetKindCity, formerHome, 0);
      CTarvas3App::UpdatePanes(kHintCityMark, kTargetKindCity, city, 0);
      CTarvas3App::UpdatePanes(kHintUpdate, kTargetKindCity, city, 0);
    }
  }
  SettleInCity(city);
}

// An army's troops rest: no disruption, the city's starting morale. A caravan keeps a trade
// order and hands its gold to the city. Every other order ends.
void CUnit::SettleInCity(CCity* city) {
  u8 kind = 0;
  switch (Kind(kind)) {
    case kUnitKindArmy: {
      CArmyUnit* army = static_cast<CArmyUnit*>(this);
      const u8 morale = CTroopSlot::MoraleFor(Leader(), city);
      for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
        CTroopSlot& slot = army->TroopSlot(i);
        slot.FlagRef().Set(0);
        slot.MoraleField().Assign(morale);
      }
      ClearOrder(true);
      break;
    }
    case kUnitKindCaravan: {
      CCaravanUnit* caravan = static_cast<CCaravanUnit*>(this);
      if (Action() != kUnitActionTrade) ClearOrder(true);
      CWordMax50000(city->GoldField()).Add(caravan->Gold());
      // Emptied after the hand-over, so that entering a city again does not pay the same gold
      // twice.
      caravan->GoldField() = 0;
      break;
    }
    default:
      ClearOrder(true);
      break;
  }
}

void CUnit::GoIntoCity(CCity* city) {
  if (!city) return;
  MoveTo(city->Position());
  EnterCity(city);
}

// A null city disbands the unit. Otherwise the old home drops it before the new one adds it, so a
// unit rejoining its own home is not listed twice. With join false it ends up on neither list.
void CUnit::TransferToCity(CCity* city, bool join) {
  CCity* old = HomeCity();
  if (!city) {
    Disband(true, true);
    return;
  }
  if (old) old->RemoveUnit(this);
  if (join) city->AddUnit(this);
}

// The steps that need the home, the cell and the leader come before Reset. With leaveList false
// the home's list keeps its entry for the unit.
void CUnit::Disband(bool, bool leaveList) {
  CCity* home = HomeCity();
  u8 kind = 0;
  Kind(kind);
  if (home && home->IsPlaced() && !IsInHomeCity() && !IsBattleDisplayShown())
    CTarvas3App::UpdatePanes(kHintRemove, kind, this, 0);
  if (IsMapPointInMap(m_position)) RemoveFromMap();
  if (leaveList && home) home->RemoveUnit(this);
  if (CGeneral* leader = Leader()) leader->SetUnit(kUnitIdNone);
  Reset();
  ClearOrdersAimedAt(this);
}

void CUnit::OnNationChanged() {
  ClearOrder(true);
  ClearOrdersAimedAt(this);
}

// Scores the cells of a box around the destination, three diagonal steps to each corner, and
// returns the cheapest; a tie goes to the cell nearer the unit. Mountains, city sites and the
// destination itself are left out. With no candidate the unit's own cell is returned, and
// WalkToward then does nothing.
CMapPoint CUnit::FindFreeCellNear(const CMapPoint& destination) const {
  CMapPoint lo = destination;
  CMapPoint hi = destination;
  for (int i = 0; i < 3; ++i) {
    StepMapPoint(lo, kDirectionNorthWest);
    StepMapPoint(hi, kDirectionSouthEast);
  }
  // One edge column of the box counts only in rows of one parity. For a destination at y = 10,
  // parity is 9 & 1 = 1 and even rows of column lo.x are skipped; at y = 11 it is 0 and odd rows
  // of column hi.x are skipped.
  const int parity = (destination.y - 1) & 1;
  const int cornerColumn = parity == 1 ? lo.x : hi.x;
  const CWorldMap& map = g_World.Map();
  const bool canSail = CanSail();
  CMapPoint best = m_position;
  u32 bestCost = 0;
  bool found = false;
  for (int x = lo.x; x <= hi.x; ++x) {
    for (int y = lo.y; y <= hi.y; ++y) {
      if (x == cornerColumn && (y & 1) != parity) continue;
      const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
      if (p == destination || !IsMapPointInMap(p)) continue;
      const u8 land = map.LandTypeAt(p);
      if (land == kLandMountains || map.IsCitySite(p)) continue;
      // Penalties steer the choice without forbidding a cell. An empty land cell at distance 3
      // costs 3, a neighbour holding another unit costs 51, or 101 if that is an army, and ocean
      // next door costs 151 to a unit that cannot sail.
      u32 cost = static_cast<u32>(MapDistance(p, destination));
      if (land == kLandOcean && !canSail) cost += 150;
      if (const CUnit* other = map.UnitAt(p); other && other != this) cost += UnitKindOf(other) == kUnitKindArmy ? 100 : 50;
      if (found && (cost > bestCost || (cost == bestCost && MapDistance(p, m_position) >= MapDistance(best, m_position))))
        continue;
      best = p;
      bestCost = cost;
      found = true;
    }
  }
  return best;
}

// Entering comes first because SettleInCity ends orders; one set beforehand could be wiped on the
// way in.
int CUnit::EnterCityAndSetOrder(u32 action, u32 targetKind, u16 id) {
  EnterSiteBeforeOrder(this);
  SetOrder(action, targetKind, id);
  return 1;
}

int CUnit::EnterCityAndSetOrderTo(u32 action, u32 targetKind, const CMapPoint& point) {
  EnterSiteBeforeOrder(this);
  SetOrderTo(action, targetKind, point);
  return 1;
}
