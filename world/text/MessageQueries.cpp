// The queries of the messages' expressions: a record's fields, the relations of persons and
// nations, the totals of a nation and values of the world. Record operands name a parameter
// slot; an empty slot reads the table's spare record, and a text query about a record that
// does not exist gives the empty text. Records built on a caller's stack (persons of events)
// are read as they are. An index operand is clamped to one past the last entry, which reads 0.
#include "world/text/Message.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/WorldRules.h"

namespace {

// Answers the queries inside message expressions by turning a numeric code into a function that
// takes the message engine. MessageQueryFor finds the function in kQueries; the function then
// reads its operands from the engine in their written order and returns a number, or hands a text
// to InsertText and returns 0. Operand reads have to happen in that order and in full, since the
// reads share the engine's position in the expression. The small helpers at the top turn a null
// record into the spare one stored at the table's count, so field reads need no null test of their
// own.
CGeneral* PersonOrNone(CGeneral* p) { return p ? p : g_World.General(kPersonCount); }
CCity* CityOrNone(CCity* c) { return c ? c : g_World.City(kCityCount); }
CNation* NationOrNone(CNation* n) { return n ? n : g_World.Nation(kNationCount); }
CWife* ConsortOrNone(CWife* w) { return w ? w : g_World.Wife(kWifeCount); }

// A negative value becomes 0, which is a real entry, while anything at or above max becomes max.
// Callers that index a table pass its count as max and then test for it: with a count of 5, -3
// gives 0, 4 stays 4 and 9 gives 5, which they answer with 0 or an empty text.
u32 Clamped(s32 v, u32 max) {
  if (v < 0) return 0;
  return static_cast<u32>(v) < max ? static_cast<u32>(v) : max;
}

s32 Flag(bool on) { return on ? 1 : 0; }

// Both record operands are read before either is used.
struct CPersonPair {
  // Neither pointer is null once ReadPersonPair has filled the pair; an empty operand points to
  // the spare person.
  CGeneral* first;
  CGeneral* second;
};
// The two reads are separate statements because the arguments of a single call may be evaluated in
// either order. With the persons swapped, a one-sided test such as IsFather would answer the
// opposite question.
CPersonPair ReadPersonPair(CMessageEngine& e) {
  CGeneral* first = PersonOrNone(e.ReadPersonOperand());
  CGeneral* second = PersonOrNone(e.ReadPersonOperand());
  return {first, second};
}
struct CNationPair {
  CNation* first;
  CNation* second;
};
// Keeps the same read order for nations. Queries such as Friendship and LeadsPactWith are called
// on the first nation and given the second.
CNationPair ReadNationPair(CMessageEngine& e) {
  CNation* first = NationOrNone(e.ReadNationOperand());
  CNation* second = NationOrNone(e.ReadNationOperand());
  return {first, second};
}

// A relation test of the first person about the second.
template <bool (CGeneral::*Test)(const CGeneral*) const>
s32 PersonRelation(CMessageEngine& e) {
  const CPersonPair p = ReadPersonPair(e);
  // The tested method is a template argument, so each relation becomes a plain function with the
  // signature kQueries stores. The first operand is the object and the second the argument: code
  // 40 with A and B evaluates A->IsFather(B). The inner parentheses are needed because a call
  // binds tighter than ->*.
  return Flag((p.first->*Test)(p.second));
}

// A test of one person.
template <bool (CGeneral::*Test)() const>
s32 PersonTest(CMessageEngine& e) {
  // An empty operand runs the test on the spare person, so the test method has to cope with that
  // record.
  return Flag((PersonOrNone(e.ReadPersonOperand())->*Test)());
}

// The region of the city; the spare region for a city not on the map.
CArea* RegionOf(const CCity* city) {
  // The city must not be null, which is why callers pass it through CityOrNone first.
  CArea* region = city->Area();
  return region ? region : g_World.Area(kAreaCount);
}

// ---- persons ----

s32 PersonName(CMessageEngine& e) {
  // The operand is kept as read, without PersonOrNone, so that a null can be told apart and gives
  // the empty text instead of the spare record's name.
  CGeneral* p = e.ReadPersonOperand();
  e.InsertText(p ? p->Name() : "");
  return 0;
}
s32 PersonPersonality(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Personality(); }
s32 PersonOriginArea(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->OriginAreaIndex(); }
s32 PersonKind(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Kind(); }
s32 PersonIndex(CMessageEngine& e) { return g_World.IndexOf(PersonOrNone(e.ReadPersonOperand())); }
s32 PersonFace(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Face(); }
s32 PersonCity(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->CityIndex(); }
s32 PersonNation(CMessageEngine& e) {
  // Two fallbacks are chained: an empty operand reads the spare person, and a person without a
  // nation gives the index of the spare nation. PersonNationName answers the same case with an
  // empty text.
  return g_World.IndexOf(NationOrNone(PersonOrNone(e.ReadPersonOperand())->Nation()));
}
s32 PersonCultureDistance(CMessageEngine& e) {
  const CPersonPair p = ReadPersonPair(e);
  return p.first->CultureDistance(p.second);
}
s32 PersonHasWife(CMessageEngine& e) { return Flag(PersonOrNone(e.ReadPersonOperand())->HasWife()); }
s32 PersonHasDaughter(CMessageEngine& e) { return Flag(PersonOrNone(e.ReadPersonOperand())->HasDaughter(false)); }
s32 PersonAge(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Age(); }
s32 PersonYearsOfService(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->YearsOfService(); }
// Answers 1 when the second person is the father of a consort married to the first.
s32 PersonIsConsortsFather(CMessageEngine& e) {
  const CPersonPair p = ReadPersonPair(e);
  const u16 father = p.second->Index();
  // Both persons must be entries of the table. Without this test an out-of-range index of the
  // second person could equal an equally out-of-range father number of a consort and count as a
  // match.
  if (p.first->Index() >= kPersonCount || father >= kPersonCount) return 0;
  CWifeList consorts;
  consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, p.first);
  // The first person may have several consorts, and one matching father is enough.
  for (const CWife* w : consorts)
    if (w->FatherIndex() == father) return 1;
  return 0;
}
s32 PersonIsAnyKin(CMessageEngine& e) {
  const CPersonPair p = ReadPersonPair(e);
  // Joins IsRelative with three relations by marriage, and stops at the first that holds.
  // IsWifesBrother and IsSonInLaw are not asked here; they have their own codes, 51 and 127.
  return Flag(p.first->IsRelative(p.second) || p.first->IsUncleByMarriage(p.second) ||
              p.first->IsNieceHusband(p.second) || p.first->IsSisterHusband(p.second));
}
s32 PersonIsSubjectOf(CMessageEngine& e) {
  const CPersonPair p = ReadPersonPair(e);
  return Flag(p.first->IsSubjectOf(p.second));
}
s32 PersonConsortName(CMessageEngine& e) {
  const CGeneral* p = PersonOrNone(e.ReadPersonOperand());
  // Read before the person is tested, so the number is consumed even when there is no consort to
  // look up. Skipping it would leave it in the expression to be taken for what follows.
  const s32 n = e.ReadNumberOperand();
  const CWife* consort = nullptr;
  if (p->Index() < kPersonCount) {
    CWifeList consorts;
    consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, p);
    // The number counts from 1 and the list from 0: 3 asks for entry 2, while 1, 0 and negative
    // numbers all ask for entry 0. A null result ends as the empty text.
    consort = consorts.GetAt(n <= 1 ? 0 : n - 1);
  }
  e.InsertText(consort ? consort->Name() : "");
  return 0;
}
s32 PersonNationName(CMessageEngine& e) {
  const CNation* nation = PersonOrNone(e.ReadPersonOperand())->Nation();
  e.InsertText(nation ? nation->Name() : "");
  return 0;
}
s32 PersonCultureRegionName(CMessageEngine& e) {
  const CGeneral* p = PersonOrNone(e.ReadPersonOperand());
  // The area index is tested before the culture is asked for, so a person whose origin is outside
  // the table gives the empty text.
  e.InsertText(p->OriginAreaIndex() < kAreaCount ? CultureRegionName(p->OriginCulture()) : "");
  return 0;
}
s32 PersonOriginCulture(CMessageEngine& e) {
  // An origin index equal to kAreaCount lands on the spare area, whose zone is returned as it
  // stands.
  return g_World.Area(PersonOrNone(e.ReadPersonOperand())->OriginAreaIndex())->CultureZone();
}
// Keeps code 60 a known query that reads no operand and yields 0. A code absent from the table
// gives no function at all.
s32 Nothing(CMessageEngine&) { return 0; }
s32 PersonFather(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->FatherIndex(); }
s32 PersonPolitics(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Politics(); }
s32 PersonBattle(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Battle(); }
s32 PersonWits(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Wits(); }
s32 PersonAbilitySum(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->AbilitySum(); }
s32 PersonLoyalty(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Loyalty(); }
s32 PersonMerit(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Merit(); }
s32 PersonAptitude(CMessageEngine& e) {
  CGeneral* p = PersonOrNone(e.ReadPersonOperand());
  // The person is read first and the type second. A type of kTroopTypeCount or more yields 0, but
  // a negative type reads the aptitude of type 0.
  const u32 type = Clamped(e.ReadNumberOperand(), CGeneral::kTroopTypeCount);
  return type < CGeneral::kTroopTypeCount ? p->TroopAptitude(type) : 0;
}
template <u32 N>
s32 PersonSpecialty(CMessageEngine& e) {
  // The specialty number is fixed by the query code, so the person is the only operand. The number
  // is the code minus 71: code 71 tests specialty 0 and code 82 tests specialty 11.
  return PersonOrNone(e.ReadPersonOperand())->HasSpecialty(N) ? 1 : 0;
}
s32 PersonIncited(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->IsIncited() ? 1 : 0; }
s32 PersonBirthYear(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->BirthYear(); }
s32 PersonBirthSeason(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->BirthSeason(); }
s32 PersonCityName(CMessageEngine& e) {
  const u8 city = PersonOrNone(e.ReadPersonOperand())->CityIndex();
  // The city index is checked before the lookup, so a person in no city gives the empty text and
  // not the spare city's name.
  e.InsertText(city < kCityCount ? g_World.City(city)->Name() : "");
  return 0;
}
s32 PersonFatherName(CMessageEngine& e) {
  // A father number at or above kPersonCount stands for no known father here. PersonFather returns
  // that same number unchanged, so an expression using it has to do its own range test.
  const u16 father = PersonOrNone(e.ReadPersonOperand())->FatherIndex();
  e.InsertText(father < kPersonCount ? g_World.General(father)->Name() : "");
  return 0;
}
s32 PersonOriginAreaName(CMessageEngine& e) {
  const u8 area = PersonOrNone(e.ReadPersonOperand())->OriginAreaIndex();
  e.InsertText(area < kAreaCount ? g_World.Area(area)->Name() : "");
  return 0;
}
s32 PersonScenarioId(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Id(); }

// ---- nations ----

s32 NationName(CMessageEngine& e) {
  CNation* n = e.ReadNationOperand();
  e.InsertText(n ? n->Name() : "");
  return 0;
}
s32 NationKing(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->KingId(); }
s32 NationTarget(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->TargetIndex(); }
s32 NationPactPartner(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->PactPartner(); }
s32 NationIndex(CMessageEngine& e) { return g_World.IndexOf(NationOrNone(e.ReadNationOperand())); }
s32 NationCode(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->Code(); }
s32 NationFriendship(CMessageEngine& e) {
  const CNationPair n = ReadNationPair(e);
  return n.first->Friendship(n.second);
}
s32 NationTreatyTurns(CMessageEngine& e) {
  const CNationPair n = ReadNationPair(e);
  return n.first->TreatyTurns(n.second);
}
s32 NationIsAllied(CMessageEngine& e) {
  const CNationPair n = ReadNationPair(e);
  return Flag(n.first->IsAlliedWith(n.second));
}
s32 NationCapital(CMessageEngine& e) {
  // A nation without a capital gives the index of the spare city, as does an empty operand whose
  // spare nation has none.
  return g_World.IndexOf(CityOrNone(NationOrNone(e.ReadNationOperand())->Capital()));
}
s32 NationTreatyTurnsLeft(CMessageEngine& e) {
  const CNationPair n = ReadNationPair(e);
  return n.first->TreatyTurnsLeft(n.second);
}
s32 NationLeadsPact(CMessageEngine& e) {
  const CNationPair n = ReadNationPair(e);
  return Flag(n.first->LeadsPactWith(n.second));
}
s32 NationSameGroup(CMessageEngine& e) {
  const CNationPair n = ReadNationPair(e);
  return Flag(n.first->SameGroup(n.second));
}
s32 NationCityCount(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->CityCount(); }
s32 NationGeneralCount(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->GeneralCount(); }
// The totals from here to NationFood are cast to the signed result type of a query, which holds at
// most 2147483647.
s32 NationSoldiers(CMessageEngine& e) { return static_cast<s32>(NationOrNone(e.ReadNationOperand())->SoldierCount()); }
s32 NationWounded(CMessageEngine& e) { return static_cast<s32>(NationOrNone(e.ReadNationOperand())->WoundedCount()); }
s32 NationTroops(CMessageEngine& e) { return static_cast<s32>(NationOrNone(e.ReadNationOperand())->TroopCount()); }
s32 NationGold(CMessageEngine& e) { return static_cast<s32>(NationOrNone(e.ReadNationOperand())->GoldTotal()); }
s32 NationFood(CMessageEngine& e) { return static_cast<s32>(NationOrNone(e.ReadNationOperand())->FoodTotal()); }

// ---- cities ----

s32 CityName(CMessageEngine& e) {
  CCity* c = e.ReadCityOperand();
  e.InsertText(c ? c->Name() : "");
  return 0;
}
// A result of kNationCount or more means that no nation owns the city; CityOwnerName makes the
// same distinction with an empty text.
s32 CityOwner(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->OwnerIndex(); }
s32 CityStyle(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Style(); }
s32 CityTech(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  const u32 t = Clamped(e.ReadNumberOperand(), CCity::kTechCount);
  return t < CCity::kTechCount ? c->TechLevel(t) : 0;
}
s32 CityFacility(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  // Facility numbers share the limit of the technologies, kTechCount.
  const u32 i = Clamped(e.ReadNumberOperand(), CCity::kTechCount);
  return i < CCity::kTechCount ? Flag(c->HasFacility(i)) : 0;
}
s32 CityTitle(CMessageEngine& e) {
  // The title depends on the number alone, yet the city operand still has to be read and dropped.
  // Without this read the next one would start at the city operand instead of the number.
  CityOrNone(e.ReadCityOperand());
  const u32 t = Clamped(e.ReadNumberOperand(), CCity::kTechCount);
  e.InsertText(t < CCity::kTechCount ? CityTitleName(t) : "");
  return 0;
}
s32 CityScale(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Scale(); }
s32 CityGold(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Gold(); }
s32 CityFood(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Food(); }
s32 CityStock(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  // An index past the product kinds yields 0, the same answer as an empty stock.
  const u32 i = Clamped(e.ReadNumberOperand(), CCity::kProductKinds);
  return i < CCity::kProductKinds ? c->ProductStock(i) : 0;
}
s32 CitySupply(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  const u32 i = Clamped(e.ReadNumberOperand(), CCity::kProductKinds);
  return i < CCity::kProductKinds ? c->ProductSupply(i) : 0;
}
s32 CitySoldiers(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Soldiers(); }
s32 CityWounded(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Wounded(); }
s32 CityCultureItem(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  const u32 i = Clamped(e.ReadNumberOperand(), CCity::kCultureSlots);
  return i < CCity::kCultureSlots ? c->CultureItemSlot(i) : 0;
}
s32 CityDefence(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Defence(); }
s32 CityRegionName(CMessageEngine& e) {
  const CArea* region = RegionOf(CityOrNone(e.ReadCityOperand()));
  // RegionOf does not return null for a city off the map, so the spare region is recognised by its
  // index.
  e.InsertText(g_World.IndexOf(region) < kAreaCount ? region->Name() : "");
  return 0;
}
s32 CityRegion(CMessageEngine& e) { return g_World.IndexOf(RegionOf(CityOrNone(e.ReadCityOperand()))); }
s32 CityOwnerName(CMessageEngine& e) {
  const u8 owner = CityOrNone(e.ReadCityOperand())->OwnerIndex();
  e.InsertText(owner < kNationCount ? g_World.Nation(owner)->Name() : "");
  return 0;
}

// ---- consorts ----

s32 ConsortName(CMessageEngine& e) {
  CWife* w = e.ReadConsortOperand();
  e.InsertText(w ? w->Name() : "");
  return 0;
}
s32 ConsortOriginArea(CMessageEngine& e) { return ConsortOrNone(e.ReadConsortOperand())->OriginAreaIndex(); }
s32 ConsortSkill(CMessageEngine& e) { return ConsortOrNone(e.ReadConsortOperand())->Skill(); }
s32 ConsortCode(CMessageEngine& e) { return ConsortOrNone(e.ReadConsortOperand())->Id(); }

// ---- the world ----

s32 ChanceOf(CMessageEngine& e) { return Chance(static_cast<u16>(Clamped(e.ReadNumberOperand(), 0xFFFF))) ? 1 : 0; }
// Uses the same limits as ChanceOf; a negative operand asks for Random(0).
s32 RandomOf(CMessageEngine& e) { return Random(static_cast<u16>(Clamped(e.ReadNumberOperand(), 0xFFFF))); }
s32 CurrentYear(CMessageEngine&) { return g_World.Year(); }
s32 CurrentSeason(CMessageEngine&) { return g_World.Season(); }
s32 OneToFour(CMessageEngine& e) {
  const s32 v = e.ReadNumberOperand();
  // Values from 1 to 4 pass unchanged and the rest become 0: 3 gives 3, while 5 and -1 give 0.
  return v >= 1 && v <= 4 ? v : 0;
}
// The option counts scenarios from 0 and messages count them from 1, so a stored 0 is reported as
// 1.
s32 ScenarioNumber(CMessageEngine&) { return static_cast<s32>(g_World.Option(kOptionScenario)) + 1; }

struct CQueryEntry {
  // One byte wide, so a query code cannot exceed 255.
  u8 code;
  MessageQueryFunction function;
};

// The codes are what the expressions carry, so giving a code another function changes the meaning
// of the messages that use it. They run from 30 to 152, with 87 and 126 unassigned. The lookup
// does not rely on the ascending order, but if a code were entered twice the first entry would
// win.
constexpr CQueryEntry kQueries[] = {
    {30, PersonName},
    {31, PersonPersonality},
    {32, PersonOriginArea},
    {33, PersonKind},
    {34, PersonIndex},
    {35, PersonFace},
    {36, PersonCity},
    {37, PersonNation},
    {38, PersonOriginCulture},
    {39, PersonCultureDistance},
    {40, PersonRelation<&CGeneral::IsFather>},
    {41, PersonRelation<&CGeneral::IsSon>},
    {42, PersonRelation<&CGeneral::IsFatherOrSon>},
    {43, PersonRelation<&CGeneral::IsElderBrother>},
    {44, PersonRelation<&CGeneral::IsYoungerBrother>},
    {45, PersonRelation<&CGeneral::IsBrother>},
    {46, PersonRelation<&CGeneral::IsUncle>},
    {47, PersonRelation<&CGeneral::IsNephew>},
    {48, PersonRelation<&CGeneral::IsUncleByMarriage>},
    {49, PersonRelation<&CGeneral::IsNieceHusband>},
    {50, PersonRelation<&CGeneral::IsSisterHusband>},
    {51, PersonRelation<&CGeneral::IsWifesBrother>},
    {52, PersonTest<&CGeneral::IsRoyal>},
    {53, PersonTest<&CGeneral::IsKinOfKing>},
    {54, PersonTest<&CGeneral::IsKingsSonInLaw>},
    {55, PersonTest<&CGeneral::IsSameCultureAsKing>},
    {56, PersonTest<&CGeneral::IsOtherCultureThanKing>},
    {57, PersonTest<&CGeneral::IsCityLord>},
    {58, PersonRelation<&CGeneral::IsRelative>},
    {59, PersonRelation<&CGeneral::ServesSameKing>},
    {60, Nothing},
    {61, PersonHasWife},
    {62, PersonHasDaughter},
    {63, PersonFather},
    {64, PersonPolitics},
    {65, PersonBattle},
    {66, PersonWits},
    {67, PersonAbilitySum},
    {68, PersonLoyalty},
    {69, PersonMerit},
    {70, PersonAptitude},
    {71, PersonSpecialty<0>},
    {72, PersonSpecialty<1>},
    {73, PersonSpecialty<2>},
    {74, PersonSpecialty<3>},
    {75, PersonSpecialty<4>},
    {76, PersonSpecialty<5>},
    {77, PersonSpecialty<6>},
    {78, PersonSpecialty<7>},
    {79, PersonSpecialty<8>},
    {80, PersonSpecialty<9>},
    {81, PersonSpecialty<10>},
    {82, PersonSpecialty<11>},
    {83, PersonIncited},
    {84, PersonAge},
    {85, PersonBirthYear},
    {86, PersonBirthSeason},
    {88, NationName},
    {89, NationKing},
    {90, NationFriendship},
    {91, NationTreatyTurns},
    {92, NationIsAllied},
    {93, NationTarget},
    {94, NationPactPartner},
    {95, NationIndex},
    {96, NationCapital},
    {97, NationTreatyTurnsLeft},
    {98, NationLeadsPact},
    {99, NationSameGroup},
    {100, NationCityCount},
    {101, NationGeneralCount},
    {102, NationSoldiers},
    {103, NationWounded},
    {104, NationTroops},
    {105, NationGold},
    {106, NationFood},
    {107, CityName},
    {108, CityOwner},
    {109, CityStyle},
    {110, CityTech},
    {111, CityFacility},
    {112, CityTitle},
    {113, CityScale},
    {114, CityGold},
    {115, CityFood},
    {116, CityStock},
    {117, CitySupply},
    {118, CitySoldiers},
    {119, CityWounded},
    {120, CityCultureItem},
    {121, CityDefence},
    {122, ChanceOf},
    {123, RandomOf},
    {124, CurrentYear},
    {125, CurrentSeason},
    {127, PersonRelation<&CGeneral::IsSonInLaw>},
    {128, PersonIsConsortsFather},
    {129, PersonYearsOfService},
    {130, PersonIsAnyKin},
    {131, PersonIsSubjectOf},
    {132, PersonConsortName},
    {133, PersonNationName},
    {134, PersonCityName},
    {135, PersonCultureRegionName},
    {136, ConsortName},
    {137, ConsortOriginArea},
    {138, ConsortSkill},
    {139, PersonFatherName},
    {140, PersonOriginAreaName},
    {141, PersonScenarioId},
    {142, NationCode},
    {143, ConsortCode},
    {144, CityRegionName},
    {145, OneToFour},
    {146, CityOwnerName},
    {147, PersonRelation<&CGeneral::IsGrandfather>},
    {148, PersonRelation<&CGeneral::IsGrandson>},
    {149, PersonRelation<&CGeneral::IsMaternalGrandfather>},
    {150, PersonRelation<&CGeneral::IsMaternalGrandson>},
    {151, ScenarioNumber},
    {152, CityRegion},
};

}  // namespace

// Returns null for a code with no entry, such as 87, 126 or 200, so the caller has to test the
// result before calling it.
MessageQueryFunction MessageQueryFor(u32 code) {
  for (const CQueryEntry& q : kQueries) {
    // The stored byte is widened for the comparison and the argument is not narrowed, so 286 does
    // not match code 30 although their low bytes are equal.
    if (q.code == code) return q.function;
  }
  return nullptr;
}
