// The army's slots and counts, forming and disbanding, supplies in the field and the names of
// its formations.
#include "units/army/ArmyUnit.h"

#include "app/frame/Tarvas3App.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u32 kHintUpdate = 3;
constexpr u8 kMaxMorale = 100;
constexpr u32 kStarvationFactor = 5;  // soldiers lost per missing food

// Troop types of the leader's aptitudes.
constexpr u32 kAptitudeInfantry = 0;
constexpr u32 kAptitudeArchers = 1;
constexpr u32 kAptitudeCavalry = 2;

// The price of that many soldiers (at most 1000) of the branch in the city.
u32 PartCost(u8 branch, u32 soldiers, const CCity* city, bool surcharge) {
  // A temporary slot with just the branch and the number lets a part be priced by the same rule as
  // a whole slot.
  CTroopSlot part;
  part.BranchField().Assign(branch);
  part.SoldiersField().Assign(soldiers);
  return part.Cost(city, surcharge);
}

}  // namespace

// ---- record ----

void CArmyUnit::Reset() {
  m_food = 0;
  for (CTroopSlot& slot : m_slots) slot.Clear();
  CUnit::Reset();
}

// An index out of range gets a spare slot, emptied on each such call. Writes to it are lost and
// the army stays as it was, so callers need no range check of their own.
CTroopSlot& CArmyUnit::TroopSlot(CTroopSlotIndex i) {
  if (i < kSlotCount) return m_slots[i];
  m_spareSlot.Clear();
  return m_spareSlot;
}

const CTroopSlot& CArmyUnit::TroopSlot(CTroopSlotIndex i) const {
  // The read-only form answers a bad index with one shared empty slot and so leaves m_spareSlot
  // alone.
  static const CTroopSlot kEmpty;
  return i < kSlotCount ? m_slots[i] : kEmpty;
}

void CArmyUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_food);
  for (const CTroopSlot& slot : m_slots) slot.Hash(h);
}

// ---- counts ----

u16 CArmyUnit::SoldierCount() const {
  u32 n = 0;
  for (const CTroopSlot& slot : m_slots) n += slot.Soldiers();
  return static_cast<u16>(n);
}

u32 CArmyUnit::FilledSlotCount() const {
  u32 n = 0;
  for (const CTroopSlot& slot : m_slots) n += slot.HasSoldiers();
  return n;
}

u32 CArmyUnit::TotalStrength() const {
  u32 sum = 0;
  for (const CTroopSlot& slot : m_slots)
    if (slot.HasSoldiers()) sum += slot.Strength();
  return sum;
}

u16 CArmyUnit::SmallestSlot() const {
  // An army without soldiers gives kMaxSoldiers, not 0, so callers must first make sure that a
  // slot is filled, as ConsumeSupplies does.
  u16 smallest = CTroopSlot::kMaxSoldiers;
  for (const CTroopSlot& slot : m_slots)
    if (slot.HasSoldiers() && slot.Soldiers() < smallest) smallest = slot.Soldiers();
  return smallest;
}

u8 CArmyUnit::AverageMorale() const {
  u32 mean = 0;
  u32 soldiers = 0;
  for (const CTroopSlot& slot : m_slots) {
    // Counting stops at the first empty slot, so this relies on the filled slots standing at the
    // front, as CompactSlots leaves them.
    if (!slot.HasSoldiers()) break;
    mean = WeightedMean(mean, soldiers, slot.Morale(), slot.Soldiers());
    soldiers += slot.Soldiers();
  }
  return static_cast<u8>(mean);
}

// ---- slots by index ----

u8& CArmyUnit::SlotBranchKind(u8& out, CTroopSlotIndex i) const {
  const CTroopSlot& slot = TroopSlot(i);
  // An empty slot answers 0, which is also a real kind; a caller that must tell them apart has to
  // ask HasSoldiers first, as the kind queries below do.
  if (!slot.HasSoldiers()) return out = 0;
  return slot.BranchKind(out);
}

u8 CArmyUnit::SlotAptitude(CTroopSlotIndex i) const {
  const CGeneral* leader = Leader();
  const CTroopSlot& slot = TroopSlot(i);
  if (!leader || !slot.HasSoldiers()) return 0;
  const u8 cavalry = leader->TroopAptitude(kAptitudeCavalry);
  u8 kind = CTroopSlot::kNoKind;
  switch (slot.BranchKind(kind)) {
    case 0: return leader->TroopAptitude(kAptitudeInfantry);
    case 1:
    case 6:
    case 7: return leader->TroopAptitude(kAptitudeArchers);
    case 2:
    case 3: return cavalry;
    // Kinds 4 and 5 get the full cavalry aptitude only from a leader of the matching origin
    // culture (3 or 4). From others they get half, rounded down: 7 becomes 3.
    case 4: return leader->OriginCulture() == 3 ? cavalry : static_cast<u8>(cavalry / 2);
    case 5: return leader->OriginCulture() == 4 ? cavalry : static_cast<u8>(cavalry / 2);
    default: return 0;
  }
}

// ---- changes by slot ----

u16 CArmyUnit::LoseSlotSoldiers(CTroopSlotIndex i, u32 n) {
  CTroopSlot& slot = TroopSlot(i);
  slot.SoldiersField().Assign(SubSatU32(slot.Soldiers(), n));
  // A slot that loses its last soldier is cleared as a whole, so no old branch, morale or flag
  // stays behind in it.
  if (!slot.HasSoldiers()) slot.Clear();
  return slot.Soldiers();
}

u8 CArmyUnit::LowerSlotMorale(CTroopSlotIndex i, u32 n) {
  CTroopSlot& slot = TroopSlot(i);
  slot.MoraleField().Assign(SubSatU32(slot.Morale(), n));
  // Morale 0 wipes out the slot with all its soldiers. They do not go back to any city.
  if (slot.Morale() == 0) slot.Clear();
  return slot.Morale();
}

u8 CArmyUnit::RaiseSlotMorale(CTroopSlotIndex i, u32 n) {
  CTroopSlot& slot = TroopSlot(i);
  // Morale stops at 100: 98 raised by 5 gives 100.
  slot.MoraleField().Assign(AddCapU32Safe(slot.Morale(), n, kMaxMorale));
  return slot.Morale();
}

void CArmyUnit::RaiseAllMorale(u32 n) {
  for (u32 i = 0; i < kSlotCount; ++i)
    if (m_slots[i].HasSoldiers()) RaiseSlotMorale(i, n);
}

// ---- slot order ----

void CArmyUnit::CompactSlots() {
  // Filled slots move forward in their old order: troops in slots 0, 2 and 4 end up in 0, 1 and 2.
  // The write index never runs ahead of the read index, so no slot is overwritten before it has
  // been read.
  u32 to = 0;
  for (u32 from = 0; from < kSlotCount; ++from) {
    if (!m_slots[from].HasSoldiers()) continue;
    if (to != from) m_slots[to].CopyFrom(m_slots[from]);
    ++to;
  }
  // Clears what the moves left behind; otherwise the moved troops would be counted twice.
  for (; to < kSlotCount; ++to) m_slots[to].Clear();
}

void CArmyUnit::SortSlotsBySoldiers() {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (u32 i = 1; i < kSlotCount; ++i) {
      // Equal neighbours stay put. Swapping them too would set the flag on every pass and the loop
      // would never end. Empty slots sink to the back, and the largest slot comes to slot 0, which
      // FormationName goes by.
      if (m_slots[i - 1].Soldiers() >= m_slots[i].Soldiers()) continue;
      const CTroopSlot earlier = m_slots[i - 1];
      m_slots[i - 1].CopyFrom(m_slots[i]);
      m_slots[i].CopyFrom(earlier);
      swapped = true;
    }
  }
}

// ---- branch and kind queries ----

bool CArmyUnit::IsAllOfBranch(u8 branch) const {
  // Empty slots are passed over, so an army without soldiers counts as being all of any branch.
  for (const CTroopSlot& slot : m_slots)
    if (slot.HasSoldiers() && slot.BranchIndex() != branch) return false;
  return true;
}

u32 CArmyUnit::CountSlotsOfBranch(u8 branch) const {
  u32 n = 0;
  for (const CTroopSlot& slot : m_slots) n += slot.HasSoldiers() && slot.BranchIndex() == branch;
  return n;
}

bool CArmyUnit::FirstSlotIsBranch(u8 branch) const {
  return m_slots[0].HasSoldiers() && m_slots[0].BranchIndex() == branch;
}

bool CArmyUnit::RestAreOfBranch(u8 branch) const {
  // Needs a second filled slot, so that a lone slot 0 does not count. The branch of slot 0 itself
  // is not tested; callers ask FirstSlotIsBranch for that.
  if (FilledSlotCount() < 2) return false;
  for (u32 i = 1; i < kSlotCount; ++i)
    if (m_slots[i].HasSoldiers() && m_slots[i].BranchIndex() != branch) return false;
  return true;
}

bool CArmyUnit::IsAllOfKind(u8 kind) const {
  for (const CTroopSlot& slot : m_slots) {
    u8 k = 0;
    if (slot.HasSoldiers() && slot.BranchKind(k) != kind) return false;
  }
  return true;
}

u32 CArmyUnit::CountSlotsOfKind(u8 kind) const {
  u32 n = 0;
  for (const CTroopSlot& slot : m_slots) {
    u8 k = 0;
    n += slot.HasSoldiers() && slot.BranchKind(k) == kind;
  }
  return n;
}

bool CArmyUnit::FirstSlotIsKind(u8 kind) const {
  u8 k = 0;
  return m_slots[0].HasSoldiers() && m_slots[0].BranchKind(k) == kind;
}

bool CArmyUnit::HasDisruptedTroops() const {
  // A unit not in use never counts as disrupted; IsReadyToAttack makes no such check.
  if (!IsUsed()) return false;
  for (const CTroopSlot& slot : m_slots)
    if (slot.HasSoldiers() && slot.IsDisrupted()) return true;
  return false;
}

// ---- movement ----

u32 CArmyUnit::MovePoints() const {
  u32 points = kNoMovePoints;
  for (const CTroopSlot& slot : m_slots) {
    if (!slot.HasSoldiers()) continue;
    const u32 p = slot.MovePoints();
    // The slowest slot sets the pace, and one that reports 0 is ignored: 20, 12 and 0 give 12.
    // Without any usable slot the result is kNoMovePoints.
    if (p != 0 && p < points) points = p;
  }
  return points;
}

// ---- forming and disbanding ----

void CArmyUnit::Launch(const CMapPoint& position, CGeneral* general, u32 food, const CTroopSlot (&slots)[kSlotCount],
                       bool surcharge) {
  // Works for a new army and for one that already holds food and troops: the city pays or gets
  // back the difference between what the army has and what it is to have. Without a general in a
  // city nothing happens at all.
  CCity* city = general ? general->City() : nullptr;
  if (!city) return;

  // The city settles only what the army can carry.
  const u16 carried = static_cast<u16>(food < kMaxFood ? food : kMaxFood);
  // An army with 200 food that is to carry 500 takes 300 from the city; the other way round the
  // city gets 300 back.
  if (carried > m_food)
    city->FoodRef() = SubSatU16(city->Food(), static_cast<u16>(carried - m_food));
  else
    CWordMax50000(city->FoodRef()).Add(m_food - carried);
  m_food = carried;

  const u16 oldSoldiers = SoldierCount();
  u32 add = 0;
  u32 refund = 0;
  for (u32 i = 0; i < kSlotCount; ++i) {
    CTroopSlot& slot = m_slots[i];
    const CTroopSlot& wanted = slots[i];
    // Compared before the slot is changed. A change of branch refunds the whole old slot and
    // charges the whole new one, while the same branch settles just the difference: 800 cut to 500
    // refunds the price of 300.
    const bool sameBranch = wanted.BranchIndex() == slot.BranchIndex();
    if (!sameBranch) {
      if (slot.HasSoldiers()) refund += slot.Cost(city, surcharge);
    } else if (slot.Soldiers() > wanted.Soldiers()) {
      refund += PartCost(slot.BranchIndex(), slot.Soldiers() - wanted.Soldiers(), city, surcharge);
    }
    if (!wanted.HasSoldiers()) {
      slot.Clear();
      continue;
    }
    // The old number must be read here, before the next lines overwrite it.
    const u16 had = slot.Soldiers();
    slot.BranchField().Assign(wanted.BranchIndex());
    slot.SoldiersField().Assign(wanted.Soldiers());
    if (!sameBranch)
      add += slot.Cost(city, surcharge);
    else if (slot.Soldiers() > had)
      add += PartCost(slot.BranchIndex(), slot.Soldiers() - had, city, surcharge);
    // Every slot that is kept starts fresh, with its flag cleared and strength and morale set
    // anew, even when its troops did not change. The strength comes after the branch, as it is
    // asked of the slot itself.
    slot.FlagRef().Set(0);
    slot.StrengthField().Assign(slot.StrengthFor(general, city));
    slot.MoraleField().Assign(CTroopSlot::MoraleFor(general, city));
  }

  // Price and refund are set against each other first, so troops given up help pay for new ones:
  // 900 against 400 costs the city 500. Its gold stops at 0 if it holds less.
  if (add > refund)
    city->GoldField() = static_cast<u16>(SubSatU32(city->Gold(), add - refund));
  else
    CWordMax50000(city->GoldField()).Add(refund - add);

  const u16 newSoldiers = SoldierCount();
  if (newSoldiers > oldSoldiers)
    city->SoldiersField() = SubSatU16(city->Soldiers(), static_cast<u16>(newSoldiers - oldSoldiers));
  else
    city->AddSoldiers(oldSoldiers - newSoldiers);

  CUnit::Launch(position, general);
}

void CArmyUnit::Disband(bool returnTroops, bool leaveList) {
  // The home city has to be looked up, and everything owed to it counted, before the slots are
  // cleared and the base class disbands the unit. Without returnTroops, or without a home,
  // soldiers and food are lost.
  CCity* home = HomeCity();
  if (home && returnTroops) {
    home->AddSoldiers(SoldierCount());
    CWordMax50000(home->FoodRef()).Add(m_food);
    // The troops' gold comes back only for an army disbanded inside its city.
    if (IsInHomeCity()) {
      u32 gold = 0;
      for (const CTroopSlot& slot : m_slots)
        if (slot.HasSoldiers()) gold += slot.Cost(home, false);
      CWordMax50000(home->GoldField()).Add(gold);
    }
  }
  m_food = 0;
  for (CTroopSlot& slot : m_slots) slot.Clear();
  CUnit::Disband(returnTroops, leaveList);
}

void CArmyUnit::OnNationChanged() {
  CutToCommandLimit();
  CUnit::OnNationChanged();
}

void CArmyUnit::CutToCommandLimit() {
  const CGeneral* leader = Leader();
  if (!leader) return;
  const u16 limit = leader->MaxSoldiers();
  CCity* home = HomeCity();
  for (CTroopSlot& slot : m_slots) {
    // The limit holds for each slot, not for the army as a whole: with a limit of 800, a slot of
    // 1000 sends 200 home. Without a home city the excess is lost.
    if (slot.Soldiers() <= limit) continue;
    const u32 excess = slot.Soldiers() - limit;
    slot.SoldiersField().Assign(limit);
    if (home) home->AddSoldiers(excess);
  }
}

// ---- supplies ----

void CArmyUnit::ConsumeSupplies() {
  CGeneral* leader = Leader();
  // An army whose leader is among his city's generals eats nothing from its own stores.
  if (!leader || leader->IsInCityGenerals() || SoldierCount() == 0) return;

  const u32 need = FoodNeed();
  const u16 before = m_food;
  m_food = static_cast<u16>(before > need ? before - need : 0);

  if (before < need) {
    const u16 soldiers = SoldierCount();
    // With a need of 100 and 40 in store, 60 are missing and 300 soldiers are lost, though never
    // more than there are.
    u32 loss = kStarvationFactor * (need - before);
    if (loss > soldiers) loss = soldiers;
    if (IsPlayerUnit()) {
      leader->NotifyMapView(true);
      leader->AnnounceWithEffect1(MessageTextP(2076, leader), true);
    }
    // The loss is shared evenly; a slot smaller than its share gives what it has and the rest
    // is shared again among the others.
    while (loss > 0) {
      const u32 filled = FilledSlotCount();
      if (filled == 0) break;
      const u32 smallest = SmallestSlot();
      const u32 share = loss / filled;
      const u32 each = smallest >= share ? share : smallest;
      for (u32 i = 0; i < kSlotCount; ++i)
        if (m_slots[i].HasSoldiers()) LoseSlotSoldiers(i, each);
      loss = smallest >= share ? 0 : loss - smallest * filled;
    }
    // Once the army has been dissolved its slots and leader must not be touched again, hence the
    // return.
    if (SoldierCount() == 0) {
      DissolveStarved(soldiers);
      return;
    }
    // Closes the gaps left by emptied slots, so that slot 0 is filled again for the recovery
    // below.
    CompactSlots();
  }

  if (!HasDisruptedTroops()) return;
  const u32 wits = leader->Wits();
  for (u32 i = 0; i < kSlotCount; ++i) {
    CTroopSlot& slot = m_slots[i];
    if (!slot.HasSoldiers() || !slot.IsDisrupted()) continue;
    const u32 aptitude = SlotAptitude(i);
    // An aptitude of 6 or more divides by 1, which keeps the divisor from reaching 0 at 7.
    const u32 divisor = aptitude < 6 ? 7 - aptitude : 1;
    // With wits 80, aptitude 4 and morale 50 the divisor is 3 and the base 60 + 52 + 10 = 122.
    // Slot 0 then recovers with a chance of 85, the others with 61.
    const u32 base = 60 + 2 * (wits / divisor) + slot.Morale() / 5u;
    u16 chance = static_cast<u16>(i == 0 ? base * 7 / 10 : base * 5 / 10);
    if (chance < 30) chance = 30;
    if (Chance(chance)) slot.FlagRef().Set(0);
  }
  // The leader reports only once no slot is disrupted any more, not for each recovery.
  if (!HasDisruptedTroops() && IsPlayerUnit()) {
    CTarvas3App::UpdatePanes(kHintUpdate, kUnitKindArmy, this, 0);
    leader->AnnounceWithEffect0(MessageTextP(2079, leader), true);
  }
}

void CArmyUnit::DissolveStarved(u32 lost) {
  CGeneral* leader = Leader();
  // Read before the army is disbanded and the leader sets out, while his city is still the one he
  // served in. The caller has already made sure that there is a leader.
  CCity* home = leader->City();
  if (IsPlayerUnit()) leader->AnnounceWithEffect1(MessageTextP(2077, leader), true);
  Disband(false, true);
  // Without a free move-unit record he stands in his city at once.
  leader->TravelInMoveUnit(true);
  // The count passed in is the army's strength before the starvation: of 1000 soldiers, 700 find
  // their way home.
  if (home) home->AddSoldiers(lost * 7 / 10);
}

// ---- the formation's name ----

const char* CArmyUnit::FormationName(const CMapPoint& point) const {
  // The point (-1, -1) stands for the army's own position; callers pass another cell to get the
  // name the army would have there.
  const CMapPoint at = point == CMapPoint(-1, -1) ? Position() : point;
  const CGeneral* leader = Leader();
  const u8 culture = leader ? leader->OriginCulture() : u8(kUnitCultureFree);
  const bool royal = leader && (leader->IsKing() || leader->IsRelative(leader->King()));
  const bool sea = IsMapPointInMap(at) && IsSeaAt(at);
  const u32 mounted = CountSlotsOfKind(2) + CountSlotsOfKind(3);
  const bool firstMounted = FirstSlotIsKind(2) || FirstSlotIsKind(3);
  const u32 filled = FilledSlotCount();
  // Heavy cavalry: slot 0 of branch 11, every slot of kind 2 and more than one slot.
  const bool heavyCavalry = FirstSlotIsBranch(11) && IsAllOfKind(2) && filled > 1;
  // Heavy troops, as the rule stands: slot 0 of branch 1 and either the rest of branch 1 or
  // every slot of branch 11 (which slot 0 of branch 1 never is).
  const bool heavyTroops = FirstSlotIsBranch(1) && (RestAreOfBranch(1) || IsAllOfBranch(11));

  // The first rule that matches gives the name, so the order below matters. The sea comes first: a
  // fleet gets one of two names whatever its other troops are.
  if (sea && leader && leader->OriginAreaIndex() == 36 && FirstSlotIsBranch(4)) return "바이킹";
  if (sea) return "해군";
  // More than 2 means at least three slots of the branch, slot 0 among them.
  if (culture == 2 && FirstSlotIsBranch(17) && CountSlotsOfBranch(17) > 2) return "기마군단";
  if (culture == 0 && FirstSlotIsBranch(16) && CountSlotsOfBranch(16) > 2) return "무사단";
  if (culture == 0 && FirstSlotIsBranch(3) && CountSlotsOfBranch(3) > 2) return "승병단";
  if (FirstSlotIsBranch(5) && CountSlotsOfBranch(5) > 2) return "암살병단";
  // A king or his relative who fits none of these falls through to the ordinary names below.
  if (royal) {
    if (FirstSlotIsBranch(12) && mounted > 2) return "근위기사단";
    if (heavyCavalry) return "근위중장기병단";
    if (FirstSlotIsBranch(19) && CountSlotsOfBranch(19) > 2) return "근위상병단";
    if (heavyTroops) return "근위중장병단";
    if (firstMounted && mounted > 2) return "근위기병단";
    if (FirstSlotIsKind(1) && CountSlotsOfKind(1) > 2) return "근위궁병단";
    if ((FirstSlotIsKind(0) || FirstSlotIsKind(1)) && filled > 2) return "근위병단";
  }
  if (FirstSlotIsBranch(19) && CountSlotsOfBranch(19) > 2) return "상병단";
  // Must come before the next rule, which also starts from branch 12 and would otherwise take
  // armies with three or more mounted slots.
  if (FirstSlotIsBranch(12) && culture == 6 && CountSlotsOfBranch(6) > 0) return "십자기사단";
  if (FirstSlotIsBranch(12) && mounted > 2) return "기사단";
  if (FirstSlotIsBranch(13) && mounted > 2) return "가터기사단";
  if (heavyCavalry) return "중장기병단";
  if (heavyTroops) return "중장병단";
  if (culture == 6 && FirstSlotIsBranch(6)) return "십자군";
  if (firstMounted && mounted > 2) return "기병단";
  if (FirstSlotIsKind(1) && CountSlotsOfKind(1) > 2) return "궁병단";
  // Whatever fits no rule ends here, including an army on land without soldiers.
  return "군";
}
