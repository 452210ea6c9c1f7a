/*
 * Carries one army through a battle: it builds the corps from the troop slots of a unit, tells
 * whether the army still fights, and takes it out again with its general's fate settled. The unit
 * is not stored but reached through the general on every call, so nearly everything here depends
 * on him. Side, support role and presence in battle are bits of one flags word. On leaving,
 * LeaveBattle clears the presence bit first and then either sends the general home or lets him
 * escape or fall to the victor through TakeCaptive.
 */
#include "battle/forces/WarArmy.h"

#include "app/boxes/GameMessages.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

constexpr int kBoxKind = 8;
constexpr int kSoundTaken = 22;
constexpr int kNoSound = -1;

// The departure of a main army.
constexpr u32 kMessagePalaceFallen = 3078;
constexpr u32 kMessageWithdrew = 3074;
constexpr u32 kMessagePlayerWiped = 3073;
constexpr u32 kMessageKingWiped = 3071;
constexpr u32 kMessageGeneralWiped = 3072;
constexpr u32 kMessagePlayerBeaten = 3077;
constexpr u32 kMessageBeaten = 3076;
// The general's fate.
constexpr u32 kMessagePlayerMarked = 3080;
constexpr u32 kMessageMarkedByEnemy = 3079;
constexpr u32 kMessageMarkedByOwnSide = 3081;
constexpr u32 kMessageAttackerEscapedSiege = 3064;
constexpr u32 kMessageDefenderEscapedSiege = 3067;
constexpr u32 kMessageAttackerTakenInSiege = 3065;
constexpr u32 kMessageDefenderTakenInSiege = 3068;
constexpr u32 kMessageEscaped = 3062;
constexpr u32 kMessageTaken = 3063;

CWarArmyList* Armies() { return g_World.Battle().ArmiesField(); }

CWarArmy* MainOfSide(u32 side) {
  CWarArmyList* armies = Armies();
  return armies ? armies->MainArmyOfSide(side) : nullptr;
}

bool Fighting(const CWarArmy* army) { return army && army->IsFighting(); }

// Nothing is told of other nations' battles when the player asked for brief information.
bool TellsNothing() {
  const CWarArmyList* armies = Armies();
  return g_World.Option(kOptionBriefInfo) != 0 && !(armies && armies->AnyPlayerArmy());
}

}  // namespace

CWarArmy::CWarArmy(CUnit* unit, u32 entry, bool attackerSide, bool support) {
  SetFieldU16(m_flags, kInBattleMask, 1);
  SetFieldU16(m_flags, kEntryMask, entry < kEntryOnBattleCell ? entry : kEntryOnBattleCell);
  SetFieldU16(m_flags, kSupportMask, support ? 1 : 0);
  SetFieldU16(m_flags, kSideMask, attackerSide ? 1 : 0);
  // The general must be set before CreateCorps, which finds the unit through him; without a leader
  // the army gets no corps.
  m_general = unit ? unit->Leader() : nullptr;
  CreateCorps();
}

CWarArmy::~CWarArmy() {
  DeleteCorps();
  m_captives.RemoveAll();
}

CArmyUnit* CWarArmy::ArmyUnit() const {
  CUnit* unit = m_general ? m_general->Unit() : nullptr;
  // The kind is tested first because the static cast itself checks nothing.
  return UnitKindOf(unit) == kUnitKindArmy ? static_cast<CArmyUnit*>(unit) : nullptr;
}

// ---- the corps ----

void CWarArmy::CreateCorps() {
  m_corps.DeleteAll();
  CArmyUnit* unit = ArmyUnit();
  if (unit == nullptr) return;
  // The corps take 0 to n - 1 as their slot numbers, so the filled slots have to lie in front
  // without gaps.
  unit->CompactSlots();
  const u32 n = unit->FilledSlotCount();
  for (u32 i = 0; i < n; ++i) {
    CWarCorps* corps = new CWarCorps;
    corps->SetFlag(CWarCorps::kOnFieldMask, 1);
    corps->AttachToArmy(this, i);
    m_corps.AddTail(corps);
  }
}

void CWarArmy::DeleteCorps() { m_corps.DeleteAll(); }

CWarCorps* CWarArmy::Corps(u32 number) const { return m_corps.FindByNumber(number); }

// Each reference is cleared only where it names this very corps; one that names another is left
// alone. Must run before the corps is deleted, or the references would point to freed memory.
void CWarArmy::TakeOutOfBattle(CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  if (battle.CorpsField() && battle.CorpsField()->Find(corps) >= 0) battle.RemoveFromDayOrder(corps);
  if (battle.CurrentCorps() == corps) battle.CurrentCorpsField() = nullptr;
  CWarCell& cell = corps->Cell();
  if (cell.Occupant() == corps) cell.OccupantField() = nullptr;
}

CWarCorps* CWarArmy::RaiseCorps(u32 n) {
  const u32 number = n < CWarCorps::kMaxNumber ? n : CWarCorps::kMaxNumber;
  const CWarCorps* commander = Corps(0);
  // Read before the old corps goes: with n 0 the commander's corps is the very one being replaced.
  const u32 commanderFlags = commander ? commander->Flags() : 0;
  if (CWarCorps* old = Corps(number)) {
    // The day order, the current corps and the cell may still name it.
    TakeOutOfBattle(old);
    m_corps.RemoveCorps(old, true);
  }
  CWarCorps* corps = new CWarCorps;
  corps->SetFlag(CWarCorps::kDoneMask, 1);
  corps->SetFlag(CWarCorps::kOnFieldMask, 1);
  corps->CopyDelegated(commanderFlags);
  corps->AttachToArmy(this, number);
  m_corps.AddTail(corps);
  return corps;
}

// ---- standing ----

bool CWarArmy::IsHostileTo(const CWarCorps* corps) const {
  return corps == nullptr || (corps->Army() && corps->Army()->IsAttackerSide() != IsAttackerSide());
}

// Corps 0 alone decides; other corps still on the field do not help. An army out of battle is not
// beaten either, which is why IsFighting tests both.
bool CWarArmy::IsBeaten() const {
  if (!IsInBattle()) return false;
  const CWarCorps* commander = Corps(0);
  return commander == nullptr || !commander->IsOnField() || commander->Morale() == 0 || commander->Soldiers() == 0;
}

// Only a support army qualifies, and only towards a corps of the other side's main army. Its
// general needs a status class of at least 2, and its commander's corps must be in a state to act.
bool CWarArmy::IsBetrayalCandidate(const CWarCorps* inducer) const {
  if (!IsSupport() || inducer == nullptr || inducer->Army() == nullptr) return false;
  const CWarArmy* other = inducer->Army();
  if (other->IsSupport() || other->IsAttackerSide() == IsAttackerSide()) return false;
  if (m_general == nullptr || m_general->StatusClass() < 2) return false;
  const CWarCorps* commander = Corps(0);
  return commander && commander->CanAct(CWarCorps::kActNotBurning | CWarCorps::kActNormal | CWarCorps::kActNotHidden);
}

// ---- leaving ----

void CWarArmy::Withdraw() {
  // Only the leaving mark is set; the corps are not removed here.
  for (CWarCorps* corps : m_corps)
    if (corps->IsOnField()) corps->SetFlag(CWarCorps::kLeavingMask, 1);
  // A second main army of one side (a damaged list) must not take the first along again.
  static bool s_takingSideAlong = false;
  if (IsSupport() || s_takingSideAlong) return;
  CWarArmyList* armies = Armies();
  if (armies && Fighting(armies->MainArmyOfSide(IsAttackerSide() ? 0 : 1))) {
    s_takingSideAlong = true;
    armies->WithdrawSide(*this);
    s_takingSideAlong = false;
  }
}

// Chooses the victor, announces the departure of a main army, decides between escape and capture,
// then tells the general's fate. Without a fighting opponent the announcements and the escape
// attempt are skipped and he is sent home.
bool CWarArmy::LeaveBattle(CWarArmy* victor, bool withdrawing) {
  if (!IsInBattle()) return false;
  CBattle& battle = g_World.Battle();
  const u32 otherSide = IsAttackerSide() ? 0 : 1;
  // A given victor who is on this army's own side or no longer fights is replaced by the other
  // side's main army.
  CWarArmy* v = victor && victor->IsAttackerSide() != IsAttackerSide() && victor->IsFighting()
                    ? victor
                    : MainOfSide(otherSide);
  // Cleared this early so that a second call returns at once and the tests for fighting main
  // armies below no longer count this one.
  SetFieldU16(m_flags, kInBattleMask, 0);

  if (!Fighting(v)) {
    SendGeneralHome();
    // Without a victor nobody takes him: he has gone home.
    if (v && m_general && m_general->HasBattleMark()) v->TakeCaptive(this);
    return false;
  }

  CGeneral* general = m_general;
  CGeneral* victorGeneral = v->General();
  CArmyUnit* unit = ArmyUnit();
  const bool playerUnit = unit && unit->IsPlayerUnit();
  const bool alone = IsSupport() && !withdrawing && !Fighting(MainOfSide(Side()));
  CCity* city = battle.IsSiege() ? g_World.Map().CitySiteAt(battle.Cell()) : nullptr;
  // The general of the main army defending a besieged city gets no escape attempt further down.
  const bool holder = city && IsMain() && !IsAttackerSide();
  const bool silent = TellsNothing();
  const bool marked = general && general->HasBattleMark();

  if (IsMain()) {
    if (!battle.IsShown()) g_World.MapEffect().Stop();
    if (!silent) {
      const bool anyMainFighting = Fighting(MainOfSide(0)) || Fighting(MainOfSide(1));
      const int sound = battle.IsShown() && anyMainFighting ? kSoundTaken : kNoSound;
      const CWarField* field = battle.FieldField();
      const CWarInstallation* palace = field ? field->Palace() : nullptr;
      const char* text = nullptr;
      // The first match wins: a fallen palace takes precedence over a withdrawal, and a withdrawal
      // over a defeat. A defeat is announced here only while the unit still has food.
      if (city && palace && palace->Defence() == 0) {
        text = MessageTextC(kMessagePalaceFallen, city);
      } else if (withdrawing) {
        text = MessageTextP(kMessageWithdrew, general);
      } else if (unit && unit->Food() > 0) {
        u32 id = 0;
        if (unit->SoldierCount() == 0)
          id = playerUnit ? kMessagePlayerWiped : general && general->IsKing() ? kMessageKingWiped : kMessageGeneralWiped;
        else
          id = playerUnit ? kMessagePlayerBeaten : kMessageBeaten;
        text = MessageTextP(id, general);
      }
      if (text) ShowGameMessage(text, kBoxKind, sound);
    }
  }

  // Capture is the default and TryEscape the one way out of it. The city's holder and a general
  // with the battle mark skip the attempt.
  bool taken = true;
  if (!holder && !marked && general) {
    const CUnit* enemyUnit = victorGeneral ? victorGeneral->Unit() : nullptr;
    taken = !general->TryEscape(enemyUnit, withdrawing, alone);
  }
  if (taken) v->TakeCaptive(this);

  if (!silent) {
    const int takenSound = battle.IsShown() ? kSoundTaken : kNoSound;
    if (marked) {
      const u32 id = playerUnit ? kMessagePlayerMarked
                     : v->IsAttackerSide() != IsAttackerSide() ? kMessageMarkedByEnemy
                                                               : kMessageMarkedByOwnSide;
      ShowGameMessage(MessageTextP(id, general), kBoxKind, takenSound);
    } else if (city) {
      if (taken) {
        const u32 id = IsAttackerSide() ? kMessageAttackerTakenInSiege : kMessageDefenderTakenInSiege;
        ShowGameMessage(MessageTextPPCC(id, general, victorGeneral, city, nullptr), kBoxKind, takenSound);
      } else {
        const u32 id = IsAttackerSide() ? kMessageAttackerEscapedSiege : kMessageDefenderEscapedSiege;
        ShowGameMessage(MessageTextPC(id, general, city), kBoxKind, kNoSound);
      }
    } else {
      ShowGameMessage(MessageTextPPSS(taken ? kMessageTaken : kMessageEscaped, general, victorGeneral, "", ""),
                      kBoxKind, taken ? takenSound : kNoSound);
    }
  }
  return taken;
}

// The unit is disbanded first, then the general is placed: the main defender of a besieged city
// goes straight back into his city, others travel.
void CWarArmy::SendGeneralHome() {
  if (CArmyUnit* unit = ArmyUnit()) unit->Disband(false, true);
  if (m_general == nullptr) return;
  CBattle& battle = g_World.Battle();
  CCity* city = m_general->City();
  if (battle.IsSiege() && IsMain() && !IsAttackerSide() && city) {
    // He may still be listed in the city, and adding him unchecked would list him twice.
    if (!city->HasGeneral(m_general)) city->AddGeneral(m_general, false);
    city->SortGenerals();
    m_general->PositionField() = city->Position();
    return;
  }
  // A move unit takes him home; without a free record he is in his city at once.
  m_general->TravelInMoveUnit(true);
}

void CWarArmy::TakeCaptive(CWarArmy* defeated) {
  if (defeated == nullptr || defeated->General() == nullptr) return;
  // Nothing here looks for duplicates; the presence bit cleared in LeaveBattle keeps one army from
  // being handed over twice.
  m_captives.AddTail(defeated->General());
  // A victor without a general still holds the captive; only the learning falls away.
  if (m_general == nullptr) return;
  m_general->GrowAptitudesAfterBattle(defeated->General(), true);
  m_general->LearnBattleSpecialties(defeated->General());
}
