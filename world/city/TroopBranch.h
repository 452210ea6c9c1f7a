// A troop branch: one of the 24 kinds of soldiers an army's slots hold. The scenario file fills
// the record whole, 18 bytes in field order.
#pragma once
#include "world/Hash.h"
#include "world/Store.h"
#include "world/Values.h"

// Stores a troop-branch index, 24 (no branch) for anything from 24 up.
inline void SetBranchIndex(u8& field, u32 v) { field = static_cast<u8>(v < 24 ? v : 24); }

class CTroopBranch {
 public:
  static constexpr int kNameSize = 13;
  static constexpr u8 kNoBranch = 24;

  // Empty name; kind, base strength and cost unit 0; movement 4 and one attack a day.
  CTroopBranch();

  // A zero-terminated text of code page 949 in a 13-byte field.
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StoreName(m_name, kNameSize, text); }

  // The kind 0..7: what the branch fights as and how it is drawn.
  u8& KindField() { return m_kind; }
  u8 Kind() const { return m_kind; }
  // The troop type of a kind: 0 gives 0 (infantry); 1, 6, 7 give 1 (archers); 2..5 give 2
  // (cavalry); any other kind gives 4.
  static u8 KindClass(u32 kind);
  u8 KindClass() const { return KindClass(m_kind); }
  // The index of this record in the world's table; 24 when it is not one of the 24 records.
  u8 GetIndex() const;

  u8& BaseStrengthField() { return m_baseStrength; }
  u8 BaseStrength() const { return m_baseStrength; }
  // The gold that 30 troops cost in a city without weapons and tactics.
  u8& CostUnitField() { return m_costUnit; }
  u8 CostUnit() const { return m_costUnit; }
  // Movement points per battle day.
  u8& MovementField() { return m_movement; }
  u8 Movement() const { return m_movement; }
  u8& AttacksField() { return m_attacks; }
  u8 Attacks() const { return m_attacks; }

  void Hash(CWorldHash& h) const;

 private:
  char m_name[kNameSize + 1];  // one byte more, always 0, ends even a full field
  u8 m_kind;
  u8 m_baseStrength;
  u8 m_costUnit;
  u8 m_movement;
  u8 m_attacks;
};
