// The links of persons, consorts and daughters to the other records of the world, the age and
// service of a person and his standing toward his king.
#include "world/World.h"

namespace {

CNation* OwnerOf(const CCity* city) {
  return city && !city->IsUnowned() ? g_World.Nation(city->OwnerIndex()) : nullptr;
}

u8 CultureOfArea(u8 area) { return g_World.Area(area)->CultureZone(); }

// A person index of the table, 500 for a record outside it.
u16 PersonIndex(const CGeneral* p) { return g_World.IndexOf(p); }

// The person has a king other than himself and his son-in-law flag is set.
bool IsKingsSonInLaw(const CGeneral* p) {
  // A king is his own King(), so the comparison with p keeps him from counting as his own
  // son-in-law.
  const CGeneral* king = p->King();
  return king && king != p && p->IsSonInLaw();
}

}  // namespace

// ---- persons ----

CCity* CGeneral::City() const {
  // A person not in use has no city, even when his record still holds a valid city index.
  if (!IsInUse() || m_city >= kNoCity) return nullptr;
  return g_World.City(m_city);
}

CNation* CGeneral::Nation() const {
  // A chain of fathers is followed at most once through the table, so a damaged chain that
  // loops ends with none.
  const CGeneral* person = this;
  for (int step = 0; person && step <= kPersonCount; ++step) {
    if (!person->IsInUse()) return nullptr;
    // The first person in the chain who has a city decides. If nobody owns that city the result is
    // null, and the father is not asked.
    if (const CCity* city = person->City()) return OwnerOf(city);
    // Only a child takes his nation from his father; anyone else without a city has none.
    if (!person->IsChild()) return nullptr;
    person = person->Father();
  }
  return nullptr;
}

CGeneral* CGeneral::King() const {
  // A king answers with himself before any nation is looked up, so he needs no city for it.
  if (IsKing()) return const_cast<CGeneral*>(this);
  const CNation* nation = Nation();
  if (!nation || !nation->Exists()) return nullptr;
  return g_World.General(nation->KingId());
}

CGeneral* CGeneral::Father() const { return m_father < kNoPerson ? g_World.General(m_father) : nullptr; }

CUnit* CGeneral::Unit() const { return g_World.UnitById(m_unit); }

u8 CGeneral::OriginCulture() const { return CultureOfArea(m_originArea); }

u8 CGeneral::Age() const {
  const u16 year = g_World.Year();
  const u16 birth = BirthYear();
  // The year of birth counts as the first: born in 190, he is 11 in 200. A birth still to come
  // gives 0.
  return birth > year ? u8(0) : static_cast<u8>(year - birth + 1);
}

u16 CGeneral::YearsOfService() const {
  const u16 year = g_World.Year();
  // Only a general has years of service, and his first year counts as 1.
  if (Kind() != kKindGeneral || m_serviceYear > year) return 0;
  return static_cast<u16>(year - m_serviceYear + 1);
}

bool CGeneral::HasPupil() const {
  const u16 me = PersonIndex(this);
  if (me >= kNoPerson) return false;
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->IsChild() && p->TutorIndex() == me) return true;
  }
  return false;
}

bool CGeneral::IsRelative(const CGeneral* other) const {
  if (!IsInUse() || !other) return false;
  const u16 me = PersonIndex(this);
  const u16 them = PersonIndex(other);
  // Past this guard both indexes are real, so an empty father or grandfather field cannot match
  // them.
  if (me >= kNoPerson || them >= kNoPerson) return false;
  if (m_father == them) return true;                                         // father
  if (other->m_father == me) return true;                                    // son
  // Two persons without a father are not brothers, and nobody is his own brother.
  if (other != this && m_father != kNoPerson && m_father == other->m_father)  // brother
    return true;
  // With father 12 and grandfather 7, another person whose father is 7 is an uncle.
  if (m_grandfather != kNoPerson && m_father != them && other->m_father == m_grandfather)  // uncle
    return true;
  if (other->m_grandfather != kNoPerson && other->m_father != me &&  // nephew
      other->m_grandfather == m_father)
    return true;
  // The son-in-law flag names nobody; it ties its holder to his own king only, so both directions
  // look up the king.
  if (other->King() == this && IsKingsSonInLaw(other)) return true;  // son-in-law
  if (King() == other && IsKingsSonInLaw(this)) return true;         // father-in-law
  if (m_grandfather == them) return true;                            // grandfather
  return other->m_grandfather == me;                                 // grandson
}

u8 CGeneral::StatusClass() const {
  constexpr u8 kNone = 255;
  switch (Kind()) {
    case kKindFree:
    case kKindAwaitingDebut: return kNone;
    case kKindKing: return 0;
    default: break;
  }
  const CGeneral* king = King();
  if (!king) return kNone;
  // Tested before blood ties, so a son-in-law who is also a relative still gets 3.
  if (IsKingsSonInLaw(this)) return 3;
  const u16 me = PersonIndex(this);
  const u16 kingIndex = PersonIndex(king);
  // Class 1 takes only the king's father, son, grandfather and grandson.
  const bool royal = me < kNoPerson && kingIndex < kNoPerson &&
                     (king->m_father == me || m_father == kingIndex || king->m_grandfather == me ||
                      m_grandfather == kingIndex);
  if (royal) return 1;
  // The direct line and sons-in-law have returned by now, which leaves brothers, uncles and
  // nephews for class 2.
  if (king != this && IsRelative(king)) return 2;
  // A child unrelated to the king has no class; the comparison of origins is for grown persons.
  if (IsChild()) return kNone;
  return OriginCulture() == king->OriginCulture() ? 4 : 5;
}

// ---- consorts ----

CGeneral* CWife::Husband() const {
  if (m_husband >= kNoPerson) return nullptr;
  CGeneral* husband = g_World.General(m_husband);
  // A husband whose record is no longer in use counts as none.
  return husband->IsInUse() ? husband : nullptr;
}

CNation* CWife::HusbandNation() const {
  const CGeneral* husband = Husband();
  return husband ? husband->Nation() : nullptr;
}

u16 CWife::YearsMarried() const {
  const u16 year = g_World.Year();
  // Only the stored husband index is tested, not whether his record is in use. The year of
  // marriage counts as 1.
  if (m_husband >= kNoPerson || m_marriageYear > year) return 0;
  return static_cast<u16>(year - m_marriageYear + 1);
}

u8 CWife::OriginCulture() const { return CultureOfArea(m_originArea); }

// ---- daughters ----

CWife* CDaughter::Mother() const {
  return IsInUse() && m_mother < kNoMother ? g_World.Wife(m_mother) : nullptr;
}

CGeneral* CDaughter::Father() const {
  // The father is found through the mother, so he is whoever her record names as husband now.
  const CWife* mother = Mother();
  return mother ? mother->Husband() : nullptr;
}

CNation* CDaughter::FatherNation() const {
  const CWife* mother = Mother();
  return mother ? mother->HusbandNation() : nullptr;
}
