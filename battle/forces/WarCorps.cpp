/*
 * Carries one corps through a battle: its place in an army, the day's movement, attacks and acting
 * order, its confusion, fire and losses, and the tests that say which commands it may take.
 * Soldiers, morale and the confusion flag are reached through the army in its unit's troop slot,
 * while the other values sit in bit fields of the corps. AttachToArmy comes first, since without
 * an army the slot readings are those of an empty slot. Damage runs from TakeLosses through
 * LoseMorale and LoseSoldiers to Fall, which marks the corps as leaving; LeaveField then takes it
 * off its cell and out of the day order.
 */
#include "battle/forces/WarCorps.h"

#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "turn/PlayerSlot.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/TroopBranch.h"
#include "world/person/General.h"

namespace {

// The update hint of a corps whose picture changed.
constexpr u32 kHintWarCorps = 21;
constexpr u32 kHintCorpsState = 2;
constexpr u32 kHintCorpsStateFlags = 32;

// The messages of a corps.
constexpr u32 kMessageRouted = 3155;
constexpr u32 kMessageCommanderFell = 3153;
constexpr u32 kMessageCommanderRouted = 3154;

constexpr u8 kBranchRaiders = 23;  // fights as branch 7 outside a siege
constexpr u8 kBranchRaidersInField = 7;
constexpr u8 kAmbushBranch = 5;
constexpr u8 kCultureOfKind4 = 3;
constexpr u8 kCultureOfKind5 = 4;

// One shared slot serves every corps without a unit, so TroopSlot can return a reference in all
// cases. It is const; the writers in this class go through ArmyUnit and test it for null.
const CTroopSlot& EmptySlot() {
  static const CTroopSlot empty;
  return empty;
}

}  // namespace

CWarField& WarFieldOfBattle() {
  if (CWarField* field = g_World.Battle().FieldField()) return *field;
  // Shared by all callers and writable, so a change made to one of its cells would still be there
  // at the next call.
  static CWarField empty;
  return empty;
}

CWarCorps::CWarCorps() {
  SetBranchIndex(kNoBranch);
  // The flag word starts at 0, so a new corps has number 0 and IsCommander answers true until
  // AttachToArmy gives it its number.
  SetFieldU16(m_word, kInitiativeMask, kInitialInitiative);
}

void CWarCorps::ResetMarks() {
  m_flags &= ~(kLeavingMask | kPendingMask);
  CWarFieldObject::ResetMarks();
}

void CWarCorps::SetPicture(u32 direction) {
  const u32 d = direction < 3 ? direction : 3;
  SetFlag(kPictureDirectionMask, d);
  // Graphic 24 with direction 2 gives 24 * 4 + 2 = 98. The aboard flag is read at this moment, so
  // a corps that boards or lands needs a new call to show it.
  VariantField() = static_cast<u8>(Graphic(0) * 4 + d);
}

// ---- the army, its general, the troop slot ----

void CWarCorps::AttachToArmy(CWarArmy* army, u32 number) {
  // Army and number must be set before TroopSlot is read, because the slot is looked up by number
  // in the army's unit. The field branch goes into the corps word alone and leaves the slot's own
  // branch as it was.
  m_army = army;
  SetFlag(kNumberMask, number < kMaxNumber ? number : kMaxNumber);
  u32 branch = TroopSlot().BranchIndex();
  if (branch == kBranchRaiders && !g_World.Battle().IsSiege()) branch = kBranchRaidersInField;
  SetBranchIndex(branch);
}

CGeneral* CWarCorps::General() const { return m_army ? m_army->General() : nullptr; }

CArmyUnit* CWarCorps::ArmyUnit() const { return m_army ? m_army->ArmyUnit() : nullptr; }

const CTroopSlot& CWarCorps::TroopSlot() const {
  const CArmyUnit* unit = ArmyUnit();
  return unit ? unit->TroopSlot(Number()) : EmptySlot();
}

u16 CWarCorps::Soldiers() const { return TroopSlot().Soldiers(); }
u8 CWarCorps::Morale() const { return TroopSlot().Morale(); }
u8 CWarCorps::Strength() const { return TroopSlot().Strength(); }
bool CWarCorps::IsDisrupted() const { return TroopSlot().IsDisrupted(); }

CTroopBranch* CWarCorps::Branch() const { return g_World.TroopBranch(BranchIndex()); }

u8 CWarCorps::BranchKind() const {
  const u8 kind = Branch()->Kind();
  return kind < CTroopSlot::kNoKind ? kind : CTroopSlot::kNoKind;
}

// False without an army, so IsSameSide groups such a corps with the defenders.
bool CWarCorps::IsAttackerSide() const { return m_army && m_army->IsAttackerSide(); }
bool CWarCorps::IsSupport() const { return m_army && m_army->IsSupport(); }

bool CWarCorps::IsSameSide(const CWarCorps* other) const {
  return other != nullptr && IsAttackerSide() == other->IsAttackerSide();
}

bool CWarCorps::IsPlayerCorps() const {
  const CArmyUnit* unit = ArmyUnit();
  return unit && unit->IsPlayerUnit();
}

bool CWarCorps::IsStanding() const { return IsOnField() && Morale() > 0 && Soldiers() > 0; }

CWarCell& CWarCorps::Cell() const { return WarFieldOfBattle().Cell(Position()); }

// ---- the day ----

void CWarCorps::StartDay() {
  ResetMarks();
  const CTroopBranch* branch = Branch();
  SetFlag(kAttacksLeftMask, branch->Attacks() < 2 ? branch->Attacks() : 2u);
  u32 movement = kShipMovement;
  if (!IsAboard()) {
    movement = branch->Movement() < kMaxMovement ? branch->Movement() : kMaxMovement;
    const CGeneral* general = General();
    if (general && general->HasMobilitySpecialty()) movement += 3;
    if (movement > kMaxMovement) movement = kMaxMovement;
  }
  SetFlag(kMovementLeftMask, movement);
  SetFlag(kDayMovementMask, movement);
}

u16 CWarCorps::ComputeInitiative() {
  const CGeneral* general = General();
  const s32 battle = general ? general->Battle() : 0;
  const s32 soldiers = Soldiers();
  // Smaller corps act earlier. With battle 80, 500 soldiers and aptitude 3 this is 80 + 55 + 10 +
  // 60 = 205; a main attacker doubles it to 410, and its commander's corps drops to 390. The
  // limits 11 and 640 hold after each step, so the value fits the ten bits.
  s32 v = static_cast<s16>(battle + (1001 - soldiers) * 11 / 100 + 10 + 20 * Aptitude(4));
  if (v < 11) v = 11;
  if (v > 640) v = 640;
  if (IsAttackerSide() && !IsSupport()) v = 2 * v < 640 ? 2 * v : 640;
  if (IsCommander()) v = v > 31 ? v - 20 : 11;
  SetFieldU16(m_word, kInitiativeMask, static_cast<u32>(v));
  return static_cast<u16>(v);
}

u8 CWarCorps::Aptitude(u32 type) const {
  const CGeneral* general = General();
  if (general == nullptr) return 0;
  if (IsAboard()) return general->TroopAptitude(type == 4 ? 3 : type);
  const u8 kind = BranchKind();
  if (type >= 4) type = CTroopBranch::KindClass(kind);
  // The halving follows the branch kind whichever type was asked for, and drops the remainder: 5
  // becomes 2. Aboard ships the return above skips it.
  bool halved = false;
  if (kind == 4) halved = general->OriginCulture() != kCultureOfKind4;
  if (kind == 5) halved = general->OriginCulture() != kCultureOfKind5;
  const u8 aptitude = general->TroopAptitude(type);
  return halved ? static_cast<u8>(aptitude >> 1) : aptitude;
}

bool CWarCorps::CanAct(u32 mask) const {
  if ((mask & kActNotBurning) && IsBurning()) return false;
  // The mask bit merely selects the test. State is asked rather than the rampage flag, so a
  // confused corps fails here too.
  if ((mask & kActNormal) && State() != kNormal) return false;
  if ((mask & kActNotHidden) && IsHidden()) return false;
  return true;
}

bool CWarCorps::SpendMovePoints(s8 cost) {
  const s32 left = MovementLeft();
  if (left < cost) return false;
  s32 after = left - cost;
  if (after < 0) after = 0;
  // Matters for a negative cost, which passes the test above and adds points: 18 left with a cost
  // of -3 would give 21 and is held at 19.
  if (after > static_cast<s32>(kMaxMovement)) after = kMaxMovement;
  SetFlag(kMovementLeftMask, static_cast<u32>(after));
  return true;
}

u8 CWarCorps::UseAttack(u32) {
  const u8 left = AttacksLeft();
  SetFlag(kAttacksLeftMask, left > 0 ? left - 1u : 0u);
  return AttacksLeft();
}

// ---- states ----

CWarCorps::CorpsState CWarCorps::State() const {
  // The slot's flag decides first and the rampage bit only tells the two disorders apart, so
  // clearing the slot's flag alone is enough to make the corps normal.
  if (!IsDisrupted()) return kNormal;
  return Has(kRampageMask) ? kRampaging : kConfused;
}

void CWarCorps::SetState(u32 state) {
  if (state > kRampaging) return;
  CArmyUnit* unit = ArmyUnit();
  if (unit) unit->TroopSlot(Number()).FlagRef().Set(state == kNormal ? 0 : 1);
  SetFlag(kRampageMask, state == kRampaging ? 1 : 0);
  // Going back to normal leaves the done mark alone; RecoverRoll clears it itself.
  if (state != kNormal) SetFlag(kDoneMask, 1);
  if (g_World.Battle().IsShown()) CTarvas3App::UpdatePanes(kHintWarCorps, kHintCorpsState, this, kHintCorpsStateFlags);
}

void CWarCorps::Confuse() {
  SetState(kConfused);
  TakeLosses(static_cast<s16>(3 + Random(3)), 0);
}

void CWarCorps::Rampage() {
  SetState(kRampaging);
  TakeLosses(static_cast<s16>(3 + Random(3)), 0);
}

// ---- losses ----

int CWarCorps::TakeLosses(s16 m, u16 s) {
  // Read before any loss, since the wounded may not exceed the soldiers the corps had: a hit of
  // 300 on 200 soldiers counts 200.
  const u16 before = Soldiers();
  u32 morale = 0;
  if (m > 0) {
    // Morale goes before soldiers. A corps that loses both in one hit is already leaving when
    // LoseSoldiers runs, so it counts as routed and is scored once.
    morale = Morale() > m ? Morale() - static_cast<u32>(m) : 0u;
    LoseMorale(static_cast<u32>(m));
  } else if (CArmyUnit* unit = ArmyUnit()) {
    morale = unit->RaiseSlotMorale(Number(), static_cast<u32>(-static_cast<s32>(m)));
  }
  LoseSoldiers(s);
  // The wounded come from the soldiers the slot really lost.
  if (s != 0) AddBattleWounded(s < before ? s : before, morale);
  // Leaves word for LeaveField, which announces a commander's end only when the army carries this
  // mark.
  if (IsCommander() && !IsStanding() && m_army) m_army->SetMessageMark(true);
  if (IsRouted()) {
    char number[16];
    ShowBattleNoticeSound(kMessageRouted, General(), FormatCorpsNumber(number, sizeof number, *this), -1);
  }
  return 0;
}

u16 CWarCorps::LoseSoldiers(u32 n) {
  CArmyUnit* unit = ArmyUnit();
  const u16 left = unit ? unit->LoseSlotSoldiers(Number(), n) : 0;
  RefreshSituation();
  if (left == 0 && !IsLeaving()) Fall(false);
  return left;
}

u8 CWarCorps::LoseMorale(u32 n) {
  CArmyUnit* unit = ArmyUnit();
  const u8 left = unit ? unit->LowerSlotMorale(Number(), n) : 0;
  RefreshSituation();
  if (left == 0 && !IsLeaving()) Fall(true);
  return left;
}

void CWarCorps::Fall(bool routed) {
  SetFlag(kLeavingMask, 1);
  // The qualified call sets the field object's state. Plain SetState would reach the corps
  // function, which sets confusion.
  CWarFieldObject::SetState(routed ? 0 : kStateAnnihilated);
  SetFlag(kRoutedMask, routed ? 1 : 0);
  if (IsAttackerSide())
    g_BattleScore.AddFirst(1);
  else
    g_BattleScore.AddSecond(1);
}

void CWarCorps::RefreshSituation() const {
  CWarInfoDlg* dlg = g_World.Battle().InfoDlg();
  if (dlg && dlg->IsSituationVisible()) dlg->SituationDlg().Refresh();
}

void CWarCorps::WoundedCity(u32 n) {
  const CGeneral* general = General();
  if (CCity* city = general ? general->City() : nullptr) city->AddWounded(n);
}

void CWarCorps::AddBattleWounded(u32 lost, u32 morale) {
  // Higher morale saves more of the lost: with morale 45, 200 lost soldiers give 95 * 200 / 190 =
  // 100 wounded.
  if (lost != 0) WoundedCity((morale + 50) * lost / 190);
}

void CWarCorps::FireDayCheck(bool wet) {
  if (wet || Chance(ExtinguishChance())) {
    SetMark(kMarkBurning, false);
    return;
  }
  // With morale 70 and 400 soldiers n is 50 * 400 / 400 = 50, so the loss is 51 plus a random
  // part. The added 1 makes a tiny corps lose someone even when n is 0.
  const u32 n = (120u - Morale()) * Soldiers() / 400u;
  const u32 lost = n + Random(static_cast<u16>(n)) + 1;
  TakeLosses(static_cast<s16>(5 + Random(6)), static_cast<u16>(lost));
  WoundedCity(lost);
}

u16 CWarCorps::ExtinguishChance() const {
  const CGeneral* general = General();
  const u32 wits = general ? general->Wits() : 0;
  // With aptitude 2, wits 60 and morale 80 the inner sum is 30 + 20 = 50, which gives a
  // commander's corps 35 and another 25.
  return static_cast<u16>((IsCommander() ? 7u : 5u) * ((Aptitude(4) + 1u) * wits / 6u + Morale() / 4u) / 10u);
}

void CWarCorps::RecoverRoll() {
  // A burning corps gets no roll, and its done mark stays as it was.
  if (IsBurning()) return;
  if (State() != kNormal) {
    const CGeneral* general = General();
    const u32 wits = general ? general->Wits() : 0;
    // Aptitudes from files may pass 6: the divisor is at least 1.
    const s32 divisor = 7 - static_cast<s32>(Aptitude(4));
    // Wits 60, aptitude 4 and morale 80 give 2 * (60 / 3) + 16 = 56, so a commander's corps rolls
    // against 39 and another against 16.
    const u16 base = static_cast<u16>(2 * (wits / static_cast<u32>(divisor > 1 ? divisor : 1)) + Morale() / 5u);
    const u16 p = static_cast<u16>((IsCommander() ? 7u : 3u) * base / 10u);
    if (Chance(p)) {
      SetState(kNormal);
    } else {
      TakeLosses(static_cast<s16>(2 + Random(4)), 0);
      // A corps still rampaging goes on to have its done mark cleared, so it can act this day; a
      // confused one stays done.
      if (State() == kConfused) return;
    }
  }
  SetFlag(kDoneMask, 0);
}

void CWarCorps::LeaveField() {
  if (!IsOnField()) return;
  CBattle& battle = g_World.Battle();
  SetFlag(kDoneMask, 1);
  CWarCell& cell = Cell();
  // The cell is emptied only if it still holds this corps, so another one standing there is not
  // wiped out.
  if (cell.Occupant() == this) cell.OccupantField() = nullptr;
  SetFlag(kOnFieldMask, 0);
  SetFlag(kLeavingMask, 0);
  battle.RemoveFromDayOrder(this);
  if (!IsCommander() || m_army == nullptr) return;
  CGeneral* general = General();
  // Only a main army's commander is announced. IsRouted can still choose the message because the
  // routed bit was not cleared with the leaving bit.
  if (!m_army->IsSupport() && general && !general->HasBattleMark() && m_army->HasMessageMark()) {
    const CUnit* opposing = IsAttackerSide() ? battle.DefendingUnit() : battle.AttackingUnit();
    ShowBattleTalkSound(general, IsRouted() ? kMessageCommanderRouted : kMessageCommanderFell, general,
                        opposing ? opposing->Leader() : nullptr, -1);
  }
  // Reached for support armies as well; the conditions above govern the message alone.
  m_army->Withdraw();
}

// ---- small tests ----

bool CWarCorps::CanBreachWall() const {
  const CGeneral* general = General();
  const u8 kind = BranchKind();
  return !IsAboard() && kind <= 1 && general && general->HasSiegeSpecialty();
}

u8 CWarCorps::WaterStepCost() const {
  // Aptitude 4 gives 6 / 2 = 3. From aptitude 9 upward the step is free.
  const s32 cost = (10 - static_cast<s32>(Aptitude(3))) / 2;
  return static_cast<u8>(cost > 0 ? cost : 0);
}

bool CWarCorps::CanCharge() const {
  if (IsAboard()) return false;
  const u8 kind = BranchKind();
  if (kind >= 2 && kind <= 5) return true;
  const CGeneral* general = General();
  return kind == 0 && general && general->HasChargeSpecialty();
}

bool CWarCorps::CanAllOutAttack() const {
  const u8 kind = BranchKind();
  if (kind == 1 || kind == 6 || kind == 7) return false;
  return CanAct(kActNotBurning | kActNormal);
}

bool CWarCorps::CanAmbush() const {
  if (IsHidden() || IsAboard() || IsCommander()) return false;
  const u8 kind = BranchKind();
  // Branch 5 replaces the general's specialty below, but not this test of the kind.
  if (!(kind <= 1 || (kind == 7 && !g_World.Battle().IsSiege()))) return false;
  const CGeneral* general = General();
  return (general && general->HasAmbushSpecialty()) || BranchIndex() == kAmbushBranch;
}

bool CWarCorps::IsVisibleEnemy(const CWarCorps* other) const {
  // The other corps is the observer and this one is looked at, so it is this corps's own ambush
  // that hides it.
  if (IsSameSide(other)) return false;
  return !IsHidden();
}

bool CWarCorps::IsActiveEnemy(const CWarCorps* other) const {
  if (IsSameSide(other)) return false;
  return CanAct(kActNotBurning | kActNormal | kActNotHidden);
}

bool CWarCorps::IsBetrayalTarget(const CWarCorps* inducer) const {
  if (!IsSupport()) return false;
  // Without an inducer the side tests are skipped and the remaining conditions decide alone.
  if (inducer && (inducer->IsSupport() || IsSameSide(inducer))) return false;
  if (IsCommander() || !CanAct(kActNotBurning | kActNormal | kActNotHidden)) return false;
  const CGeneral* general = General();
  return general && general->StatusClass() >= 2;
}

bool CWarCorps::NeedsEncouragement(u32 threshold, bool excludeUncontrolled) const {
  if (!IsOnField()) return false;
  if (State() == kNormal) return !IsBurning() && Morale() <= threshold;
  // A confused or rampaging corps qualifies whatever its morale, even while burning, unless the
  // caller excludes it.
  return !excludeUncontrolled;
}

u8 CWarCorps::ActOrderClass() const {
  // A higher class acts earlier when initiatives are equal: kind 3 with 7 leads on land, kind 7
  // with 0 comes last, and ships with 8 precede them all.
  static constexpr u8 kByKind[8] = {2, 3, 6, 7, 4, 5, 1, 0};
  if (IsAboard()) return 8;
  const u8 kind = BranchKind();
  return kind < 8 ? kByKind[kind] : 0;
}

int CWarCorps::MoveSound() const {
  if (IsAboard()) return 26;
  switch (BranchKind()) {
    case 2:
    case 3:
    case 5: return 23;
    case 4: return 24;
    case 6:
    case 7: return 27;
    // Hiding is looked at only here, so a corps of kind 0 or 1 in ambush moves without a sound.
    default: return IsHidden() ? -1 : 48;
  }
}

u8 CWarCorps::Graphic(int mode) const {
  const bool ships = mode > 0 || (mode == 0 && IsAboard());
  if (ships) return BranchIndex() == 4 ? 25 : 24;
  return BranchIndex();
}

u8 CWarCorps::KindClass() const {
  const u8 kind = BranchKind();
  if (IsAboard()) {
    if (kind == 3) return 1;
    // Aboard, kind 6 becomes 0 and falls back to the normal attack. Branch 22 keeps 6, so
    // StandardAttackCommand passes it to SiegeEngineCommand, which gives the flame command.
    if (kind == 6 && BranchIndex() != 22) return 0;
  }
  return kind;
}

u8 CWarCorps::StandardAttackCommand() const {
  switch (KindClass()) {
    case 1:
    case 7: return kWarCommandArchery;
    case 6: return SiegeEngineCommand();
    default: return kWarCommandNormalAttack;
  }
}

u8 CWarCorps::SiegeEngineCommand() const {
  if (BranchIndex() == 20) return kWarCommandCatapult;
  if (BranchIndex() == 21) return kWarCommandCannon;
  return kWarCommandFlame;
}
