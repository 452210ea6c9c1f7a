#include "world/person/Wife.h"

#include "world/World.h"

CWife::CWife()
    : m_id(0),
      m_face(0),
      m_name{},
      m_originArea(0),
      m_husband(0),
      m_father(kNoPerson),
      m_skill(0),
      m_state(0),
      m_marriageYear(1188) {}

void CWife::Reset() {
  m_id = kIdMadeInPlay;
  SetName(nullptr);
  m_husband = kNoPerson;
  m_state = kBuiltInMask;
  m_marriageYear = kYearOfFreeSlot;
}

void CWife::Clear() {
  SetName(nullptr);
  m_state = kBuiltInMask;
  m_husband = kNoPerson;
  m_father = kNoPerson;
  m_originArea = kNoArea;
  m_skill = kNoSkill;
  m_marriageYear = kYearOfFreeSlot;
  m_id = kIdMadeInPlay;
  m_face = 0;
}

void CWife::EndPregnancy() {
  PregnancyAssign(0);
  SetExpectsSon(false);
  SetExpectsDaughter(false);
}

void CWife::Hash(CWorldHash& h) const {
  h.U8(m_id);
  h.U8(m_face);
  h.Bytes(m_name, kPersonNameSize);
  h.U8(m_originArea);
  h.U16(m_husband);
  h.U16(m_father);
  h.U8(m_skill);
  h.U8(m_state);
  h.U16(m_marriageYear);
}

// ---- links ----

CGeneral* CWife::Husband() const {
  if (m_husband >= kNoPerson) return nullptr;
  CGeneral* husband = g_World.General(m_husband);
  return husband->IsInUse() ? husband : nullptr;
}

CNation* CWife::HusbandNation() const {
  const CGeneral* husband = Husband();
  return husband ? husband->Nation() : nullptr;
}

u16 CWife::YearsMarried() const {
  const u16 year = g_World.Year();
  if (m_husband >= kNoPerson || m_marriageYear > year) return 0;
  return static_cast<u16>(year - m_marriageYear + 1);
}

u8 CWife::OriginCulture() const { return g_World.Area(m_originArea)->CultureZone(); }

CWife* FindWifeById(u8 id) {
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* w = g_World.Wife(i);
    if (w->IsInUse() && w->Id() == id) return w;
  }
  return nullptr;
}
