#include "world/person/Daughter.h"

#include "world/World.h"

CDaughter::CDaughter() : m_name{}, m_mother(0), m_birthYear(kYearOfFreeSlot), m_state(0) {}

void CDaughter::Reset() {
  SetName(nullptr);
  m_mother = kNoMother;
  m_birthYear = kYearOfFreeSlot;
  m_state = 0;
}

void CDaughter::Hash(CWorldHash& h) const {
  h.Bytes(m_name, kPersonNameSize);
  h.U8(m_mother);
  h.U16(m_birthYear);
  h.U8(m_state);
}

// ---- links ----

CWife* CDaughter::Mother() const {
  return IsInUse() && m_mother < kNoMother ? g_World.Wife(m_mother) : nullptr;
}

CGeneral* CDaughter::Father() const {
  const CWife* mother = Mother();
  return mother ? mother->Husband() : nullptr;
}

CNation* CDaughter::FatherNation() const {
  const CWife* mother = Mother();
  return mother ? mother->HusbandNation() : nullptr;
}

u8 CDaughter::OriginAreaIndex() const {
  const CWife* mother = Mother();
  return mother ? mother->OriginAreaIndex() : CWife::kNoArea;
}

// ---- marriage ----

bool CDaughter::MayMarry(const CGeneral* suitor) const {
  if (!suitor) return false;
  const CGeneral* father = Father();
  if (father && father->IsRelative(suitor)) return false;
  const CWife* mother = Mother();
  if (!mother) return true;
  const u16 suitorIndex = suitor->Index();
  const u16 grandfather = mother->FatherIndex();
  if (grandfather == suitorIndex) return false;
  return grandfather >= kPersonCount || g_World.General(grandfather)->FatherIndex() != suitorIndex;
}

// The consort's face is left as a free record has it until faces are chosen.
CWife* CDaughter::MarryTo(const CGeneral* husband) {
  CWife* consort = husband ? g_World.FreeWifeSlot() : nullptr;
  if (!consort) return nullptr;
  const CGeneral* father = Father();
  const CCity* home = father ? father->City() : nullptr;
  consort->Clear();
  consort->SetName(m_name);
  consort->SetOriginArea(OriginAreaIndex());
  consort->SetHusband(husband->Index());
  consort->FatherField() = father ? father->Index() : CWife::kNoPerson;
  consort->SkillField().Assign(home ? home->LeadingTech() : 0);
  consort->StateAssign(CWife::kStateMarried);
  consort->EndPregnancy();
  consort->MarriageYearField().Assign(g_World.Year());
  Clear();
  return consort;
}
