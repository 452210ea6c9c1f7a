// Units formed in a city: who may lead a new unit of each kind, the forming dialog on a copy
// of the unit, the launch from the city's position; and the lists and counts of the city's
// units.
#include "app/frame/Tarvas3Frame.h"
#include "units/command/FormingDialogs.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

// Has two uses: CityUnitsOfKind reads it as "no filter", and KindOf gives it for a null unit, so
// that callers needn't test the pointer. It must stay apart from the real unit kinds.
constexpr u32 kAnyKind = 26;
// In use, in the city, not acted this season; the same without the acted test.
constexpr u32 kActiveInCity = kPersonQueryInUse | kPersonQueryInCity | kPersonQueryNotActed;
constexpr u32 kInCity = kPersonQueryInUse | kPersonQueryInCity;
constexpr u8 kMigrationScale = 8;

u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit ? unit->Kind(kind) : u8(kAnyKind);
}

// The gold and the food a unit carries; 0 for a kind that carries none.
u16 GoldOf(const CUnit* unit) {
  // The kind alone picks the static_cast, with no runtime check behind it, so a new case needs the
  // class that really reports that kind.
  switch (KindOf(unit)) {
    case kUnitKindTransport: return static_cast<const CTransportUnit*>(unit)->Gold();
    case kUnitKindEnvoy: return static_cast<const CAmbassadorUnit*>(unit)->Gold();
    case kUnitKindSpy: return static_cast<const CSpyUnit*>(unit)->Gold();
    case kUnitKindCaravan: return static_cast<const CCaravanUnit*>(unit)->Gold();
    case kUnitKindMigration: return static_cast<const CMigrationUnit*>(unit)->Gold();
    default: return 0;
  }
}

u16 FoodOf(const CUnit* unit) {
  switch (KindOf(unit)) {
    case kUnitKindArmy: return static_cast<const CArmyUnit*>(unit)->Food();
    case kUnitKindTransport: return static_cast<const CTransportUnit*>(unit)->Food();
    case kUnitKindMigration: return static_cast<const CMigrationUnit*>(unit)->Food();
    default: return 0;
  }
}

// Keeps the persons whose unit passes; the count left.
template <class Keep>
int KeepLeaders(CGeneralList& list, Keep keep) {
  // The passing persons go to a second list because the input can't be emptied while it is walked.
  // Their order survives, and a person without a unit is dropped before keep is asked.
  CGeneralList kept;
  for (CGeneral* person : list)
    if (const CUnit* unit = person->Unit(); unit && keep(unit)) kept.AddTail(person);
  list.RemoveAll();
  for (CGeneral* person : kept) list.AddTail(person);
  return list.GetCount();
}

}  // namespace

// ---- leaders of a new unit ----

int CCity::CanCreateUnit(CGeneralList& list, u32 kind) {
  // The result is the number of candidates, so 0 means the city can't form this kind now. An
  // unknown kind empties the list, so that no older entries pass for candidates.
  switch (kind) {
    case kUnitKindArmy: return ArmyLeaderCandidates(list, false, true);
    case kUnitKindTransport: return TransportLeaderCandidates(list);
    case kUnitKindWork: return WorkLeaderCandidates(list);
    case kUnitKindEnvoy: return EnvoyLeaderCandidates(list);
    case kUnitKindSpy: return SpyLeaderCandidates(list);
    case kUnitKindMove: return MoveLeaderCandidates(list);
    case kUnitKindCaravan: return CaravanLeaderCandidates(list);
    case kUnitKindMigration: return MigrationLeaderCandidates(list);
    default: list.RemoveAll(); return 0;
  }
}

// Three shortages narrow the list in turn: soldiers, gold, food. A city that has enough of one
// skips that filter; otherwise a person stays only if the unit already led can make up for it.
int CCity::ArmyLeaderCandidates(CGeneralList& list, bool dear, bool notActedOnly) {
  if (list.CollectInCity(this, notActedOnly ? kActiveInCity : kInCity) == 0) return 0;
  const auto leadsArmy = [](const CUnit* unit) { return KindOf(unit) == kUnitKindArmy; };
  if (m_soldiers == 0 && KeepLeaders(list, leadsArmy) == 0) return 0;
  if (BranchTroopsForGold(0, m_gold, dear) == 0) {
    // BranchCost gives at least 1 for one troop, so a unit without gold can't pass. With a cost
    // unit of 60, both technologies at 0 and no arms factory, a troop costs 60 / 30 = 2, or 3 when
    // dear; an envoy with 2 gold then passes only at the plain price.
    const u32 troop = BranchCost(0, 1, dear);
    const auto paysTroop = [&](const CUnit* unit) {
      switch (KindOf(unit)) {
        case kUnitKindArmy: return true;
        case kUnitKindTransport:
        case kUnitKindEnvoy:
        case kUnitKindSpy:
        case kUnitKindCaravan: return GoldOf(unit) >= troop;
        default: return false;
      }
    };
    if (KeepLeaders(list, paysTroop) == 0) return 0;
  }
  if (m_food == 0) {
    KeepLeaders(list, [](const CUnit* unit) {
      const u8 kind = KindOf(unit);
      return (kind == kUnitKindArmy || kind == kUnitKindTransport) && FoodOf(unit) != 0;
    });
  }
  return list.GetCount();
}

int CCity::TransportLeaderCandidates(CGeneralList& list) {
  if (list.CollectInCity(this, kActiveInCity) == 0) return 0;
  // Gold or food in the city is enough for everybody. With neither, the load has to come from the
  // unit the person already leads, so an army qualifies by its food and an envoy by its gold.
  if (m_gold != 0 || m_food != 0) return list.GetCount();
  return KeepLeaders(list, [](const CUnit* unit) {
    switch (KindOf(unit)) {
      case kUnitKindArmy: return FoodOf(unit) != 0;
      case kUnitKindTransport:
      case kUnitKindMigration: return GoldOf(unit) != 0 && FoodOf(unit) != 0;
      case kUnitKindEnvoy:
      case kUnitKindSpy:
      case kUnitKindCaravan: return GoldOf(unit) != 0;
      default: return false;
    }
  });
}

int CCity::WorkLeaderCandidates(CGeneralList& list) { return list.CollectInCity(this, kActiveInCity); }
int CCity::EnvoyLeaderCandidates(CGeneralList& list) { return list.CollectInCity(this, kActiveInCity); }
int CCity::SpyLeaderCandidates(CGeneralList& list) { return list.CollectInCity(this, kActiveInCity); }
int CCity::MoveLeaderCandidates(CGeneralList& list) { return list.CollectInCity(this, kActiveInCity); }

int CCity::CaravanLeaderCandidates(CGeneralList& list) {
  // Cleared at once, because the road test can return before CollectInCity runs and would leave
  // the caller's old entries in place.
  list.RemoveAll();
  if (!HasRoadToFriend()) return 0;
  // The filter below is reached only by a city without stock, where the person must already lead a
  // caravan that still holds an amount.
  if (list.CollectInCity(this, kActiveInCity) == 0 || HasAnyStock()) return list.GetCount();
  return KeepLeaders(list, [](const CUnit* unit) {
    return KindOf(unit) == kUnitKindCaravan && static_cast<const CCaravanUnit*>(unit)->Amount() != 0;
  });
}

int CCity::MigrationLeaderCandidates(CGeneralList& list) {
  list.RemoveAll();
  if (m_scale != kMigrationScale) return 0;
  CMigrationUnitList migrations;
  // Migration units in use count as future cities, and the sum must stay below kCityCount. With 3
  // of them in use, a fourth can be formed only while at most kCityCount - 4 cities exist.
  const int settlers = migrations.Collect(kFieldUnitQueryInUse);
  if (settlers + g_World.CityList().GetCount() >= kCityCount) return 0;
  return list.CollectInCity(this, kActiveInCity);
}

// ---- forming ----

bool CreateUnit(CCity* city, CUnit* unit, CGeneral* person) {
  // Only a caravan may set out without a leader.
  if (!city || !unit || (!person && KindOf(unit) != kUnitKindCaravan)) return false;
  // After the test above, CreateCaravan is the one callee that can receive a null person, and it
  // hands the null on to its dialog and launch.
  switch (KindOf(unit)) {
    case kUnitKindArmy: return city->CreateArmy(static_cast<CArmyUnit*>(unit), person, false);
    case kUnitKindTransport: return city->CreateTransport(static_cast<CTransportUnit*>(unit), person);
    case kUnitKindWork: return city->CreateWorkUnit(static_cast<CWorkUnit*>(unit), person);
    case kUnitKindEnvoy: return city->CreateEnvoy(static_cast<CAmbassadorUnit*>(unit), person);
    case kUnitKindSpy: return city->CreateSpy(static_cast<CSpyUnit*>(unit), person);
    case kUnitKindMove: return city->CreateMoveUnit(static_cast<CMoveUnit*>(unit), person);
    case kUnitKindCaravan: return city->CreateCaravan(static_cast<CCaravanUnit*>(unit), person);
    case kUnitKindMigration: return city->CreateMigration(static_cast<CMigrationUnit*>(unit), person);
    default: return false;
  }
}

namespace {

// The dialog's result, the frame's input drained after it: false when it was cancelled.
bool Confirmed(int result) {
  CTarvas3Frame::PumpPendingMessages();
  return result != -1;
}

// Only branch and soldiers are carried over; the other fields of a slot stay as Clear leaves them.
// The array reference makes the compiler refuse an array of another length.
void CopySlots(const CArmyUnit& from, CTroopSlot (&slots)[CArmyUnit::kSlotCount]) {
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    slots[i].Clear();
    slots[i].BranchField().Assign(from.TroopSlot(i).BranchIndex());
    slots[i].SoldiersField().Assign(from.TroopSlot(i).Soldiers());
  }
}

}  // namespace

// The methods with a dialog share one pattern: the dialog edits a local copy, and the real unit is
// touched only by Launch after a confirmation, so a cancel leaves it as it was. Here the troops go
// from army to slots, copy, dialog, slots again and Launch.
bool CCity::CreateArmy(CArmyUnit* army, CGeneral* person, bool flag) {
  if (!army || !person) return false;
  CArmyUnit copy;
  CTroopSlot slots[CArmyUnit::kSlotCount];
  CopySlots(*army, slots);
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) copy.TroopSlot(i).CopyFrom(slots[i]);
  SetWordMax3000(copy.FoodField(), army->Food());
  if (!Confirmed(g_FormingDialogServices.m_army(copy, person, this, flag))) return false;
  // slots still holds the troops from before the dialog; without this second read the launch would
  // ignore what was chosen.
  CopySlots(copy, slots);
  army->Launch(m_position, person, copy.Food(), slots, flag);
  return true;
}

bool CCity::CreateTransport(CTransportUnit* transport, CGeneral* person) {
  if (!transport || !person) return false;
  CTransportUnit copy;
  SetWordMax50000(copy.GoldField(), transport->Gold());
  SetWordMax50000(copy.FoodField(), transport->Food());
  if (!Confirmed(g_FormingDialogServices.m_transport(copy, person, this))) return false;
  transport->Launch(m_position, person, copy.Gold(), copy.Food());
  return true;
}

// There is no load to choose, so no dialog and no cancel: false can only mean a null argument.
bool CCity::CreateWorkUnit(CWorkUnit* work, CGeneral* person) {
  if (!work || !person) return false;
  work->Launch(m_position, person);
  return true;
}

bool CCity::CreateEnvoy(CAmbassadorUnit* envoy, CGeneral* person) {
  if (!envoy || !person) return false;
  CAmbassadorUnit copy;
  SetWordMax50000(copy.GoldField(), envoy->Gold());
  if (!Confirmed(g_FormingDialogServices.m_envoy(copy, person, this))) return false;
  envoy->Launch(m_position, person, copy.Gold());
  return true;
}

bool CCity::CreateSpy(CSpyUnit* spy, CGeneral* person) {
  if (!spy || !person) return false;
  CSpyUnit copy;
  SetWordMax50000(copy.GoldField(), spy->Gold());
  if (!Confirmed(g_FormingDialogServices.m_spy(copy, person, this))) return false;
  spy->Launch(m_position, person, copy.Gold());
  return true;
}

bool CCity::CreateMoveUnit(CMoveUnit* move, CGeneral* person) {
  if (!move || !person) return false;
  move->Launch(m_position, person);
  return true;
}

bool CCity::CreateCaravan(CCaravanUnit* caravan, CGeneral* person) {
  if (!caravan) return false;
  CCaravanUnit copy;
  SetWordMax50000(copy.GoldField(), caravan->Gold());
  copy.ProductField().Assign(caravan->Product());
  copy.AmountField().Assign(caravan->Amount());
  if (!Confirmed(g_FormingDialogServices.m_caravan(copy, person, this))) return false;
  caravan->Launch(m_position, person, g_World.IndexOf(this), copy.Gold(), copy.Product(), copy.Amount());
  return true;
}

bool CCity::CreateMigration(CMigrationUnit* migration, CGeneral* person) {
  if (!migration || !person) return false;
  CMigrationUnit copy;
  SetWordMax50000(copy.GoldField(), migration->Gold());
  SetWordMax50000(copy.FoodField(), migration->Food());
  if (!Confirmed(g_FormingDialogServices.m_migration(copy, person, this))) return false;
  migration->Launch(m_position, person, copy.Gold(), copy.Food());
  return true;
}

bool CCity::ReinforceArmySlot(CArmyUnit* army, int index) {
  if (!army || !army->IsUsed()) return false;
  CTroopSlot slots[CArmyUnit::kSlotCount];
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) slots[i].CopyFrom(army->TroopSlot(i));
  // -1 asks for the first slot without soldiers: with slots 0 and 1 manned and 2 empty, index
  // becomes 2. Other values name a slot directly, manned or not.
  if (index == -1) {
    for (u32 i = 0; i < CArmyUnit::kSlotCount && index == -1; ++i)
      if (!slots[i].HasSoldiers()) index = static_cast<int>(i);
    // Every slot holds soldiers: there is no slot to offer.
    if (index == -1) return false;
  }
  // Has to come before slots[index] is used; it also refuses negative values other than -1.
  if (index < 0 || index >= static_cast<int>(CArmyUnit::kSlotCount)) return false;
  CGeneral* leader = army->Leader();
  // The dialog works on one entry of the local array, so a cancel drops the change, and after a
  // confirmation the other slots go to Launch as they were copied.
  if (!Confirmed(g_FormingDialogServices.m_corps(static_cast<u32>(index), slots[index], leader, this))) return false;
  army->Launch(m_position, leader, army->Food(), slots, true);
  return true;
}

bool CCity::CanSendCaravan() const {
  if (!HasRoadToFriend()) return false;
  CCaravanUnitList caravans;
  caravans.Collect(kFieldUnitQueryInUse | kFieldUnitQueryInsideHome, nullptr, this);
  // A loaded caravan at home is enough even when the city has no stock; the road is needed either
  // way.
  for (const CCaravanUnit* caravan : caravans)
    if (caravan->Amount() != 0) return true;
  return HasAnyStock();
}

// ---- the city's units ----

int CCity::ListInsideUnits(CUnitList& list) const {
  return list.CollectAll(kUnitQueryInUse | kUnitQueryInsideHome, nullptr, this);
}

int CCity::ListActiveInsideUnits(CUnitList& list) const {
  return list.CollectAll(kUnitQueryInUse | kUnitQueryInsideHome | kUnitQueryNotActed, nullptr, this);
}

int CCity::FieldUnitCount() const { return m_units.GetCount(); }

int CCity::InsideUnitCount() const {
  CUnitList inside;
  return ListInsideUnits(inside);
}

// An unplaced city reports 0 without looking at its units.
int CCity::UnitCount() const { return IsPlaced() ? FieldUnitCount() + InsideUnitCount() : 0; }

int CCity::CityUnitsOfKind(CUnitList& list, u32 kind) const {
  list.RemoveAll();
  for (const CGeneral* person : m_generals)
    if (CUnit* unit = person->Unit(); unit && (kind == kAnyKind || KindOf(unit) == kind)) list.AddTail(unit);
  // A caravan without a leader can't be reached through m_generals, so the world's caravans are
  // searched by home city. Those in m_units are passed over, and the additions stand behind the
  // led units in the list.
  if (kind == kAnyKind || kind == kUnitKindCaravan) {
    for (u32 i = 0; i < kCaravanCount; ++i) {
      CCaravanUnit* caravan = g_World.CaravanUnit(i);
      // A caravan led by one of the city's persons is in the list already.
      if (caravan->IsUsed() && caravan->HomeCity() == this && m_units.Find(caravan) < 0 && list.Find(caravan) < 0)
        list.AddTail(caravan);
    }
  }
  return list.GetCount();
}
