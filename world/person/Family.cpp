// Family relations of persons, computed from their links (grandfather, father, liege, tutor)
// and from the consorts; the seniority of brothers, the standing toward the king, the
// son-in-law flag and the counts of sons, daughters and wives.
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u16 kNone = CGeneral::kNoPerson;

// The link names the record: it is set and equals the record's index.
bool Names(u16 link, const CGeneral* person) { return person && link < kNone && link == person->Index(); }

// His consorts in use and married; none for a record outside the table.
int CollectMarriedConsorts(CWifeList& list, const CGeneral* husband) {
  // Emptied before the test below, so a husband who is refused leaves an empty list and not the
  // caller's old entries.
  list.RemoveAll();
  if (!husband || husband->Index() >= kNone) return 0;
  return list.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, husband);
}

// Runs the test over the husband's married consorts and stops at the first that passes. A null
// husband, or one outside the table, gives an empty list and so false.
template <class Test>
bool AnyMarriedConsortOf(const CGeneral* husband, Test test) {
  CWifeList consorts;
  CollectMarriedConsorts(consorts, husband);
  for (const CWife* w : consorts)
    if (test(w)) return true;
  return false;
}

const char* const kStatusNames[] = {"국왕", "왕족", "친족", "사위", "동향", "타향"};
// Both tables are indexed by the kStatus constants 0 to 5 and must keep their order. kStatusNone
// is 255, so readers compare with kStatusOtherCulture before indexing.
const u8 kStatusWeights[] = {20, 15, 10, 10, 5, 0};

}  // namespace

// ---- direct links ----

bool CGeneral::IsGrandfather(const CGeneral* other) const { return Names(m_grandfather, other); }

bool CGeneral::IsFather(const CGeneral* other) const { return Names(m_father, other); }

bool CGeneral::IsSon(const CGeneral* other) const { return other && Names(other->m_father, this); }

bool CGeneral::IsGrandson(const CGeneral* other) const { return other && Names(other->m_grandfather, this); }

// Compares the links and not the records, so brothers stay brothers after their father's death:
// two persons who both hold the dead id 612 still match. Just the value 500 is refused, as it
// would make all fatherless persons brothers.
bool CGeneral::IsBrother(const CGeneral* other) const {
  return other && other != this && m_father != kNone && m_father == other->m_father;
}

// An uncle is a son of his grandfather. His own father is one too and has to be excluded.
bool CGeneral::IsUncle(const CGeneral* other) const {
  return other && m_grandfather != kNone && !IsFather(other) && other->m_father == m_grandfather;
}

// The mirror of IsUncle: his own sons also have his father as grandfather, so they are excluded.
bool CGeneral::IsNephew(const CGeneral* other) const {
  return other && other->m_grandfather != kNone && !other->IsFather(this) && other->m_grandfather == m_father;
}

// ---- seniority ----

bool CGeneral::IsElderBrother(const CGeneral* other) const {
  if (!IsBrother(other)) return false;
  if (other->BirthYear() != BirthYear()) return other->BirthYear() < BirthYear();
  if (other->BirthSeason() != BirthSeason()) return other->BirthSeason() < BirthSeason();
  // Of persons 40 and 72 born in the same season, 72 is the elder: asked of 40 about 72 this gives
  // 40 < 72, true.
  return Index() < other->Index();
}

// Repeats the comparisons of IsElderBrother with the signs turned. Change both together, or two
// brothers could both be the elder.
bool CGeneral::IsYoungerBrother(const CGeneral* other) const {
  if (!IsBrother(other)) return false;
  if (other->BirthYear() != BirthYear()) return other->BirthYear() > BirthYear();
  if (other->BirthSeason() != BirthSeason()) return other->BirthSeason() > BirthSeason();
  return other->Index() < Index();
}

// ---- ties through the king's daughters ----

bool CGeneral::IsKingsSonInLaw() const {
  const CGeneral* king = King();
  return king && king != this && IsSonInLaw();
}

CGeneral* CGeneral::FatherInLaw() const { return IsKingsSonInLaw() ? King() : nullptr; }

// Holds just for the king whom the other serves now; a change of nation ends the tie even while
// the flag is still set.
bool CGeneral::IsSonInLaw(const CGeneral* other) const {
  return other && other->King() == this && other->IsKingsSonInLaw();
}

bool CGeneral::IsFatherInLaw(const CGeneral* other) const { return other && other->IsSonInLaw(this); }

// Reached through the father and not the mother: when the father is his king's son-in-law, that
// king is the grandfather. A father link that names no record gives false.
bool CGeneral::IsMaternalGrandfather(const CGeneral* other) const {
  const CGeneral* father = Father();
  return other && father && father->IsKingsSonInLaw() && father->King() == other;
}

bool CGeneral::IsMaternalGrandson(const CGeneral* other) const {
  return other && other->IsMaternalGrandfather(this);
}

// ---- ties through consorts ----

bool CGeneral::IsSister(const CWife* consort) const {
  return consort && m_father != kNone && m_father == consort->FatherIndex();
}

bool CGeneral::IsAunt(const CWife* consort) const {
  return consort && m_grandfather != kNone && m_grandfather == consort->FatherIndex();
}

// The consort's father is looked up as a record here, so a dead id gives no niece, whereas
// IsSister and IsAunt compare the bare links and still match.
bool CGeneral::IsNiece(const CWife* consort) const {
  return consort && IsBrother(LinkedPerson(consort->FatherIndex()));
}

// The husband must carry the son-in-law flag toward his own king; one who married an aunt without
// it does not count.
bool CGeneral::IsUncleByMarriage(const CGeneral* other) const {
  return other && other->IsKingsSonInLaw() && AnyMarriedConsortOf(other, [this](const CWife* w) { return IsAunt(w); });
}

bool CGeneral::IsNieceHusband(const CGeneral* other) const {
  return other && other->IsKingsSonInLaw() &&
         AnyMarriedConsortOf(other, [this](const CWife* w) { return IsNiece(w); });
}

bool CGeneral::IsSisterHusband(const CGeneral* other) const {
  return other && other->IsKingsSonInLaw() &&
         AnyMarriedConsortOf(other, [this](const CWife* w) { return IsSister(w); });
}

bool CGeneral::IsWifesBrother(const CGeneral* other) const { return other && other->IsSisterHusband(this); }

// ---- the king's family ----

bool CGeneral::IsRoyal() const {
  // King() of a king is he himself, and he is none of his own relatives, so he has to be answered
  // for here.
  if (IsKing()) return true;
  const CGeneral* king = King();
  return king && (king->IsFather(this) || king->IsSon(this) || king->IsGrandfather(this) || king->IsGrandson(this));
}

bool CGeneral::IsKinOfKing() const {
  const CGeneral* king = King();
  return king && king != this && IsRelative(king);
}

bool CGeneral::IsRelative(const CGeneral* other) const {
  // Just this person's own state is tested; the other may be any record.
  if (!IsInUse() || !other) return false;
  return IsFatherOrSon(other) || IsBrother(other) || IsUncle(other) || IsNephew(other) || IsSonInLaw(other) ||
         IsFatherInLaw(other) || IsGrandfather(other) || IsGrandson(other);
}

bool CGeneral::ServesSameKing(const CGeneral* other) const {
  return other && (other == this || King() == other->King());
}

// Without a king this and IsOtherCultureThanKing are both false, which is how StatusClass comes to
// its final kStatusNone.
bool CGeneral::IsSameCultureAsKing() const {
  const CGeneral* king = King();
  return king && (king == this || OriginCulture() == king->OriginCulture());
}

bool CGeneral::IsOtherCultureThanKing() const {
  const CGeneral* king = King();
  return king && king != this && OriginCulture() != king->OriginCulture();
}

bool CGeneral::IsSameCulture(const CGeneral* other) const { return other && OriginCulture() == other->OriginCulture(); }

// ---- standing ----

u8 CGeneral::StatusClass() const {
  // The order of the tests breaks the ties: a royal son-in-law is a son-in-law.
  if (IsFree() || IsAwaitingDebut()) return kStatusNone;
  if (IsKing()) return kStatusKing;
  if (IsKingsSonInLaw()) return kStatusSonInLaw;
  // Has to come before the kin test, because IsRelative accepts fathers, sons and grandsons too
  // and would make them kin.
  if (IsRoyal()) return kStatusRoyal;
  if (IsKinOfKing()) return kStatusKin;
  // Placed after the family tests, so a king's young son is royal while a child without a tie to
  // the king has no class.
  if (IsChild()) return kStatusNone;
  if (IsSameCultureAsKing()) return kStatusSameCulture;
  if (IsOtherCultureThanKing()) return kStatusOtherCulture;
  return kStatusNone;
}

u8 CGeneral::StatusWeight() const {
  const u8 status = StatusClass();
  return status <= kStatusOtherCulture ? kStatusWeights[status] : u8(0);
}

const char* CGeneral::StatusClassName(u32 statusClass) {
  return statusClass <= kStatusOtherCulture ? kStatusNames[statusClass] : "";
}

// Royal blood is tested first here, unlike in StatusClass: a royal son-in-law has the class of a
// son-in-law but may hold 1000, not 800.
u16 CGeneral::MaxSoldiers() const {
  if (IsRoyal()) return 1000;
  if (IsKingsSonInLaw() || IsKinOfKing()) return 800;
  return 600;
}

// ---- the son-in-law flag ----

bool CGeneral::UpdateSonInLawFlag(const CGeneral* king) {
  // Cleared first, so a null king, or the person himself as king, leaves the flag off.
  SetSonInLaw(false);
  if (king && king != this) {
    const u16 kingIndex = king->Index();
    // A king with index 500 is refused, since a consort whose father link is 500 for none would
    // otherwise match him.
    SetSonInLaw(kingIndex < kNone &&
                AnyMarriedConsortOf(this, [kingIndex](const CWife* w) { return w->FatherIndex() == kingIndex; }));
  }
  // Comes after the flag is settled, because losing it can lower MaxSoldiers from 800 to 600. It
  // runs whether or not the flag changed.
  if (CUnit* unit = Unit()) {
    u8 kind = 0;
    // The kind is checked before the cast, as a person may also lead a unit that is no army.
    if (unit->Kind(kind) == kUnitKindArmy) static_cast<CArmyUnit*>(unit)->CutToCommandLimit();
  }
  return IsSonInLaw();
}

void CGeneral::RefreshSonInLaw() {
  const CGeneral* king = King();
  // Without a king in use the flag is left as it was, not cleared.
  if (IsInUse() && king && king->IsInUse()) UpdateSonInLawFlag(king);
}

// ---- counts ----

int CGeneral::CountSons(bool childrenOnly) const {
  const u16 me = Index();
  // The spare record has index 500, the same value as no father; without this test every
  // fatherless person would be its son.
  if (me >= kNone) return 0;
  int n = 0;
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->m_father != me) continue;
    if (p->IsChild() || (!childrenOnly && p->IsGeneral())) ++n;
  }
  return n;
}

// Wider than CountSons: without the flag it also accepts sons who are free persons, kings or
// waiting for their debut. It can therefore be true while CountSons gives 0.
bool CGeneral::HasSon(bool childrenOnly) const {
  const u16 me = Index();
  if (me >= kNone) return false;
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->m_father == me && p->IsInUse() && (!childrenOnly || p->IsChild())) return true;
  }
  return false;
}

int CGeneral::CountDaughters(bool youngOnly) const {
  if (!IsKing() || Index() >= kNone) return 0;
  int n = 0;
  for (u32 i = 0; i < kDaughterCount; ++i) {
    const CDaughter* d = g_World.Daughter(i);
    if (d->IsInUse() && d->Father() == this && (!youngOnly || d->IsChild())) ++n;
  }
  return n;
}

int CGeneral::CountWives() const {
  CWifeList consorts;
  return CollectMarriedConsorts(consorts, this);
}

// ---- pupils ----

bool CGeneral::ReleasePupil() {
  // Releases one person per call and looks at everyone in use with this tutor, not just at
  // children as Pupil does. The link is cleared before returning, so a caller may repeat the call
  // until it gives false.
  const u16 me = Index();
  if (me >= kNone) return false;
  const CGeneral* king = King();
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p == this || !p->IsInUse() || p->m_tutor != me) continue;
    if (king && p->IsSubjectOf(king)) continue;
    p->SetTutor(kNone);
    return true;
  }
  return false;
}
