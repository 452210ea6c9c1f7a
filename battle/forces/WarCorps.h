// A corps: one troop slot of a fighting army unit on the battle field. It keeps no soldiers,
// morale or confusion mark of its own; they live in the army unit's troop slot, so every loss
// in battle is at once a loss of the strategic army. The corps adds its cell, its flags for the
// day, its initiative and its branch as fought in battle.
#pragma once
#include <cstdint>

#include "battle/field/FieldObject.h"
#include "world/Values.h"

using s8 = std::int8_t;

class CArmyUnit;
class CGeneral;
class CTroopBranch;
class CTroopSlot;
class CWarArmy;
class CWarCell;
class CWarField;

// The battle's field; an empty field while the battle has none.
CWarField& WarFieldOfBattle();

// The war commands whose strength a corps is asked for.
enum WarCommand : u8 {
  kWarCommandMapCell = 0,  // the strength on a strategic map cell (the castle decision)
  kWarCommandNormalAttack = 2,
  kWarCommandAllOutAttack = 3,
  kWarCommandCharge = 4,
  kWarCommandFireAttack = 5,
  kWarCommandArchery = 6,
  kWarCommandFireArrows = 7,
  kWarCommandCatapult = 8,
  kWarCommandCannon = 9,
  kWarCommandFlame = 10,
  kWarCommandAssassination = 11,
  kWarCommandAmbushEngagement = 23,  // a hidden corps is run into
};

class CWarCorps : public CWarFieldObject {
 public:
  // ---- the flag word ----
  static constexpr u32 kDayMovementMask = BitsMask<u32>(0, 4);   // the day's allowance, 0..19
  static constexpr u32 kMovementLeftMask = BitsMask<u32>(5, 9);  // spent by moves
  static constexpr u32 kAttacksLeftMask = BitsMask<u32>(10, 11);
  static constexpr u32 kFacingMask = BitsMask<u32>(12, 13);      // a WarDirection
  static constexpr u32 kPictureDirectionMask = BitsMask<u32>(14, 15);
  static constexpr u32 kPoseMask = BitsMask<u32>(16, 18);        // the animation's pose 0..7
  static constexpr u32 kRoutedMask = BitsMask<u32>(19, 19);      // fell by morale, not by soldiers
  static constexpr u32 kNumberMask = BitsMask<u32>(20, 22);      // 0 the commander's corps
  static constexpr u32 kVolleyMask = BitsMask<u32>(23, 23);
  static constexpr u32 kDelegatedMask = BitsMask<u32>(24, 24);   // commanded by the computer
  static constexpr u32 kAboardMask = BitsMask<u32>(25, 25);      // aboard ships on a water cell
  static constexpr u32 kOnFieldMask = BitsMask<u32>(26, 26);
  static constexpr u32 kLeavingMask = BitsMask<u32>(27, 27);     // fallen or withdrawn
  static constexpr u32 kPendingMask = BitsMask<u32>(28, 28);     // a shock or a tripled strike
  static constexpr u32 kRampageMask = BitsMask<u32>(29, 29);
  static constexpr u32 kHiddenMask = BitsMask<u32>(30, 30);      // in ambush
  static constexpr u32 kDoneMask = BitsMask<u32>(31, 31);        // done for the day

  // ---- the corps word ----
  static constexpr u16 kInitiativeMask = BitsMask<u16>(0, 9);
  static constexpr u16 kBranchMask = BitsMask<u16>(11, 15);

  // ---- the object's marks as a corps uses them ----
  static constexpr u8 kMarkHoldsPose = 0x10;  // the animation holds the pose
  // The object state (marks bits 6-7): 1 annihilated, 0 otherwise.
  static constexpr u8 kStateAnnihilated = 1;

  // The tests of CanAct.
  static constexpr u32 kActNotBurning = 0x4;
  static constexpr u32 kActNormal = kRampageMask;
  static constexpr u32 kActNotHidden = kHiddenMask;

  static constexpr u32 kMaxNumber = 4;
  static constexpr u16 kInitialInitiative = 11;
  static constexpr u8 kNoBranch = 24;
  static constexpr u32 kMaxMovement = 19;
  static constexpr u32 kShipMovement = 10;

  enum CorpsState : u8 { kNormal = 0, kConfused = 1, kRampaging = 2 };

  // Flag word 0, no branch, initiative 11, on no army.
  CWarCorps();

  // ---- virtual operations ----
  // Clears the leaving and pending bits and the target marks.
  void ResetMarks() override;
  void PlaceAt(const CMapPoint& cell) override { CWarFieldObject::PlaceAt(cell); }
  // The picture: SetPicture.
  void SetVariant(u32 direction) override { SetPicture(direction); }
  u8 Kind() const override { return kWarObjectCorps; }

  // The picture direction min(direction, 3); the variant Graphic(0) × 4 + that direction.
  void SetPicture(u32 direction);

  // ---- the army, its general, the troop slot ----
  // Joins the army as corps number min(number, 4), of the slot's branch (23 fights as 7 unless
  // the battle is a siege).
  void AttachToArmy(CWarArmy* army, u32 number);
  CWarArmy* Army() const { return m_army; }
  CGeneral* General() const;
  // The general's unit; none when it is no army.
  CArmyUnit* ArmyUnit() const;
  // The unit's slot of the corps number; an empty spare slot without a unit.
  const CTroopSlot& TroopSlot() const;
  u16 Soldiers() const;
  u8 Morale() const;
  u8 Strength() const;
  bool IsDisrupted() const;
  // The branch record of the branch index (the spare record for none).
  CTroopBranch* Branch() const;
  u8 BranchIndex() const { return static_cast<u8>(GetFieldU16(m_word, kBranchMask)); }
  void SetBranchIndex(u32 branch) { SetFieldU16(m_word, kBranchMask, branch < kNoBranch ? branch : kNoBranch); }
  // The branch's kind 0..7 (8 past the table).
  u8 BranchKind() const;
  bool IsAttackerSide() const;
  bool IsSupport() const;
  bool IsSameSide(const CWarCorps* other) const;
  // The general's unit is a human player's.
  bool IsPlayerCorps() const;

  // ---- the day ----
  // The marks reset, the attacks and the movement of the day.
  void StartDay();
  // The key of the day's acting order, stored and returned.
  u16 ComputeInitiative();
  u16 Initiative() const { return GetFieldU16(m_word, kInitiativeMask); }
  // The general's aptitude for troop type 0..3; 4 the type of the branch (navy aboard ships).
  // A branch of kind 4 counts half unless he is of culture 3, one of kind 5 unless of 4.
  u8 Aptitude(u32 type) const;
  // Every test the mask selects passes: kActNotBurning, kActNormal, kActNotHidden.
  bool CanAct(u32 mask) const;
  // False, nothing spent, when less movement is left than the cost.
  bool SpendMovePoints(s8 cost);
  // One attack fewer, not below 0; the attacks left.
  u8 UseAttack(u32 ignored = 2);

  // ---- states ----
  // 0 normal, 1 confused (done for the day), 2 rampaging (done for the day); any other value
  // changes nothing.
  void SetState(u32 state);
  CorpsState State() const;
  void Confuse();
  void Rampage();

  // ---- losses ----
  // The morale change m (a positive m is a loss; a negative one raises morale) and s soldiers
  // lost; the wounded go to the general's city. 0.
  int TakeLosses(s16 m, u16 s);
  // The soldiers left; the first time none are left the corps falls, annihilated.
  u16 LoseSoldiers(u32 n);
  // The morale left; the first time none is left the corps falls, routed.
  u8 LoseMorale(u32 n);
  void WoundedCity(u32 n);
  void AddBattleWounded(u32 lost, u32 morale);
  // Each day a burning corps: the fire goes out (always when wet) or it suffers.
  void FireDayCheck(bool wet);
  u16 ExtinguishChance() const;
  // Each day: a confused or rampaging corps may come back to order; the done mark is cleared
  // unless it stays confused.
  void RecoverRoll();
  // Off the field: out of its cell and the day order; a fallen commander is announced and his
  // army withdraws.
  void LeaveField();
  void CopyDelegated(u32 otherFlags) { SetFieldU32(m_flags, kDelegatedMask, GetFieldU32(otherFlags, kDelegatedMask)); }

  // ---- small tests ----
  bool CanBreachWall() const;
  u8 WaterStepCost() const;
  bool CanCharge() const;
  bool CanAllOutAttack() const;
  bool CanAmbush() const;
  bool IsVisibleEnemy(const CWarCorps* other) const;
  bool IsActiveEnemy(const CWarCorps* other) const;
  bool IsBetrayalTarget(const CWarCorps* inducer) const;
  bool NeedsEncouragement(u32 threshold, bool excludeUncontrolled) const;
  // 8 aboard ships; else by branch kind 0..7: 2, 3, 6, 7, 4, 5, 1, 0.
  u8 ActOrderClass() const;
  // The sound effect of a move; -1 none.
  int MoveSound() const;
  // The graphic of the battle pictures; mode 0 by the aboard flag, positive ships, negative land.
  u8 Graphic(int mode) const;
  // The branch kind, aboard ships kind 3 as 1 and kind 6 as 0 (but branch 22).
  u8 KindClass() const;
  u8 StandardAttackCommand() const;
  u8 SiegeEngineCommand() const;

  // ---- combat values (CorpsCombat.cpp) ----
  // The strength for the command (0..11; others count as 3) against the other object (the
  // attacker, when this is the target), or alone with none; 0..2020.
  u16 CommandPower(u32 command, const CWarFieldObject* other = nullptr) const;
  // Command 0: the strength on the strategic map cell.
  u16 MapCellPower(const CMapPoint& mapCell) const;
  // One step from a neighbouring cell: 0 impassable (and for cells that are not neighbours),
  // positive a cost, negative a step that ends the move.
  s8 StepCost(const CMapPoint& to, const CMapPoint& from) const;
  // In cells: 0, 2, 3 or 5.
  u8 MissileRange(const CWarFieldObject* target) const;
  u16 ShockChance(u32 lost, u32 base, const CWarCorps* attacker) const;
  // This corps was hit: true when a confusion or a rampage is marked.
  bool ShockRoll(u32 command, u32 lost, const CWarCorps* attacker);
  // Resolves the marked shock.
  void AfterHit(const CWarCorps* attacker);
  // This corps strikes: true when its strength is tripled for the normal attack.
  bool CounterReadyRoll();

  // ---- fields ----
  u32& FlagsField() { return m_flags; }
  u32 Flags() const { return m_flags; }
  u16& WordField() { return m_word; }
  u16 Word() const { return m_word; }
  u32 Flag(u32 mask) const { return GetFieldU32(m_flags, mask); }
  void SetFlag(u32 mask, u32 value) { SetFieldU32(m_flags, mask, value); }
  bool Has(u32 mask) const { return (m_flags & mask) != 0; }
  u8 Number() const { return static_cast<u8>(Flag(kNumberMask)); }
  bool IsCommander() const { return Number() == 0; }
  u8 Facing() const { return static_cast<u8>(Flag(kFacingMask)); }
  void SetFacing(u32 direction) { SetFlag(kFacingMask, direction & 3u); }
  u8 DayMovement() const { return static_cast<u8>(Flag(kDayMovementMask)); }
  u8 MovementLeft() const { return static_cast<u8>(Flag(kMovementLeftMask)); }
  u8 AttacksLeft() const { return static_cast<u8>(Flag(kAttacksLeftMask)); }
  bool IsAboard() const { return Has(kAboardMask); }
  bool IsOnField() const { return Has(kOnFieldMask); }
  bool IsLeaving() const { return Has(kLeavingMask); }
  bool IsHidden() const { return Has(kHiddenMask); }
  bool IsDone() const { return Has(kDoneMask); }
  bool IsDelegated() const { return Has(kDelegatedMask); }
  bool IsRouted() const { return Has(kRoutedMask); }
  bool IsBurning() const { return HasMark(kMarkBurning); }
  // On the field with morale and soldiers.
  bool IsStanding() const;
  // The cell it stands on (a spare cell off the field or without a field).
  CWarCell& Cell() const;

 private:
  // The corps falls, routed or annihilated, to leave the field; the fall is counted for its
  // side: the first counter for the attackers, the second for the defenders.
  void Fall(bool routed);
  void RefreshSituation() const;

  u32 m_flags = 0;
  u16 m_word = 0;
  CWarArmy* m_army = nullptr;
};
