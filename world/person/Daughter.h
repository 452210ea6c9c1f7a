// The record of a daughter born to a consort. She has no father link of her own: her father
// is her mother's husband. The world holds 200 and a spare one; 200 means none.
#pragma once
#include "world/person/General.h"
#include "world/Hash.h"
#include "world/Values.h"

class CArea;
class CNation;
class CWife;

class CDaughter {
 public:
  static constexpr u8 kNoMother = 200;
  static constexpr u16 kYearOfFreeSlot = 1100;

  // Values of the state field.
  static constexpr u8 kStateFreeSlot = 0;
  static constexpr u8 kStateGrown = 1;
  static constexpr u8 kStateChild = 2;
  static constexpr u8 kStateMask = BitsMask<u8>(0, 1);

  // Empty name, mother 0, birth year 1100, state 0.
  CDaughter();

  // Empty name, mother 200, birth year 1100, state 0: the world's reset and the free-slot
  // defaults alike.
  void Reset();
  void Clear() { Reset(); }

  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StorePersonName(m_name, text); }

  // Consort index of her mother, 200 = none.
  u8& MotherField() { return m_mother; }
  u8 MotherIndex() const { return m_mother; }
  void SetMother(u32 wife) { m_mother = static_cast<u8>(wife < kNoMother ? wife : kNoMother); }

  // The record's index 0..199; 200 for the spare record and for a record outside the table.
  u8 Index() const;
  u8& Index(u8& out) const;

  // ---- links: none while the slot is free ----
  CWife* Mother() const;
  // Her mother's husband.
  CGeneral* Father() const;
  CNation* FatherNation() const;
  // Her mother's origin area; 56 (none) without a mother.
  u8 OriginAreaIndex() const;
  CArea* OriginArea() const;

  u16& BirthYearField() { return m_birthYear; }
  u16 BirthYear() const { return m_birthYear; }
  // Current year − birth year + 1; 0 when the birth year lies ahead.
  u16 Age() const;
  // The age she stays to: 30 when her father has no city, else by the best technology of his
  // city plus (its medicine + 50) / 10.
  u16 StayAge() const;

  // The suitor is neither her father nor a relative of his, nor her mother's father or his
  // father.
  bool MayMarry(const CGeneral* suitor) const;
  // She becomes the husband's consort in the first free consort record (her name, origin
  // area and father, the best technology of her father's city as skill, a new face); her
  // record is freed. None, and nothing changed, when every consort record is in use.
  CWife* MarryTo(const CGeneral* husband);
  // The text in the message box with her portrait.
  void Say(const char* text);

  u8& StateByteField() { return m_state; }
  u8 State() const { return GetFieldU8(m_state, kStateMask); }
  void StateAssign(u32 v) { SetFieldU8(m_state, kStateMask, v < 3 ? v : 3); }

  bool IsInUse() const { return State() != kStateFreeSlot; }
  bool IsFreeSlot() const { return State() == kStateFreeSlot; }
  bool IsChild() const { return State() == kStateChild; }
  bool IsGrown() const { return State() == kStateGrown; }

  // Every field in record order.
  void Hash(CWorldHash& h) const;

 private:
  char m_name[kPersonNameSize + 1];  // one byte more, always 0, ends even a full field
  u8 m_mother;
  u16 m_birthYear;
  u8 m_state;                        // bits 0-1: 0 free, 2 child, 1 grown
};
