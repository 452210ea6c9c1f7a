// The player's created rulers entering a new game, and their capitals' first facilities.
#include "turn/newruler/CreatedRulers.h"

#include <algorithm>
#include <array>

#include "app/boxes/GameMessages.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/Turn.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Turns the used slots of the new-ruler store into nations with a capital, a king and generals,
// then gives those capitals facilities. AddCreatedRulers selects one slot at a time, and the
// creation functions read that selection, so it must stand until the slot is finished. Within a
// slot the nation comes first, then the city, the king and the generals, because the later records
// take indices, technology levels and the liege from the earlier ones. PlaceCreatedRulerFacilities
// is a separate pass that finds the capitals again by city code 255 and recognises a beginner's by
// its defence.
constexpr u8 kCreatedCode = 255;
constexpr u8 kFirstCreatedNationCode = 53;
constexpr u8 kNoRecord = 80;
constexpr u8 kNoEpithet = 103;
constexpr int kSeaSearchSteps = 10;
constexpr u8 kStyleCount = 7;
constexpr u8 kTechLevelMax = 200;
constexpr u8 kTechFloor = 20;
constexpr u32 kBranchCount = 24;

// The technology a building style favours (styles 0..6).
constexpr u8 kPreferredTech[kStyleCount] = {CCity::kTechArt,       CCity::kTechScholarship, CCity::kTechHerding,
                                            CCity::kTechAgriculture, CCity::kTechMedicine,  CCity::kTechCrafts,
                                            CCity::kTechArchitecture};
// The facility a technology 2..9 builds.
constexpr u8 kFacilityOfTech[CCity::kTechCount] = {1, 2, 3, 4, 12, 5, 6, 7, 8, 9};

// Styles that unlock a troop branch: bit s for style s; 0xFF every style.
constexpr u8 kEveryStyle = 0xFF;
constexpr u8 Style(int s) { return static_cast<u8>(1u << s); }
constexpr u8 kBranchStyles[kBranchCount] = {
    kEveryStyle, 0, Style(5), Style(0), 0, 0, Style(6), kEveryStyle,  // 0..7
    0, 0, Style(1), Style(4), Style(5) | Style(6), 0, Style(4), Style(5),  // 8..15
    Style(0), Style(2), Style(4), Style(3), 0, 0, 0, 0,  // 16..23
};

constexpr u8 kFacilityDowntown = 10;
constexpr u8 kFacilityVillage = 11;
constexpr u8 kFacilityFarm = 1;
constexpr u8 kFacilityRanch = 2;

u8 Clamp8(s32 v) { return static_cast<u8>(v < 0 ? 0 : v > 8 ? 8 : v); }

// Mortality drawn against the city's medicine: one step less above the age.
u8 DrawMortality(const CGeneral* person, const CCity* city, u32 olderThan) {
  // The roll gives 0..3 and each full ten levels of medicine take one off: a roll of 3 at medicine
  // 20 leaves 1, or 0 for a person past the age. The sum can fall below zero, so it is clamped
  // before it becomes a u8.
  s32 m = Random(4) - city->TechLevel(CCity::kTechMedicine) / 10;
  if (person->Age() > olderThan) --m;
  return Clamp8(m);
}

u8 DrawTechLevel(u32 t, u8 type, u8 style) {
  // Two rolls sum to 0..45, the middle values likeliest, and one draw in twenty adds up to 10. The
  // type then adds up to 9, or 7 for arms, and the style's own technology up to 5. The highest
  // possible result is 69, well under kTechLevelMax.
  s32 v = Random(23) + Random(24);
  if (Random(20) == 0) v += Random(11);
  const bool culture = t == CCity::kTechArt || t == CCity::kTechScholarship || t == CCity::kTechCrafts;
  const bool economy = t == CCity::kTechAgriculture || t == CCity::kTechHerding || t == CCity::kTechArchitecture;
  const bool arms = t == CCity::kTechWeapons || t == CCity::kTechTactics || t == CCity::kTechMedicine;
  switch (type) {
    case CNewRulerStore::kTypeCulture:
      if (culture) v += Random(10);
      break;
    case CNewRulerStore::kTypeEconomy:
      if (economy) v += Random(10);
      break;
    case CNewRulerStore::kTypeBeginner:
      break;
    default:
      if (arms) v += Random(8);
      break;
  }
  // The range test comes first so that a style of 7 or more doesn't index past the table.
  if (style < kStyleCount && t == kPreferredTech[style]) v += Random(6);
  return static_cast<u8>(v < kTechLevelMax ? v : kTechLevelMax);
}

bool SeaWithin(const CMapPoint& centre, int steps) {
  CMapPointList cells;
  cells.CollectWithin(centre, steps);
  for (const CMapPoint& p : cells)
    if (IsMapPointInMap(p) && (IsSeaAt(p) || IsBayAt(p))) return true;
  return false;
}

using CSpecialtyChance = s32 (*)(s32 value, int candidate);

// Walks a list of six: the specialty with the chance, until max are given.
void WalkList(CGeneral* person, const u8* list, int max, s32 value, CSpecialtyChance chance) {
  // The value was computed by the caller before the walk, so a specialty gained here doesn't
  // change the later chances. The walk may end with fewer than max, or with none, when the rolls
  // fail.
  int given = 0;
  for (int c = 1; c <= 6 && given < max; ++c) {
    // A rule may return a negative number, such as 10 - 20 = -10; without the floor the cast to
    // u16 would make it 65526.
    const s32 p = chance(value, c);
    if (Chance(static_cast<u16>(p < 0 ? 0 : p))) {
      person->GainSpecialty(list[c - 1]);
      ++given;
    }
  }
}

s32 DomesticValue(const CGeneral* p) { return (p->Politics() + p->Wits()) / 2; }
s32 BattleValue(const CGeneral* p) { return (p->Battle() + p->Wits()) / 2; }

}  // namespace

// An average below 30 gets 15 added, so 20 becomes a chance of 35 while 30 stays 30.
void DrawSpecialtiesType0(CGeneral* person, const u8* domestic, const u8* battle) {
  WalkList(person, domestic, 2, DomesticValue(person), [](s32 d, int) { return d < 30 ? d + 15 : d; });
  WalkList(person, battle, 2, BattleValue(person), [](s32 m, int) { return m < 30 ? m + 15 : m; });
}

// A domestic average of 40 is raised to 55 and a battle average of 61 to 76; 50 and 60 themselves
// stay as they are.
void DrawSpecialtiesType1(CGeneral* person, const u8* domestic, const u8* battle) {
  WalkList(person, domestic, 1, DomesticValue(person), [](s32 d, int) { return d < 50 ? d + 15 : d; });
  WalkList(person, battle, 2, BattleValue(person), [](s32 m, int) { return m > 60 ? m + 15 : m; });
}

void DrawSpecialtiesType2(CGeneral* person, const u8* domestic, const u8* battle) {
  WalkList(person, domestic, 1, DomesticValue(person), [](s32 d, int) { return d; });
  WalkList(person, battle, 2, BattleValue(person), [](s32 m, int) { return m > 70 ? m + 15 : m; });
}

// The candidate number c is a place in the shuffled list, not a specialty number. At a domestic
// average of 65, places 1, 2 and 6 pass their threshold of 60 and get 80, while places 3 to 5 need
// more than 70 and keep 65.
void DrawSpecialtiesType3(CGeneral* person, const u8* domestic, const u8* battle) {
  WalkList(person, domestic, 2, DomesticValue(person), [](s32 d, int c) {
    const s32 t = c == 1 || c == 2 || c == 6 ? 60 : 70;
    return d > t ? d + 15 : d;
  });
  // A battle average of 40 drops to 20; below 20 the result is negative and WalkList takes it as
  // 0.
  WalkList(person, battle, 1, BattleValue(person), [](s32 m, int) { return m < 50 ? m - 20 : m; });
}

// The thresholds of type 3 are exchanged: at 65, places 3 to 5 get 80 and places 1, 2 and 6 keep
// 65.
void DrawSpecialtiesType4(CGeneral* person, const u8* domestic, const u8* battle) {
  WalkList(person, domestic, 2, DomesticValue(person), [](s32 d, int c) {
    const s32 t = c == 1 || c == 2 || c == 6 ? 70 : 60;
    return d > t ? d + 15 : d;
  });
  WalkList(person, battle, 1, BattleValue(person), [](s32 m, int) { return m; });
}

// The abilities play no part here: each candidate has a chance of 10 until two of its list are
// given.
void DrawSpecialtiesType5(CGeneral* person, const u8* domestic, const u8* battle) {
  WalkList(person, domestic, 2, 0, [](s32, int) { return s32{10}; });
  WalkList(person, battle, 2, 0, [](s32, int) { return s32{10}; });
}

void SetCreatedGeneralTraits(CGeneral* person, const CGeneral* model, u32 talentType) {
  // The abilities must be on the person before the specialties are drawn, since the
  // DrawSpecialties functions read them from the person and not from the model.
  person->SetPolitics(model->Politics());
  person->SetBattle(model->Battle());
  person->SetWits(model->Wits());
  for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t) {
    u32 a = 0;
    // Below type 5 one roll may gain an extra point: type 1 reaches 0..5, the others 0..4. From
    // type 5 on two rolls are added, again 0..5 but leaning toward the middle.
    if (talentType < 5) {
      const u16 w0 = talentType == 1 ? 5 : 4;
      const u16 w1 = talentType == 1 ? 3 : 4;
      a = Random(w0);
      if (Random(w1) == 0) ++a;
    } else {
      a = Random(4) + Random(3);
    }
    person->SetTroopAptitude(t, a);
  }
  std::array<u8, 6> domestic = {0, 1, 2, 3, 4, 5};
  std::array<u8, 6> battle = {6, 7, 8, 9, 10, 11};
  // Twelve draws shuffle each list, the domestic one first. Two equal positions use up a draw
  // without a swap.
  for (int draw = 0; draw < 24; ++draw) {
    const u16 i = Random(6);
    const u16 k = Random(6);
    if (i == k) continue;
    std::array<u8, 6>& list = draw < 12 ? domestic : battle;
    std::swap(list[i], list[k]);
  }
  // Clearing first means that the person ends with what this draw gives and nothing the record
  // held before. A talent type of 6 or more has no entry in the table and leaves the person
  // without specialties.
  for (u32 n = 0; n < CGeneral::kSpecialtyCount; ++n) person->LoseSpecialty(n);
  using CDraw = void (*)(CGeneral*, const u8*, const u8*);
  constexpr CDraw kDraws[6] = {DrawSpecialtiesType0, DrawSpecialtiesType1, DrawSpecialtiesType2,
                               DrawSpecialtiesType3, DrawSpecialtiesType4, DrawSpecialtiesType5};
  if (talentType < 6) kDraws[talentType](person, domestic.data(), battle.data());
}

// The first test that holds decides, so a strong sum hides the later ones: 60, 50 and 45 add up to
// 155 and lead to 3. When the favoured number isn't drawn the plain roll r stands. Age is read
// here, so the birth year has to be set before the call.
u8 PickPersonality(const CGeneral* person) {
  const u8 r = static_cast<u8>(Random(8));
  const u32 p = person->Politics(), b = person->Battle(), w = person->Wits();
  if (p + b + w > 150) return Chance(80) ? 3 : r;
  if (p > 60) return Chance(80) ? 1 : r;
  if (person->Age() > 40) return Chance(80) ? 5 : r;
  if (w > 60) return Random(2) != 0 ? 6 : r;
  if (b > 60) return Random(2) != 0 ? 0 : r;
  return r;
}

void InitCreatedNation(CNation* nation, CNewRulerStore* store) {
  const CNation* model = store->SelectedNation();
  // Provisional within AddCreatedRuler, which replaces it with the nation's own code.
  nation->CodeField() = kCreatedCode;
  nation->SetName(model != nullptr ? model->Name() : "");
  nation->SetCulture(model != nullptr ? model->Culture() : 0);
  const u32 self = nation->Index();
  // Relations are stored on both sides, so each value is written to the new nation and to the
  // other one; setting one side alone could leave the two disagreeing.
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* other = g_World.Nation(i);
    if (i == self || !other->Exists()) continue;
    nation->FriendshipRef(i).Set(10);
    other->FriendshipRef(self).Set(10);
    nation->TreatyTurnsRef(i).Set(0);
    other->TreatyTurnsRef(self).Set(0);
    nation->AllianceBitRef(i).Set(0);
    other->AllianceBitRef(self).Set(0);
  }
  nation->PactStateField() = 0;
  nation->PactPartnerField() = kNoRecord;
  nation->TargetField() = kNoRecord;
  nation->Cities().RemoveAll();
  nation->PowerField() = 0;
  nation->EpithetField() = kNoEpithet;
  nation->ClearReignStatistics();
  nation->SuccessionRelationField() = 0;
  nation->SetPredecessorName("");
  nation->ChildrenAtAccessionField() = 0;
  nation->AccessionYearField() = 0;
  nation->ReignSeasonsField() = 0;
}

CCity* CreateCapitalCity(CNewRulerStore* store) {
  CCity* city = g_World.FreeCitySlot();
  const CCity* model = store->SelectedCity();
  // Checked before anything is written, so a null result leaves the city record untouched. It also
  // comes when the slot has no city.
  if (city == nullptr || model == nullptr) return nullptr;
  const u8 type = store->SlotType();
  const bool beginner = type == CNewRulerStore::kTypeBeginner;
  // Unlike the nation's, this code stays 255: PlaceCreatedRulerFacilities finds the capital by it.
  city->CodeField() = kCreatedCode;
  city->SetName(model->Name());
  // Set before the scale, which is derived from it. PlaceCreatedRulerFacilities later takes a
  // defence above 300 as a beginner's, so the two amounts must stay on either side of that limit.
  city->DefenceField() = beginner ? 600 : 300;
  city->ScaleRef() = city->ScaleFromDefense();
  city->GoldField() = beginner ? 15000 : 5000;
  city->FoodRef() = beginner ? 30000 : 12000;
  for (u8 p = 0; p < CCity::kProductKinds; ++p) {
    city->ProductStockField(p) = 0;
    city->ProductStateField(p) = 0;
  }
  city->SoldiersField() = beginner ? 12000 : 4000;
  city->WoundedField() = 0;
  city->Position() = model->Position();
  city->SetStyle(model->Style());
  const u8 style = city->Style();
  for (u8 t = 0; t < CCity::kTechCount; ++t) {
    if (t == CCity::kTechNavigation) {
      // Navigation follows the site instead of type and style, which is why the position is set
      // above: 0..40 with sea or a bay within ten steps, else 0.
      city->TechLevelField(t) = SeaWithin(city->Position(), kSeaSearchSteps) ? static_cast<u8>(Random(21) + Random(21)) : 0;
      continue;
    }
    city->TechLevelField(t) = DrawTechLevel(t, type, style);
  }
  u8& farming = city->TechLevelField(CCity::kTechAgriculture);
  u8& herding = city->TechLevelField(CCity::kTechHerding);
  // At least one food technology reaches 20. With farming 12 and herding 15 herding is raised; a
  // tie also goes to herding, which agrees with the choice of a ranch in PlaceCapitalFacilities.
  if (farming < kTechFloor && herding < kTechFloor) (farming > herding ? farming : herding) = kTechFloor;
  // The best technology from weapons on is lifted to 20 as well, so the facility list, which stops
  // below that level, has at least one to build from. The first of equals is taken.
  u8 best = CCity::kTechWeapons;
  for (u8 t = CCity::kTechWeapons + 1; t < CCity::kTechCount; ++t)
    if (city->TechLevel(t) > city->TechLevel(best)) best = t;
  if (city->TechLevel(best) < kTechFloor) city->TechLevelField(best) = kTechFloor;
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) city->CultureItemSlotField(i) = CCity::kNoCultureItem;
  city->TitlesField() = static_cast<u16>(city->TitlesField() & ~BitsMask<u16>(0, 9));
  // Bits 0..7 are cleared and bit 3 is set again; the upper byte is kept.
  city->FlagsField() = static_cast<u16>((city->FlagsField() & ~BitsMask<u16>(0, 7)) | BitsMask<u16>(3, 3));
  // Locking first removes whatever the record had open. A mask of 0 keeps a branch locked for
  // every style; style 5 opens branches 0, 2, 7, 12 and 15. A style past the table opens just the
  // branches marked kEveryStyle.
  for (u32 b = 0; b < kBranchCount; ++b) {
    city->LockBranch(b);
    if (kBranchStyles[b] == kEveryStyle || (style < kStyleCount && (kBranchStyles[b] & Style(style)) != 0))
      city->UnlockBranch(b);
  }
  city->ClearRoadLinks();
  city->SetDelegationTargetIndex(kNoRecord);
  city->Persons().RemoveAll();
  city->Units().RemoveAll();
  return city;
}

namespace {

// What the king and the generals share: a fresh person from the template.
void StartPerson(CGeneral* person, const CGeneral* model) {
  person->IdField() = CGeneral::kIdMadeInPlay;
  person->FaceField() = model->Face();
  person->SetName(model->Name());
  person->OriginAreaField() = model->OriginAreaIndex() < CGeneral::kNoArea ? model->OriginAreaIndex() : CGeneral::kNoArea;
  person->UnitField() = CGeneral::kNoUnit;
  person->GrandfatherField() = CGeneral::kNoPerson;
  person->TutorField() = CGeneral::kNoPerson;
  person->FormerNationField() = CGeneral::kNoNation;
}

void FinishPerson(CGeneral* person) {
  person->SetBattleMark(false);
  person->SetEventMark(false);
  for (u32 i = 0; i < CGeneral::kProficiencyCount; ++i) person->SetProficiency(i, 1);
}

}  // namespace

CGeneral* CreateRulerKing(CNewRulerStore* store) {
  CGeneral* king = g_World.FreePersonSlot();
  const CGeneral* model = store->SelectedKing();
  if (king == nullptr || model == nullptr) return nullptr;
  // The king takes abilities, aptitudes and specialties exactly as the template holds them, while
  // a general's aptitudes and specialties are drawn. His mortality is left to AddCreatedRuler,
  // because it depends on the capital's medicine.
  StartPerson(king, model);
  king->FatherField() = CGeneral::kNoPerson;
  king->LiegeField() = CGeneral::kNoPerson;
  const u16 birth = model->BirthYear();
  king->SetBirthYear(birth == 0 ? 1100 : birth);
  king->SetBirthSeason(Random(6));
  king->ServiceYearField().Assign(1188);
  king->SetPolitics(model->Politics());
  king->SetBattle(model->Battle());
  king->SetWits(model->Wits());
  king->LoyaltyField().Assign(0);
  king->MeritField().Assign(0);
  for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t) king->SetTroopAptitude(t, model->TroopAptitude(t));
  for (u32 n = 0; n < CGeneral::kSpecialtyCount; ++n) {
    if (model->HasSpecialty(n))
      king->GainSpecialty(n);
    else
      king->LoseSpecialty(n);
  }
  FinishPerson(king);
  king->KindAssign(CGeneral::kKindKing);
  king->PersonalityAssign(PickPersonality(king));
  king->SetTroopType(Random(2));
  king->StateField() = static_cast<u16>(king->State() & ~BitsMask<u16>(12, 15));
  return king;
}

CGeneral* CreateRulerGeneral(CNewRulerStore* store, u32 j) {
  CGeneral* person = g_World.FreePersonSlot();
  const CGeneral* model = store->SelectedGeneral(j);
  if (person == nullptr || model == nullptr) return nullptr;
  // The person is still incomplete on return: city, liege, father, birth year, kind, mortality and
  // personality are left to AddCreatedGeneral, which has the king and the capital at hand.
  StartPerson(person, model);
  person->SetBirthSeason(Random(6));
  person->ServiceYearField().Assign(static_cast<u16>(g_World.Year() + 1));
  SetCreatedGeneralTraits(person, model, store->TalentType(j));
  person->LoyaltyField().Assign(55u + Random(41));
  person->MeritField().Assign(0);
  FinishPerson(person);
  person->SetTroopType(Random(2));
  person->StateField() = static_cast<u16>(person->State() & ~BitsMask<u16>(12, 15));
  return person;
}

namespace {

// One general of the slot at the capital; a son below 8 stays a child outside the city.
void AddCreatedGeneral(CNewRulerStore* store, u32 j, CCity* city, CGeneral* king) {
  CGeneral* g = CreateRulerGeneral(store, j);
  if (g == nullptr) return;
  u8 cityIndex = kNoRecord;
  city->Index(cityIndex);
  g->SetCity(cityIndex);
  g->PositionField() = city->Position();
  g->SetLiege(king->Index());
  const s32 y0 = CNewRulerStore::ScenarioStartYear(store->Scenario());
  const bool son = store->IsPrince(j);
  s32 birth = 0;
  if (son) {
    const s32 kingBirth = king->BirthYear();
    // For a king born 30 years before the start the roll is 0..14, so the son is born 8 to 22
    // years before it. The condition also keeps the argument of Random above zero; a younger
    // king's son is born 7 years before.
    birth = kingBirth + 15 < y0 ? y0 - 8 - Random(static_cast<u16>(y0 - kingBirth - 15)) : y0 - 7;
  } else {
    birth = y0 - 9 - Random(53);
  }
  if (birth == 0) birth = 1100;
  if (birth == 0xFFFF) birth = 1500;
  g->SetBirthYear(static_cast<u32>(birth));
  g->FatherField() = CGeneral::kNoPerson;
  if (son) {
    g->FatherField() = king->Index();
    // Replaces the 55..95 drawn in CreateRulerGeneral with 90..99.
    g->LoyaltyField().Assign(90u + Random(10));
  }
  // Mortality and personality both read the age, so they follow the birth year.
  g->MortalityAssign(DrawMortality(g, city, 40));
  g->PersonalityAssign(PickPersonality(g));
  g->KindAssign(CGeneral::kKindGeneral);
  if (g->Age() < 8) {
    g->KindAssign(CGeneral::kKindChild);
    return;
  }
  city->AddGeneral(g, false);
}

// The selected slot as the nation; its capital, null when no city record is free.
CCity* AddCreatedRuler(CNewRulerStore* store, CNation* nation, u8 code) {
  InitCreatedNation(nation, store);
  nation->CodeField() = code;
  CCity* city = CreateCapitalCity(store);
  if (city == nullptr) return nullptr;
  g_World.CityList().AddTail(city);
  nation->AddCity(city);
  city->OwnerNationField() = nation->Index();
  CGeneral* king = CreateRulerKing(store);
  // Without a king the capital is kept but no generals are made, since they need his index as
  // their liege.
  if (king == nullptr) return city;
  u8 cityIndex = kNoRecord;
  city->Index(cityIndex);
  king->SetCity(cityIndex);
  king->PositionField() = city->Position();
  nation->KingIdField() = king->Index();
  city->AddGeneral(king, false);
  king->MortalityAssign(DrawMortality(king, city, 60));
  for (u32 j = 0; j < CNewRulerStore::kGeneralCount; ++j)
    if (store->HasGeneral(j)) AddCreatedGeneral(store, j, city, king);
  return city;
}

}  // namespace

void AddCreatedRulers(CNewRulerStore* store) {
  if (store == nullptr) return;
  const CNation* first = g_World.FreeNationSlot();
  // Taken once, before any slot is filled, so the slots keep fixed distances: if 50 is the first
  // free index, slots 0 and 2 go to records 50 and 52. With no free record n is kNationCount and
  // each used slot is turned away.
  const u32 n = first != nullptr ? first->Index() : static_cast<u32>(kNationCount);
  u8 code = kFirstCreatedNationCode;
  for (u32 e = 0; e < CNewRulerStore::kSlotCount; ++e) {
    if (!store->IsSlotUsed(e)) continue;
    store->Select(e);
    // Slot e keeps the e-th record after the first free one; a record that is taken or past
    // the table leaves the slot out rather than overwrite a nation.
    const u32 record = n + e;
    CNation* nation = record < static_cast<u32>(kNationCount) ? g_World.Nation(record) : nullptr;
    if (nation == nullptr || nation->Exists()) {
      const CNation* model = store->SelectedNation();
      GameMessage("%s: 나라를 둘 자리가 없어 빠집니다.", model != nullptr ? model->Name() : "");
      store->ClearSelection();
      continue;
    }
    CCity* city = AddCreatedRuler(store, nation, code);
    // Codes count the rulers entered, not the slots: slots 0 and 2 alone get 53 and 54.
    ++code;
    if (city != nullptr && IsMapPointInMap(city->Position())) g_World.Map().PlaceCity(city->Position(), city);
    store->ClearSelection();
  }
}

bool CellSuitsFacility(u32 kind, const CMapPoint& point) {
  if (!IsMapPointInMap(point)) return false;
  const u8 land = g_World.Map().LandTypeAt(point);
  switch (kind) {
    case kFacilityFarm:
      if (IsMarshLandType(land)) {
        const CArea* area = g_World.Map().AreaAt(point);
        // A cell without an area counts as zone 7, which fails the test, so its marsh takes no
        // farm.
        const u8 zone = area != nullptr ? area->CultureZone() : 7;
        return zone == 0 || zone == 1 || zone == 3;
      }
      return IsPlainLandType(land) || IsForestLandType(land);
    case kFacilityRanch:
      return IsPlainLandType(land) || IsForestLandType(land);
    case kFacilityPort:
      return IsBayLandType(land);
    default:
      if (kind >= 3 && kind <= 11) return land == kLandPlain || land == kLandDesert || land == kLandForest;
      return false;
  }
}

int PlaceCapitalFacilities(CCity* city, bool beginner) {
  if (city == nullptr || !city->IsPlaced()) return 0;
  const int max = beginner ? 9 : 5;
  const u8 food = city->TechLevel(CCity::kTechAgriculture) > city->TechLevel(CCity::kTechHerding) ? kFacilityFarm : kFacilityRanch;
  // The order is the priority, as building stops at max. When each kind finds a cell, a beginner's
  // seven fixed entries leave two places for technologies, and so do the three entries under the
  // limit of 5.
  std::vector<u8> kinds = {kFacilityDowntown, kFacilityVillage, food};
  if (beginner)
    for (int i = 0; i < 2; ++i) {
      kinds.push_back(kFacilityDowntown);
      kinds.push_back(food);
    }
  std::vector<u8> techs;
  for (u8 t = CCity::kTechWeapons; t < CCity::kTechCount; ++t) techs.push_back(t);
  // Highest first, so the loop below can stop at the first level under 20: levels of 42, 31 and 18
  // add two facilities.
  std::stable_sort(techs.begin(), techs.end(), [city](u8 a, u8 b) { return city->TechLevel(a) > city->TechLevel(b); });
  for (u8 t : techs) {
    if (city->TechLevel(t) < kTechFloor) break;
    kinds.push_back(kFacilityOfTech[t]);
  }
  CMapPointList territory;
  city->CollectTerritory(territory, false);
  CWorldMap& map = g_World.Map();
  int built = 0;
  for (u8 kind : kinds) {
    if (built >= max) break;
    const CMapPoint* winner = nullptr;
    s32 best = 0;
    for (const CMapPoint& p : territory) {
      // Facilities placed for earlier kinds are met here again through HasFacilityAt, which keeps
      // two kinds off one cell.
      if (!IsMapPointInMap(p) || map.HasFacilityAt(p) || map.ProductAt(p) != nullptr || IsRiverAt(p) || IsSeaAt(p) ||
          IsMountainAt(p) || !CellSuitsFacility(kind, p))
        continue;
      const u16 d = static_cast<u16>(MapDistance(p, city->Position()));
      const s32 value = 200 - 2 * map.FacilityValue(kind, 1, p.x, p.y);
      // The lowest score wins. A facility value of 60 gives 80, one of 100 or more gives 0; the
      // two rolls then add 0..4 at distance 3. High-valued cells near the city are favoured
      // without being certain.
      const s32 score = (value > 0 ? value : 0) + Random(d) + Random(d);
      if (winner == nullptr || score < best) {
        winner = &p;
        best = score;
      }
    }
    // A kind with no fitting cell doesn't count toward max, so a later kind can take its place.
    if (winner == nullptr) continue;
    map.PlaceFacility(*winner, kind, 1, city->Style());
    ++built;
  }
  return built;
}

void PlaceCreatedRulerFacilities() {
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    // Needs the cities that AddCreatedRulers made. The defence stands in for the slot's type: 600
    // is a beginner's, 300 is not.
    if (city->IsPlaced() && city->Code() == kCreatedCode) PlaceCapitalFacilities(city, city->Defence() > 300);
  }
}
