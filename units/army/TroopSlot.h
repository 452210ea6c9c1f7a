// One troop slot of an army: a troop branch with its soldiers, strength, morale and the
// disrupted flag.
#pragma once
#include "world/Hash.h"
#include "world/Values.h"

class CCity;
class CGeneral;
class CTroopBranch;

class CTroopSlot {
 public:
  static constexpr u8 kNoBranch = 24;
  static constexpr u16 kMaxSoldiers = 1000;
  static constexpr u8 kDisruptedMask = 0x01;  // bit 0 of the flag byte
  static constexpr u8 kNoKind = 8;            // the troop kind of an empty slot

  CTroopSlot() = default;

  bool HasSoldiers() const { return m_soldiers > 0; }
  bool IsDisrupted() const { return GetFieldU8(m_flags, kDisruptedMask) != 0; }
  void Clear();
  void CopyFrom(const CTroopSlot& other) { *this = other; }

  // The branch record; none without soldiers or for a branch index of 24 and above (a damaged
  // save), which is an empty branch everywhere.
  CTroopBranch* Branch() const;
  // The branch's troop kind 0..7; 8 without a branch record.
  u8& BranchKind(u8& out) const;
  // Movement points on the map: by troop kind, halved when disrupted; 0 without a branch.
  u32 MovePoints() const;
  // The gold price of the slot's soldiers of its branch in the city (half as much again with
  // the surcharge); 0 without a branch record or a city.
  u32 Cost(const CCity* city, bool surcharge) const;

  // The strength of the slot's branch raised in the city under the person: the city's
  // strength for the branch, cut to 8/10 (rounded) when the branch is bound to an origin
  // culture other than his; at most 100.
  u8 StrengthFor(const CGeneral* person, const CCity* city) const;
  // The starting morale of troops raised in the city: 100 with the training-ground title,
  // else tactics / 4 + 50, at most 100.
  static u8 MoraleFor(const CGeneral* person, const CCity* city);

  // Field access. The setters of the clamped fields store min(value, max).
  CByteMax24 BranchField() { return CByteMax24(m_branch); }  // troop branch index, 24 = empty
  u8 BranchIndex() const { return m_branch; }
  CWordMax1000 SoldiersField() { return CWordMax1000(m_soldiers); }
  u16 Soldiers() const { return m_soldiers; }
  CByteMax100 StrengthField() { return CByteMax100(m_strength); }
  u8 Strength() const { return m_strength; }
  CByteMax100 MoraleField() { return CByteMax100(m_morale); }
  u8 Morale() const { return m_morale; }
  CFieldRef8 FlagRef() { return CFieldRef8(m_flags, kDisruptedMask); }  // the disrupted flag
  u8& FlagsField() { return m_flags; }
  u8 Flags() const { return m_flags; }

  void Hash(CWorldHash& h) const;

 private:
  u8 m_branch = kNoBranch;
  u16 m_soldiers = 0;
  u8 m_strength = 0;  // fixed when the slot is raised
  u8 m_morale = 0;
  u8 m_flags = 0;
};
