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
