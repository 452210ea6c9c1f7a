// Pregnancy and birth: the child a consort expects, the two historical sons of their
// scenarios, and everything a birth sets in a newborn son or daughter.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "turn/Turn.h"
#include "world/person/LifeServices.h"
#include "world/text/Message.h"
#include "world/WorldRules.h"
#include "world/World.h"

namespace {

constexpr u8 kPregnancyAtConception = 5;
constexpr u16 kSonChance = 60;
constexpr u8 kChildrenMax = 255;
constexpr u32 kCultureCount = 7;

// The chance in percent of a gifted son by his father's culture (rows) and his mother's.
constexpr u8 kGiftedChance[kCultureCount][kCultureCount] = {
    {0, 2, 2, 4, 6, 11, 15},
    {2, 0, 2, 2, 8, 11, 15},
    {7, 2, 0, 6, 3, 8, 14},
    {7, 2, 0, 6, 3, 8, 14},
    {14, 8, 6, 2, 0, 2, 8},
    {15, 11, 3, 7, 2, 0, 2},
    {15, 11, 6, 4, 2, 2, 0},
};

// The technology that feeds each specialty, in talents-bit order.
constexpr u32 kSpecialtyTech[CGeneral::kSpecialtyCount] = {
    CCity::kTechAgriculture,  // agriculture
    CCity::kTechCrafts,       // commerce
    CCity::kTechArchitecture, // construction
    CCity::kTechArt,          // culture
    CCity::kTechScholarship,  // diplomacy
    CCity::kTechMedicine,     // recruiting
    CCity::kTechHerding,      // mobility
    CCity::kTechAgriculture,  // charge
    CCity::kTechWeapons,      // volley
    CCity::kTechCrafts,       // fire attack
    CCity::kTechArchitecture, // siege
    CCity::kTechTactics,      // ambush
};

// The sound of a birth in a player's family, looped while the mother speaks.
constexpr int kBirthEffect = 10;

// The two sons whom history gives their fathers.
struct CHistoricalBirth {
  u32 scenario;
  u8 consortId;
  u32 event;
  u16 sonId;
  u16 husbandId;
  u8 nationCode;
};
// The row number also selects the condition and the event in g_PersonLifeServices, so rows must
// stay in the same order as those two tables.
constexpr CHistoricalBirth kHistoricalBirths[2] = {
    {0, 17, 50, 337, 32, 19},
    {2, 29, 51, 287, 285, 0},
};

// Without a city the level counts as 0, so the formulas below still work for a father whose nation
// has no capital.
u32 LevelOf(const CCity* city, u32 technology) { return city ? city->TechLevel(technology) : 0u; }

// A year of birth as the records keep it: 0 stands for 1100 and 65535 for 1500.
u16 BirthYearNow() {
  const u16 year = g_World.Year();
  return year == 0 ? u16(1100) : year == 0xFFFF ? u16(1500) : year;
}

// Stops at 255 instead of wrapping to 0, and does nothing for a husband without a nation.
void CountChildOf(const CGeneral* husband) {
  CNation* nation = husband ? husband->Nation() : nullptr;
  if (!nation) return;
  u8& children = nation->ChildrenAtAccessionField();
  if (children < kChildrenMax) ++children;
}

}  // namespace

void CWife::Conceive() {
  // Clears what an earlier pregnancy left, so that son and daughter are not both expected.
  EndPregnancy();
  PregnancyAssign(kPregnancyAtConception);
  // A son needs a free person record as well as the roll. If the roll succeeds but the table is
  // full, she expects a daughter instead, and if that table is full too, the pregnancy is ended.
  if (Chance(kSonChance) && CountPersonsInUse() < kPersonCount) {
    SetExpectsSon(true);
    return;
  }
  if (CountDaughtersInUse() >= kDaughterCount) {
    EndPregnancy();
    return;
  }
  SetExpectsDaughter(true);
}

void CWife::AnnounceBirth(u32 message) {
  CGeneral* husband = Husband();
  if (const CCity* city = husband ? husband->City() : nullptr) city->NotifyMainWindow(false);
  theSoundManager.PlayEffect(kBirthEffect, TRUE, 1, 0);
  Say(MessageTextWP(message, this, husband));
  theSoundManager.StopEffect(kBirthEffect, 0, TRUE);
}

bool CWife::GiveHistoricalBirth() {
  CGeneral* husband = Husband();
  if (!husband || !husband->IsKing()) return false;
  const CNation* nation = husband->Nation();
  for (u32 k = 0; k < 2; ++k) {
    const CHistoricalBirth& birth = kHistoricalBirths[k];
    if (g_World.Option(kOptionScenario) != birth.scenario || m_id != birth.consortId) continue;
    // The son must not exist yet and his event must not have run, otherwise the same historical
    // person would appear twice.
    if (g_World.IsEventDone(birth.event) || FindGeneralById(birth.sonId)) continue;
    if (husband->Id() != birth.husbandId || !nation || nation->Code() != birth.nationCode) continue;
    if (g_PersonLifeServices.m_birthCondition[k]() == 0) continue;
    const bool player = husband->IsUnderPlayer();
    if (player) AnnounceBirth(2073);
    g_PersonLifeServices.m_birthEvent[k]();
    EndPregnancy();
    // The event function returns nothing, so the son is looked up by his id afterwards. He may be
    // missing, but true is still returned, which keeps GiveBirthToSon from adding an ordinary son.
    CGeneral* son = FindGeneralById(birth.sonId);
    if (player && son) g_PersonLifeServices.m_educatePrince(son);
    return true;
  }
  return false;
}

bool CWife::GiveBirthToSon() {
  if (GiveHistoricalBirth()) return true;
  CGeneral* son = g_World.FreePersonSlot();
  // The pregnancy ends even when no slot was found: the table can have filled up since conception,
  // and the child is then dropped rather than kept waiting.
  EndPregnancy();
  if (!son) return false;
  CountChildOf(Husband());
  return BearSon(son);
}

bool CWife::GiveBirthToDaughter() {
  CDaughter* daughter = g_World.FreeDaughterSlot();
  EndPregnancy();
  if (!daughter) return false;
  CountChildOf(Husband());
  return BearDaughter(daughter);
}

u32 CWife::ChildAbility(const CCity* city, u32 technology, u32 fatherValue, bool gifted) const {
  u32 base = 50;
  // A gifted son's base ignores his father. Otherwise, if his mother's skill is this very
  // technology, the base stays at 50; in the remaining case a father with 90 and a draw of 3 gives
  // 90 / 3 + 10 * 4 = 70.
  if (gifted)
    base = (Random(3) + 4u) * 10u;
  else if (m_skill != technology)
    base = fatherValue / 3 + 10u * (Random(4) + 1u);
  const u32 level = LevelOf(city, technology);
  // The city adds a fixed and a random part: level 60 adds 10 and a draw from Random(15).
  u32 value = level / 6 + base + Random(static_cast<u16>(level / 4));
  if (value > 100) value = 100;
  // After the cap at 100, high values lose a small draw, so 100 with a draw of 3 ends as 97.
  // Results of 90 and below are not touched.
  if (value >= 91) value -= Random(5);
  return value;
}

u32 CWife::ChildAptitude(const CCity* city, u32 technology, bool flag) const {
  // The flag lifts the lowest draw from 0 to 2. The city then adds one point per 45 levels, so
  // level 90 adds 2.
  const u32 draw = flag ? Random(3) + 2u : Random(5);
  return draw + LevelOf(city, technology) / 45;
}

bool CWife::ChildSpecialtyChance(const CCity* city, u32 technology, bool gifted) const {
  // A matching skill of the mother or a gifted son gives 70 percent whatever the city's level.
  // Otherwise level 100 gives 20 percent, and a level below 5 gives none.
  if (m_skill == technology || gifted) return Chance(70);
  return Chance(static_cast<u16>(LevelOf(city, technology) / 5));
}

bool CWife::BearSon(CGeneral* son) {
  CGeneral* father = Husband();
  if (!son || !father) return false;
  const CNation* nation = father->Nation();
  // The capital of the father's nation feeds the rolls below, not the city he lives in.
  const CCity* capital = nation ? nation->Capital() : nullptr;
  const u8 fatherCulture = father->OriginCulture();
  const u8 motherCulture = OriginCulture();
  // The range tests guard the table lookup. Father 0 with mother 6 gives 15 percent, father 6 with
  // mother 1 gives 11.
  const bool gifted = fatherCulture < kCultureCount && motherCulture < kCultureCount &&
                      Chance(kGiftedChance[fatherCulture][motherCulture]);

  // Reset has to come before the fields are filled, or it would wipe them.
  son->Reset();
  son->IdField() = CGeneral::kIdMadeInPlay;
  son->SetOriginArea(m_originArea);
  son->SetBirthSeason(g_World.Season());
  son->SetBirthYear(BirthYearNow());

  // Signed, because the deductions can exceed the draw: 5 - 4 for a mother skilled in medicine - 2
  // for level 90 is -1, which is stored as 0. Unsigned arithmetic would wrap to a huge value.
  s32 mortality = Random(8);
  if (m_skill == CCity::kTechMedicine) mortality -= 4;
  mortality -= static_cast<s32>(LevelOf(capital, CCity::kTechMedicine) / 45);
  son->MortalityAssign(mortality > 0 ? static_cast<u32>(mortality) : 0u);

  son->SetPolitics(ChildAbility(capital, CCity::kTechScholarship, father->Politics(), gifted));
  son->SetBattle(ChildAbility(capital, CCity::kTechWeapons, father->Battle(), gifted));
  son->SetWits(ChildAbility(capital, CCity::kTechTactics, father->Wits(), gifted));

  son->LoyaltyField().Assign(80u + Random(20));
  son->KindAssign(CGeneral::kKindChild);
  son->SetCity(CGeneral::kNoCity);

  // Each aptitude has one culture of the mother that guarantees the better draw, except the last,
  // which looks at her origin area. A gifted son has the better draw in all four.
  son->SetTroopAptitude(0, ChildAptitude(capital, CCity::kTechTactics, motherCulture == 5 || gifted));
  son->SetTroopAptitude(1, ChildAptitude(capital, CCity::kTechHerding, motherCulture == 2 || gifted));
  son->SetTroopAptitude(2, ChildAptitude(capital, CCity::kTechWeapons, motherCulture == 0 || gifted));
  son->SetTroopAptitude(3, ChildAptitude(capital, CCity::kTechNavigation, m_originArea == 36 || gifted));

  son->ServiceYearField().Assign(g_World.Year());
  son->PositionField() = capital ? capital->Position() : father->Position();
  for (u32 i = 0; i < CGeneral::kSpecialtyCount; ++i)
    if (ChildSpecialtyChance(capital, kSpecialtyTech[i], gifted)) son->GainSpecialty(i);

  son->PersonalityAssign(Random(8));
  son->FatherField() = father->Index();
  son->GrandfatherField() = father->FatherIndex();
  son->SetTroopType(Random(7));

  // Named first: the player's name entry may replace the name, never leave it empty.
  CGeneralNamer namer(son);
  if (father->IsUnderPlayer()) {
    AnnounceBirth(2073);
    // When the name entry returns 0, a message reports the name he already has from the namer.
    if (AskGeneralName(son, this) == 0) GameMessage("%s", MessageTextS(231, son->Name()));
    // Parents of one culture leave nothing to decide, so the mother only names the region. With
    // two cultures the player is asked how the son is to be educated.
    if (motherCulture == fatherCulture)
      Say(MessageTextSS(239, son->Name(), CultureRegionName(fatherCulture)));
    else
      AskEducationPolicy(son, this);
  }
  son->FaceField() = son->PickFace();
  if (father->IsKing() && father->IsUnderPlayer()) g_PersonLifeServices.m_educatePrince(son);
  return true;
}

bool CWife::BearDaughter(CDaughter* daughter) {
  CGeneral* father = Husband();
  if (!daughter || !father) return false;
  // Clear sets the state to free and the birth year to its default, so the fields are filled after
  // it.
  daughter->Clear();
  daughter->SetMother(Index());
  daughter->BirthYearField() = BirthYearNow();
  // Mother and Father return nothing while the slot is free, so the state and the mother have to
  // be set before the naming and the dialogs can follow her links.
  daughter->StateAssign(CDaughter::kStateChild);
  // Named first, as a son is.
  CWomanNamer::CWomanNamerForDaughter(daughter);
  if (father->IsUnderPlayer()) {
    AnnounceBirth(2074);
    AskDaughterName(daughter, this);
  }
  return true;
}
