// A city changing hands: a lower defence that shrinks the territory, a new owner or none, a
// handing over, the release of a falling nation's city and the conquest, with the fate of the
// defenders, their king and the culture items; and the disbanding of the city's units.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "turn/Turn.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/work/WorkUnit.h"
#include "world/map/Road.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u32 kHintRefresh = 0;
constexpr u32 kHintUpdate = 3;
constexpr u32 kHintCityMark = 18;
constexpr u32 kTagCity = 13;
// Passed to DisbandInsideUnits to mean that no kind of unit is spared.
constexpr u32 kAnyKind = 26;
constexpr u8 kReignConquered = 3;
constexpr u8 kLoyaltyKept = 70;         // a leader this loyal remembers the conqueror
constexpr u16 kGeneratedAbilityLimit = 150;  // a generated leader up to this sum dies
constexpr u32 kChildrenOfNation = kPersonQueryInUse | kPersonQueryKindChild;

void PlayEffect(int id) { theSoundManager.PlayEffect(id, FALSE, 1, 0); }

u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit->Kind(kind);
}

void CopyUnits(const CUnitList& from, CUnitList& to) {
  to.RemoveAll();
  for (CUnit* unit : from) to.AddTail(unit);
}

void DropJob(CUnit* unit) {
  if (KindOf(unit) == kUnitKindWork) static_cast<CWorkUnit*>(unit)->SetWorkLeft(0);
}

}  // namespace

// ---- defence ----

void CCity::ReduceDefense(u32 n, bool notify) {
  const u8 oldScale = ScaleFromDefense();
  // The comparison comes before the subtraction, so the unsigned value cannot wrap: defence 500
  // less 200 leaves 300, while a loss of 500 or more leaves 1.
  m_defence = static_cast<u16>(n < m_defence ? m_defence - n : 1);
  const u8 scale = ScaleFromDefense();
  // Territory, product sources and work sites are touched only when the scale drops; a loss within
  // the same scale ends here.
  if (scale >= oldScale) return;
  m_scale = scale;
  ReleaseTerritory(oldScale + 2u);
  ClaimTerritory();
  RefreshProductSources();
  if (CNation* owner = OwnerNation()) owner->CheckWorkSites(notify);
  CTarvas3App::UpdatePanes(kHintCityMark, kTagCity, this, 0);
}

// ---- owners ----

void CCity::SetOwner(CNation* nation, bool relink) {
  // Remembered before m_owner is overwritten, because the old nation must still drop the city from
  // its list.
  CNation* old = OwnerNation();
  // Counted before the city changes hands, so a port held at that moment still causes the road
  // links to be rebuilt at the end.
  const bool hadPort = PortCount(false) > 0;
  if (old) old->RemoveCity(this);
  if (nation) {
    m_owner = nation->Index();
    nation->AddCity(this);
  } else {
    // A city without an owner keeps no units: those inside and its caravans are disbanded, and the
    // others it sent out are called in below.
    DisbandInsideUnits(kAnyKind);
    DisbandCaravans();
    // Going into the city takes a unit out of the list: walk a copy.
    CUnitList units;
    CopyUnits(m_units, units);
    // One unit's entry may already have removed or ended another, so each is checked again against
    // the live list before it is sent in.
    for (CUnit* unit : units)
      if (unit->IsUsed() && m_units.Find(unit) >= 0) unit->GoIntoCity(this);
    m_owner = kNoNation;
    m_policyTarget = kNoCity;
  }
  SeasonStepNationRefresh();
  if (relink && (hadPort || HasRoadExit())) RebuildRoadLinks();
  CTarvas3App::UpdatePanes(kHintRefresh, 0, nullptr, 0);
  EventMarkRef(0).Set(0);
  // Delegation is cleared for a new owner as well as for none, so it has to be set again after a
  // change of hands.
  ClearDelegation();
}

// The new owner is set first; then the generals inside and the units sent out follow him. With a
// null nation, SetOwner has done all the work and nobody changes service.
void CCity::TransferTo(CNation* nation, bool relink) {
  SetOwner(nation, relink);
  if (!nation) return;
  // The loop runs over a copy, so a change to m_generals while persons enter the new service
  // cannot disturb it.
  CGeneralList persons;
  for (CGeneral* person : m_generals) persons.AddTail(person);
  for (CGeneral* person : persons) {
    if (!person->IsGeneral()) continue;
    person->EnterNewService(nation);
    if (CUnit* unit = person->Unit()) unit->OnNationChanged();
  }
  CUnitList units;
  CopyUnits(m_units, units);
  for (CUnit* unit : units) {
    CGeneral* leader = unit->Leader();
    // A unit whose leader is not a general is left as it is, leader included, while a unit with no
    // leader still passes to the new nation.
    if (leader && !leader->IsGeneral()) continue;
    if (leader) leader->EnterNewService(nation);
    unit->OnNationChanged();
  }
}

void CCity::Release() {
  if (IsUnowned()) return;
  // The territory goes while the city still has its owner; SetOwner then clears him and rebuilds
  // the road links if needed.
  ReleaseTerritory(TerritoryRadius());
  SetOwner(nullptr, true);
}

// The defenders are dealt with first, while the city still belongs to the loser; then the owner
// changes, the conquering general moves in, and last the city's culture items pass on. The fate of
// the defenders depends on whether the loser has another city.
void CCity::Conquer(CNation* conqueror, CGeneral* general) {
  if (!conqueror) return;
  // Read before SetOwner, as afterwards the city always has an owner and the chronicle test below
  // could not tell.
  const bool wasUnowned = IsUnowned();
  CNation* oldOwner = OwnerNation();
  CCity* refuge = NearestCity(oldOwner, this);

  DisbandInsideUnits(kAnyKind);
  CUnitList units;
  CopyUnits(m_units, units);
  // With a refuge the units sent out survive: a leader is moved to the new home city, and a unit
  // without one is taken off this list and transferred.
  if (refuge) {
    for (CUnit* unit : units) {
      if (CGeneral* leader = unit->Leader()) {
        leader->MoveToCity(refuge);
      } else {
        RemoveUnit(unit);
        unit->TransferToCity(refuge, true);
      }
      DropJob(unit);
    }
  } else {
    CGeneral* conquerorKing = conqueror->King();
    const u8 conquerorIndex = conqueror->Index();
    int consorts = 0;
    for (CUnit* unit : units) {
      CGeneral* leader = unit->Leader();
      if (!leader) {
        unit->Disband(false, true);
        continue;
      }
      const bool king = leader->IsKing();
      // A king counts as fully loyal, so he always passes the threshold below and remembers the
      // conqueror.
      const u8 loyalty = king ? u8(100) : leader->Loyalty();
      if (king) {
        CGeneralList children;
        children.Collect(kChildrenOfNation, leader->Nation());
        for (CGeneral* child : children)
          if (child->Father() == leader) child->SetFormerNation(conquerorIndex);
      }
      if (loyalty >= kLoyaltyKept) leader->SetFormerNation(conquerorIndex);
      if (king) {
        // OwnerNation is still the defeated nation here, since SetOwner runs only after this loop.
        if (CNation* owner = OwnerNation()) {
          g_World.Chronicle().AddReign(leader, kReignConquered);
          owner->SetPredecessorName(leader->Name());
          owner->SuccessionRelationField() = 0;
        }
        if (conquerorKing) consorts += conquerorKing->TakeWivesOf(leader, false);
      }
      // Of the leaders made in play, an ability sum of 150 means death and 151 means release; a
      // king is released whatever his sum.
      if (!king && leader->Id() == CGeneral::kIdMadeInPlay && leader->AbilitySum() <= kGeneratedAbilityLimit)
        leader->Die(nullptr, false);
      else
        leader->Release(false, true);
    }
    if (consorts > 0 && conqueror->IsPlayer()) {
      PlayEffect(50);
      GameMessage("%s", MessageTextPCV(204, conquerorKing, this, static_cast<u16>(consorts)));
    }
    // Whatever the loop left in the list is dropped, so the conqueror does not start with the
    // defenders' units.
    m_units.RemoveAll();
  }

  SetOwner(conqueror, true);
  if (general) {
    // He enters after the change of owner and before he is made lord, so the city is already his
    // nation's when he takes it.
    general->MoveToCity(this);
    if (CUnit* unit = general->Unit()) unit->GoIntoCity(this);
    MakeLord(general);
  }

  for (u32 i = 0; i < kCultureSlots; ++i) {
    const u8 index = m_cultureItems[i];
    // An index outside the item range marks a slot with nothing to give, and an item the conqueror
    // already owns brings neither popup nor score.
    if (index >= kCultureItemCount || conqueror->OwnsCultureItem(index)) continue;
    CCultureItem* item = g_World.CultureItem(index);
    if (conqueror->IsPlayer()) {
      PlayEffect(0);
      ShowCultureItemPopup(item, MessageTextSV(205, item->Name(), item->Amount()));
    }
    if (!wasUnowned) g_World.Chronicle().AddEvent(kChronicleWar, MessageTextS(9265, item->Name()), conqueror);
    conqueror->AcquireCultureItem(item, true, false, this);
    AddItemScore(conqueror, 1);
  }
  CTarvas3App::UpdatePanes(kHintUpdate, kTagCity, this, 0);
}

// ---- disbanding ----

void CCity::DisbandInsideUnits(u32 kind) {
  CUnitList units;
  units.CollectAll(kUnitQueryInUse | kUnitQueryInsideHome, nullptr, this);
  // The kind passed in is the one left alone; every other kind inside is disbanded.
  for (CUnit* unit : units)
    if (kind == kAnyKind || KindOf(unit) != kind) unit->Disband(true, false);
}

void CCity::DisbandCaravans() {
  CCaravanUnitList caravans;
  caravans.Collect(kFieldUnitQueryInUse | kFieldUnitQuerySentOut, nullptr, this);
  for (CCaravanUnit* caravan : caravans) caravan->Disband(false, true);
}

void CCity::DisbandInsideArmies() {
  CArmyUnitList armies;
  armies.Collect(kArmyQueryInUse | kArmyQueryInsideHome, nullptr, this);
  for (CArmyUnit* army : armies) army->Disband(true, false);
}
