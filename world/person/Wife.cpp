/*
 * Keeps the records of consorts: fills a free one for a husband, hands her to another man and
 * frees her again, and answers questions of kinship that decide whom she may marry. The records
 * are linked by person index, and the state byte tells a used record from a free one. A new
 * husband always means a new marriage year and no pregnancy, and her daughters are released before
 * she changes hands. The CGeneral methods at the end walk the whole table to pass on or take over
 * a man's consorts.
 */
#include "world/person/Wife.h"

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "platform/dialog/Dialog.h"
#include "turn/Turn.h"
#include "world/text/Message.h"
#include "world/World.h"

// Husband 0 is a valid person index, so in a fresh record only the state 0 shows that she belongs
// to nobody.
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
  // Takes the full fixed width, so bytes behind a short name's end count as well; only the extra
  // closing byte is left out.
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
  // A marriage year ahead of the current one gives 0 instead of wrapping below zero. The wedding
  // year itself counts: married in 1200, she has 4 years in 1203.
  if (m_husband >= kNoPerson || m_marriageYear > year) return 0;
  return static_cast<u16>(year - m_marriageYear + 1);
}

u8 CWife::OriginCulture() const { return g_World.Area(m_originArea)->CultureZone(); }

u8 CWife::Index() const { return g_World.IndexOf(this); }

u8& CWife::Index(u8& out) const { return out = Index(); }

CGeneral* CWife::Father() const { return m_father < kNoPerson ? g_World.General(m_father) : nullptr; }

CArea* CWife::OriginArea() const { return g_World.Area(m_originArea); }

CWife* FindWifeById(u8 id) {
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* w = g_World.Wife(i);
    // The search stops at the first match even if that record is free. Id 255 is shared by
    // consorts made in play and by free slots, so it cannot single out one of them.
    if (w->Id() == id) return w->IsInUse() ? w : nullptr;
  }
  return nullptr;
}

// ---- family ----

namespace {

constexpr u8 kStayYearsBySkill[10] = {40, 40, 30, 30, 30, 20, 20, 10, 35, 15};

constexpr int kBoxSay = 8;
constexpr int kBoxAsk = 1;
constexpr int kNoEffect = -1;

// A marriage made now: the year, at least 1188.
void StoreMarriageYear(CWife* consort) {
  const u16 year = g_World.Year();
  consort->MarriageYearField().Assign(year < 1188 ? u16(1188) : year);
}

}  // namespace

bool CWife::IsDaughterOf(const CGeneral* person) const {
  return person && m_father < kNoPerson && m_father == person->Index();
}

bool CWife::IsGranddaughterOf(const CGeneral* person) const {
  const CGeneral* father = Father();
  return person && father && father->FatherIndex() < kNoPerson && father->FatherIndex() == person->Index();
}

bool CWife::MayMarry(const CGeneral* person) const {
  if (!person) return false;
  const u16 index = person->Index();
  if (index >= kNoPerson || m_husband == index) return false;
  // The first test keeps an unmarried consort, whose link is 500, from matching a person whose
  // father or grandfather is also 500. It is the present husband's sons and grandsons who are
  // refused here.
  if (m_husband < kNoPerson && (m_husband == person->FatherIndex() || m_husband == person->GrandfatherIndex()))
    return false;
  if (IsDaughterOrGranddaughterOf(person)) return false;
  return !person->IsSister(this);
}

bool CWife::HasDaughter() const {
  for (u32 i = 0; i < kDaughterCount; ++i)
    if (g_World.Daughter(i)->Mother() == this) return true;
  return false;
}

u16 CWife::StayYears() const {
  // Skill 10, meaning none, lies outside the table and gives 0. Skill 8 gives 35, and a husband's
  // city with medicine 70 adds (70 + 50) / 10 = 12, so 47 years.
  u16 years = m_skill < 10 ? kStayYearsBySkill[m_skill] : u16(0);
  const CGeneral* husband = Husband();
  if (const CCity* city = husband ? husband->City() : nullptr)
    years = static_cast<u16>(years + (city->TechLevel(CCity::kTechMedicine) + 50) / 10);
  return years;
}

// ---- speech ----

void CWife::Say(const char* text) { ShowConsortMessage(this, text, kBoxSay, kNoEffect); }

bool CWife::Ask(const char* text) { return ShowConsortMessage(this, text, kBoxAsk, kNoEffect) == IDOK; }

// ---- making, moving and ending consorts ----

void CWife::CreateFor(CGeneral* husband) {
  if (!husband) return;
  // Wipes whatever the slot held, so it must come before the fields are set; the origin area in
  // turn must be set before PickFace, which draws on it.
  Clear();
  SetOriginArea(husband->OriginAreaIndex());
  SetHusband(husband->Index());
  m_father = kNoPerson;
  const CCity* city = husband->City();
  SkillField().Assign(city ? city->LeadingTech() : 0u);
  StateAssign(kStateMarried);
  EndPregnancy();
  m_id = kIdMadeInPlay;
  MarriageYearField().Assign(g_World.Year());
  m_face = PickFace();
  CWomanNamer namer(this);
}

void CWife::RemarryTo(CGeneral* newHusband) {
  if (IsFreeSlot() || !newHusband) return;
  // Saved because Clear wipes both. The daughters are released first, while this record is still
  // their mother's, and Clear also ends any pregnancy.
  const u8 area = m_originArea;
  const u8 skill = m_skill;
  ReleaseDaughters();
  Clear();
  StateAssign(kStateMarried);
  SetHusband(newHusband->Index());
  m_father = kNoPerson;
  m_id = kIdMadeInPlay;
  m_originArea = area;
  m_skill = skill;
  StoreMarriageYear(this);
  m_face = PickFace();
  SetBuiltIn(true);
  CWomanNamer namer(this);
}

void CWife::ReleaseDaughters() {
  for (u32 i = 0; i < kDaughterCount; ++i) {
    CDaughter* daughter = g_World.Daughter(i);
    if (daughter->Mother() == this) daughter->Clear();
  }
}

void GivesWifeIfNone(CGeneral* person) {
  if (!person || person->HasWife()) return;
  if (CWife* consort = g_World.FreeWifeSlot()) consort->CreateFor(person);
}

void CGeneral::PassConsortsTo(CGeneral* heir) {
  const u16 me = Index();
  if (me >= kNoPerson) return;
  bool any = false;
  // Each consort goes to the heir or, without one, becomes a free slot. An heir who receives
  // nobody gets a newly made wife, if he has none and a slot is free.
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* consort = g_World.Wife(i);
    if (!consort->IsInUse() || consort->HusbandIndex() != me) continue;
    any = true;
    if (heir)
      consort->RemarryTo(heir);
    else
      consort->Clear();
  }
  if (!any && heir) GivesWifeIfNone(heir);
}

int CGeneral::TakeWivesOf(CGeneral* other, bool tell) {
  if (!IsInUse() || HasBattleMark() || !other) return 0;
  // He must be in a city, either among its generals or with his unit there, to take anyone.
  if (!IsInCityGenerals() && !IsUnitInCity()) return 0;
  const u16 me = Index();
  const u16 from = other->Index();
  if (me >= kNoPerson || from >= kNoPerson) return 0;
  int taken = 0;
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* consort = g_World.Wife(i);
    // MayMarry also refuses her present husband, so a call with the same person on both sides
    // takes nobody.
    if (!consort->IsMarried() || consort->HusbandIndex() != from || !consort->MayMarry(this)) continue;
    // Unlike RemarryTo, this keeps her name, face and father; only the marriage itself starts
    // afresh.
    consort->SetHusband(me);
    consort->EndPregnancy();
    consort->ReleaseDaughters();
    StoreMarriageYear(consort);
    AddClanScore(Nation());
    if (tell) {
      theSoundManager.PlayEffect(50, FALSE, 1, 0);
      GameMessage("%s", MessageTextPPSS(3180, other, this, consort->Name(), ""));
    }
    // The loss of a wife can change whether he still counts as a son-in-law, so his mark is worked
    // out again after each one.
    other->RefreshSonInLaw();
    ++taken;
  }
  if (other->IsKing())
    if (CNation* nation = other->Nation()) nation->SetReignSeasons(0);
  return taken;
}
