// A battle army: one strategic army unit taking part in a battle (the attacking unit, the
// defending unit or a support unit of either side). It owns one corps per filled troop slot of
// its unit and, when it leaves the battle, writes its general's fate back to the strategic
// map: home, into his besieged city, or a captive of the victor.
#pragma once
#include "battle/forces/WarLists.h"
#include "world/Lists.h"
#include "world/Values.h"

class CArmyUnit;
class CGeneral;
class CUnit;
class CWarCorps;

class CWarArmy {
 public:
  static constexpr u16 kMessageMarkMask = BitsMask<u16>(4, 4);  // one announcement per army
  static constexpr u16 kSideMask = BitsMask<u16>(8, 8);         // 1 the attacker's side
  static constexpr u16 kSupportMask = BitsMask<u16>(9, 9);
  static constexpr u16 kEntryMask = BitsMask<u16>(10, 12);      // 0..3, 4 on the battle cell
  static constexpr u16 kInBattleMask = BitsMask<u16>(13, 13);
  static constexpr u16 kRetreatedMask = BitsMask<u16>(14, 14);
  static constexpr u8 kEntryOnBattleCell = 4;

  // In battle, with the entry (at most 4), the side and the support bit; the general is the
  // unit's leader; the corps are created.
  CWarArmy(CUnit* unit, u32 entry, bool attackerSide, bool support);
  // The corps are deleted; the captives list is emptied (the generals stay).
  ~CWarArmy();
  CWarArmy(const CWarArmy&) = delete;
  CWarArmy& operator=(const CWarArmy&) = delete;

  // ---- the corps ----
  // The unit's slots are compacted; one corps for each filled slot, numbered from 0.
  void CreateCorps();
  void DeleteCorps();
  // The corps of the number; null when none.
  CWarCorps* Corps(u32 number) const;
  // A new corps number min(n, 4) in the battle, done for the day, delegated as the commander's
  // corps; one of that number there before is taken out of the battle and deleted.
  CWarCorps* RaiseCorps(u32 n);
  CWarCorpsList& CorpsList() { return m_corps; }
  const CWarCorpsList& CorpsList() const { return m_corps; }

  // ---- standing ----
  // Null, or a corps of the other side.
  bool IsHostileTo(const CWarCorps* corps) const;
  void SwitchSide() { m_flags ^= kSideMask; }
  // In battle and its commander's corps off the field, without morale or without soldiers.
  bool IsBeaten() const;
  bool IsFighting() const { return IsInBattle() && !IsBeaten(); }
  bool IsBetrayalCandidate(const CWarCorps* inducer) const;

  // ---- leaving ----
  // Every corps on the field is to leave it; a main army takes its side along while the other
  // side's main army fights on.
  void Withdraw();
  // The army is out of the battle and its general's fate is settled and told; true when he was
  // taken captive.
  bool LeaveBattle(CWarArmy* victor, bool withdrawing);
  // The unit is disbanded; the general goes into his besieged city or home in a move unit.
  void SendGeneralHome();
  // On the victor: the defeated army's general becomes a captive, and the victor's general
  // learns from the fight.
  void TakeCaptive(CWarArmy* defeated);

  // ---- fields ----
  CGeneral* General() const { return m_general; }
  // The general's unit; none when it is no army.
  CArmyUnit* ArmyUnit() const;
  CGeneralList& Captives() { return m_captives; }
  const CGeneralList& Captives() const { return m_captives; }
  u16& FlagsField() { return m_flags; }
  u16 Flags() const { return m_flags; }
  bool IsAttackerSide() const { return (m_flags & kSideMask) != 0; }
  u8 Side() const { return IsAttackerSide() ? 1 : 0; }
  bool IsSupport() const { return (m_flags & kSupportMask) != 0; }
  bool IsMain() const { return !IsSupport(); }
  u8 Entry() const { return static_cast<u8>(GetFieldU16(m_flags, kEntryMask)); }
  bool IsInBattle() const { return (m_flags & kInBattleMask) != 0; }
  bool HasRetreated() const { return (m_flags & kRetreatedMask) != 0; }
  void SetRetreated(bool on) { SetFieldU16(m_flags, kRetreatedMask, on ? 1u : 0u); }
  bool HasMessageMark() const { return (m_flags & kMessageMarkMask) != 0; }
  void SetMessageMark(bool on) { SetFieldU16(m_flags, kMessageMarkMask, on ? 1u : 0u); }

 private:
  // Takes the corps out of the day order, the current corps and its cell.
  static void TakeOutOfBattle(CWarCorps* corps);

  CGeneral* m_general = nullptr;
  CWarCorpsList m_corps;
  CGeneralList m_captives;
  u16 m_flags = 0;
};
