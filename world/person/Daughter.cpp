/*
 * Keeps a daughter's record from a free slot to her marriage: where she comes from, how old she
 * is, whom she may marry and what becomes of her then. Only the mother's index is stored, so
 * father, nation and origin area are followed through that consort at each call and come back
 * empty once the slot is free. Marriage copies what is needed into a consort record and then frees
 * her own.
 */
#include "world/person/Daughter.h"

#include "app/boxes/GameMessages.h"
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
  // The state is tested first, so a mother index left in a free slot leads nowhere.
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

u8 CDaughter::Index() const { return g_World.IndexOf(this); }

u8& CDaughter::Index(u8& out) const { return out = Index(); }

u8 CDaughter::OriginAreaIndex() const {
  const CWife* mother = Mother();
  const u8 area = mother ? mother->OriginAreaIndex() : CWife::kNoArea;
  return area < kAreaCount ? area : CWife::kNoArea;
}

CArea* CDaughter::OriginArea() const { return g_World.Area(OriginAreaIndex()); }

u16 CDaughter::Age() const {
  const u16 year = g_World.Year();
  // The year of birth counts as the first: born in 1185, she is 16 in 1200.
  return m_birthYear > year ? u16(0) : static_cast<u16>(year - m_birthYear + 1);
}

namespace {

constexpr u8 kStayAgeByTech[10] = {30, 30, 20, 20, 20, 20, 15, 10, 30, 15};
constexpr u8 kStayAgeWithoutCity = 30;

}  // namespace

u16 CDaughter::StayAge() const {
  const CGeneral* father = Father();
  const CCity* city = father ? father->City() : nullptr;
  if (!city) return kStayAgeWithoutCity;
  // The remainder keeps the index inside the ten entries. With leading technology 2 and medicine
  // 70 the result is 20 + (70 + 50) / 10 = 32.
  return static_cast<u16>(kStayAgeByTech[city->LeadingTech() % 10] + (city->TechLevel(CCity::kTechMedicine) + 50) / 10);
}

// ---- marriage ----

bool CDaughter::MayMarry(const CGeneral* suitor) const {
  if (!suitor) return false;
  const CGeneral* father = Father();
  // A missing father or mother forbids nothing; only a relation that can be shown refuses the
  // suitor.
  if (father && (father == suitor || father->IsRelative(suitor))) return false;
  const CWife* mother = Mother();
  return !mother || !mother->IsDaughterOrGranddaughterOf(suitor);
}

CWife* CDaughter::MarryTo(const CGeneral* husband) {
  CWife* consort = husband ? g_World.FreeWifeSlot() : nullptr;
  if (!consort) return nullptr;
  // Father, home and origin area depend on her mother link, so all are read before her record is
  // cleared.
  const CGeneral* father = Father();
  const CCity* home = father ? father->City() : nullptr;
  consort->Clear();
  consort->SetName(m_name);
  consort->SetOriginArea(OriginAreaIndex());
  consort->SetHusband(husband->Index());
  consort->FatherField() = father ? father->Index() : CWife::kNoPerson;
  consort->SkillField().Assign(home ? home->LeadingTech() : 0u);
  consort->StateAssign(CWife::kStateMarried);
  consort->EndPregnancy();
  consort->MarriageYearField().Assign(g_World.Year());
  consort->FaceField() = consort->PickFace();
  Clear();
  return consort;
}

void CDaughter::Say(const char* text) { ShowDaughterMessage(this, text, 8, -1); }
