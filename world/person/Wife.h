// The record of a consort: a married woman of a person. She belongs to her husband by his
// person index, may have a father among the persons, and carries a skill (a technology of her
// home city) that shapes her children. The world holds 200 and a spare one; 200 means none.
#pragma once
#include "world/person/General.h"
#include "world/Hash.h"
#include "world/Values.h"

class CArea;
class CCity;
class CDaughter;
class CNation;

class CWife {
 public:
  static constexpr u8 kIdMadeInPlay = 255;  // consorts made in play and free slots
  static constexpr u8 kNoArea = 56;
  static constexpr u16 kNoPerson = 500;
  static constexpr u8 kNoSkill = 10;
  static constexpr u16 kYearOfFreeSlot = 1500;

  // Values of the state field.
  static constexpr u8 kStateFreeSlot = 0;
  static constexpr u8 kStateMarried = 2;

  // The state byte.
  static constexpr u8 kStateMask = BitsMask<u8>(0, 1);
  static constexpr u8 kPregnancyMask = BitsMask<u8>(2, 4);   // 0 = not pregnant
  static constexpr u8 kExpectsSonMask = BitsMask<u8>(5, 5);
  static constexpr u8 kExpectsDaughterMask = BitsMask<u8>(6, 6);
  static constexpr u8 kBuiltInMask = BitsMask<u8>(7, 7);     // 0 for a created ruler's consorts
  static constexpr u8 kPregnancyMax = 7;

  // Empty name, origin area 0, skill 0, marriage year 1188, state 0, father 500; id, face and
  // husband 0.
  CWife();

  // As the world resets the table: id 255, empty name, husband 500, state bits 0-6 cleared
  // and bit 7 set, marriage year 1500. Father, origin area, skill and face stay.
  void Reset();
  // The free-slot defaults: empty name, state 0, husband and father 500, origin area 56,
  // skill 10, no pregnancy, bit 7 set, marriage year 1500, id 255, face 0.
  void Clear();

  // ---- plain fields ----
  u8& IdField() { return m_id; }
  u8 Id() const { return m_id; }
  u8& FaceField() { return m_face; }  // on the women's face sheet
  u8 Face() const { return m_face; }

  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StorePersonName(m_name, text); }

  u8& OriginAreaField() { return m_originArea; }
  u8 OriginAreaIndex() const { return m_originArea; }
  void SetOriginArea(u32 area) { SetAreaIndex(m_originArea, area); }

  u16& HusbandField() { return m_husband; }
  u16 HusbandIndex() const { return m_husband; }
  void SetHusband(u32 person) { SetPersonIndex(m_husband, person); }
  // May hold a dead id (601 and up) that names no record.
  u16& FatherField() { return m_father; }
  u16 FatherIndex() const { return m_father; }

  // Technology index 0..9; 10 = none.
  CByteMax10 SkillField() { return CByteMax10(m_skill); }
  u8 Skill() const { return m_skill; }

  CYearField MarriageYearField() { return CYearField(m_marriageYear); }
  u16 MarriageYear() const { return m_marriageYear; }

  // ---- links ----
  // The record's index 0..199; 200 for the spare record and for a record outside the table.
  u8 Index() const;
  u8& Index(u8& out) const;
  // The husband's person record; none unless he is in use.
  CGeneral* Husband() const;
  CNation* HusbandNation() const;
  // The record her father link names; none for a link of 500 or more.
  CGeneral* Father() const;
  // 0 when the husband link is 500; else current year − marriage year + 1, 0 when the
  // marriage year lies ahead.
  u16 YearsMarried() const;
  CArea* OriginArea() const;
  // The culture zone of her origin region.
  u8 OriginCulture() const;
  u8& OriginCulture(u8& out) const { return out = OriginCulture(); }

  // ---- family ----
  // Her father link is set and names the person.
  bool IsDaughterOf(const CGeneral* person) const;
  // She has a father, and the person is his father.
  bool IsGranddaughterOf(const CGeneral* person) const;
  bool IsDaughterOrGranddaughterOf(const CGeneral* person) const {
    return IsDaughterOf(person) || IsGranddaughterOf(person);
  }
  // The person is neither her husband, nor her husband's son or grandson, nor her father or
  // his father, nor her brother.
  bool MayMarry(const CGeneral* person) const;
  // A daughter in use has her as mother.
  bool HasDaughter() const;
  // Married years she stays: by her skill, plus (her husband's city's medicine + 50) / 10
  // when he has a city.
  u16 StayYears() const;

  // ---- speech ----
  // The text in the message box with her portrait.
  void Say(const char* text);
  // The same as a question; true when the player goes ahead.
  bool Ask(const char* text);
  // A face for a new consort: of her origin area's faces and her culture's, one of the least
  // used among the first 100 consorts in use, drawn at random; 0 when there is none.
  u8 PickFace() const;

  // ---- making, moving and ending consorts ----
  // This free record becomes a new consort of the husband, of his origin area and his city's
  // best technology, with a new face and name.
  void CreateFor(CGeneral* husband);
  // She becomes the new husband's consort with a new face and name, her origin and skill
  // kept, her daughters released. Nothing for a free slot.
  void RemarryTo(CGeneral* newHusband);
  // Every daughter in use whose mother she is becomes a free slot.
  void ReleaseDaughters();

  // ---- pregnancy and birth (Births.cpp) ----
  // Counter 5 and a son on the way (with 60 %, while persons are left), else a daughter, or
  // no pregnancy when the daughters are full.
  void Conceive();
  // A son is born into the first free person record (the historical births first); false,
  // the pregnancy ended, when no record is free.
  bool GiveBirthToSon();
  // A daughter is born into the first free daughter record; false, the pregnancy ended, when
  // none is free.
  bool GiveBirthToDaughter();
  // Fills the free person record as her newborn son; false without a husband.
  bool BearSon(CGeneral* son);
  // Fills the free daughter record as her newborn daughter; false without a husband.
  bool BearDaughter(CDaughter* daughter);
  // A son's ability from the city's level in the technology and the father's value; gifted
  // sons start higher.
  u32 ChildAbility(const CCity* city, u32 technology, u32 fatherValue, bool gifted) const;
  u32 ChildAptitude(const CCity* city, u32 technology, bool flag) const;
  bool ChildSpecialtyChance(const CCity* city, u32 technology, bool gifted) const;

  // ---- state byte ----
  u8& StateByteField() { return m_state; }
  u8 StateByte() const { return m_state; }
  u8 State() const { return GetFieldU8(m_state, kStateMask); }
  void StateAssign(u32 v) { SetFieldU8(m_state, kStateMask, v < 3 ? v : 3); }
  u8 PregnancyCounter() const { return GetFieldU8(m_state, kPregnancyMask); }
  void PregnancyAssign(u32 v) { SetFieldU8(m_state, kPregnancyMask, v < kPregnancyMax ? v : kPregnancyMax); }
  bool ExpectsSon() const { return (m_state & kExpectsSonMask) != 0; }
  void SetExpectsSon(bool on) { SetFlag(kExpectsSonMask, on); }
  bool ExpectsDaughter() const { return (m_state & kExpectsDaughterMask) != 0; }
  void SetExpectsDaughter(bool on) { SetFlag(kExpectsDaughterMask, on); }
  bool IsBuiltIn() const { return (m_state & kBuiltInMask) != 0; }
  void SetBuiltIn(bool on) { SetFlag(kBuiltInMask, on); }
  // Counter 0, neither a son nor a daughter on the way.
  void EndPregnancy();

  bool IsInUse() const { return State() != kStateFreeSlot; }
  bool IsFreeSlot() const { return State() == kStateFreeSlot; }
  bool IsMarried() const { return State() == kStateMarried; }
  bool IsPregnant() const { return PregnancyCounter() != 0; }

  // Every field in record order.
  void Hash(CWorldHash& h) const;

 private:
  void SetFlag(u8 mask, bool on) { SetFieldU8(m_state, mask, on ? 1u : 0u); }
  // The view turns to the husband's city and she tells of the birth over its sound.
  void AnnounceBirth(u32 message);
  // One of the two historical sons, when his scenario, his parents and his event allow.
  bool GiveHistoricalBirth();

  u8 m_id;
  u8 m_face;
  char m_name[kPersonNameSize + 1];  // one byte more, always 0, ends even a full field
  u8 m_originArea;                   // 56 = none; its culture is hers
  u16 m_husband;                     // person index, 500 = none
  u16 m_father;                      // person index, 500 = none
  u8 m_skill;
  u8 m_state;
  u16 m_marriageYear;
};

// The first of the 200 records whose scenario id is id, when it is in use; none otherwise.
CWife* FindWifeById(u8 id);
// A person without a married consort gets a new one in the first free consort record.
void GivesWifeIfNone(CGeneral* person);
