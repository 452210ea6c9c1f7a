// The queries of the messages' expressions that read a record's own fields or a value of the
// world. Record operands name a parameter slot; an empty slot reads the table's spare record,
// and a text query about a record that does not exist gives the empty text. Records built on a
// caller's stack (persons of events) are read as they are.
#include "world/Message.h"
#include "world/World.h"

namespace {

// The spare record sits at the index just past the last real one, here and in the three helpers
// below. It lets a numeric query call an accessor straight away, without a null test of its own.
CGeneral* PersonOrNone(CGeneral* p) { return p ? p : g_World.General(kPersonCount); }
CCity* CityOrNone(CCity* c) { return c ? c : g_World.City(kCityCount); }
CNation* NationOrNone(CNation* n) { return n ? n : g_World.Nation(kNationCount); }
CWife* ConsortOrNone(CWife* w) { return w ? w : g_World.Wife(kWifeCount); }

// The bound max is itself a possible result: with max 4, the value 7 gives 4 and -3 gives 0. The
// sign is tested first because a negative number cast to u32 would look huge and end up as max.
u32 Clamped(s32 v, u32 max) {
  if (v < 0) return 0;
  return static_cast<u32>(v) < max ? static_cast<u32>(v) : max;
}

// ---- persons ----

s32 PersonName(CMessageEngine& e) {
  // The pointer is tested directly and not passed through PersonOrNone, so a missing person
  // inserts empty text and never the spare record's name. Text queries deliver through InsertText;
  // their returned 0 carries no information.
  CGeneral* p = e.ReadPersonOperand();
  e.InsertText(p ? p->Name() : "");
  return 0;
}
s32 PersonPersonality(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Personality(); }
s32 PersonOriginArea(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->OriginAreaIndex(); }
s32 PersonKind(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Kind(); }
// This is the record's position in the world's table, while PersonScenarioId further down returns
// the number stored in the record itself.
s32 PersonIndex(CMessageEngine& e) { return g_World.IndexOf(PersonOrNone(e.ReadPersonOperand())); }
s32 PersonFace(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Face(); }
s32 PersonCity(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->CityIndex(); }
s32 PersonOriginCulture(CMessageEngine& e) {
  // The culture is found in two steps, from the person to the area of origin and from that area to
  // its culture zone.
  return g_World.Area(PersonOrNone(e.ReadPersonOperand())->OriginAreaIndex())->CultureZone();
}
// Takes no operand from the engine and answers 0, so its code still resolves to a function and not
// to null.
s32 Nothing(CMessageEngine&) { return 0; }
s32 PersonFather(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->FatherIndex(); }
s32 PersonPolitics(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Politics(); }
s32 PersonBattle(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Battle(); }
s32 PersonWits(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Wits(); }
s32 PersonAbilitySum(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->AbilitySum(); }
s32 PersonLoyalty(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Loyalty(); }
s32 PersonMerit(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->Merit(); }
s32 PersonAptitude(CMessageEngine& e) {
  // The person is read before the number, and the expression must supply its operands in that
  // order. The other queries with two operands follow the same pattern.
  CGeneral* p = PersonOrNone(e.ReadPersonOperand());
  return p->TroopAptitude(Clamped(e.ReadNumberOperand(), 4));
}
// A query function receives only the engine, so the specialty number has to be fixed at compile
// time. Each N yields a separate function for the table: codes 71 to 82 stand for N = code - 71,
// so code 75 asks about specialty 4.
template <u32 N>
s32 PersonSpecialty(CMessageEngine& e) {
  return PersonOrNone(e.ReadPersonOperand())->HasSpecialty(N) ? 1 : 0;
}
s32 PersonIncited(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->IsIncited() ? 1 : 0; }
s32 PersonBirthYear(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->BirthYear(); }
s32 PersonBirthSeason(CMessageEngine& e) { return PersonOrNone(e.ReadPersonOperand())->BirthSeason(); }
s32 PersonCityName(CMessageEngine& e) {
  // The range test on the index covers a person who is in no city as well as an empty slot,
  // provided the spare record holds an index outside the table. Only an index below kCityCount is
  // looked up.
  const u8 city = PersonOrNone(e.ReadPersonOperand())->CityIndex();
  e.InsertText(city < kCityCount ? g_World.City(city)->Name() : "");
  return 0;
}
s32 PersonFatherName(CMessageEngine& e) {
  // FatherIndex is a person index held in 16 bits, unlike the 8-bit city and area indexes. Keep
  // the wider type, or a large index would be cut to that of another person.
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
// The nation queries that return numbers hand out stored values as they are, without a range test.
// For an empty slot the result is whatever the spare record holds.
s32 NationKing(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->KingId(); }
s32 NationTarget(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->TargetIndex(); }
s32 NationPactPartner(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->PactPartner(); }
s32 NationIndex(CMessageEngine& e) { return g_World.IndexOf(NationOrNone(e.ReadNationOperand())); }
s32 NationCode(CMessageEngine& e) { return NationOrNone(e.ReadNationOperand())->Code(); }

// ---- cities ----

s32 CityName(CMessageEngine& e) {
  CCity* c = e.ReadCityOperand();
  e.InsertText(c ? c->Name() : "");
  return 0;
}
s32 CityOwner(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->OwnerIndex(); }
s32 CityStyle(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Style(); }
s32 CityTech(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  // The number is limited before it reaches the accessor, so a negative operand reads level 0.
  return c->TechLevel(Clamped(e.ReadNumberOperand(), 10));
}
s32 CityFacility(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  // The answer is made an explicit 1 or 0, as with the other yes-or-no queries, so expressions can
  // calculate with it.
  return c->HasFacility(Clamped(e.ReadNumberOperand(), 10)) ? 1 : 0;
}
s32 CityScale(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Scale(); }
s32 CityGold(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Gold(); }
s32 CityFood(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Food(); }
s32 CityStock(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  // Stock and supply share the same limit, so one product number addresses the same product in
  // both queries.
  return c->ProductStock(Clamped(e.ReadNumberOperand(), 31));
}
s32 CitySupply(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  return c->ProductSupply(Clamped(e.ReadNumberOperand(), 31));
}
s32 CitySoldiers(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Soldiers(); }
s32 CityWounded(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Wounded(); }
s32 CityCultureItem(CMessageEngine& e) {
  CCity* c = CityOrNone(e.ReadCityOperand());
  return c->CultureItemSlot(Clamped(e.ReadNumberOperand(), 8));
}
s32 CityDefence(CMessageEngine& e) { return CityOrNone(e.ReadCityOperand())->Defence(); }
s32 CityOwnerName(CMessageEngine& e) {
  // CityOwner gives this index as a number; here it becomes a name. An index of kNationCount or
  // above has no nation behind it and inserts empty text.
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
// Every evaluation makes a new draw, so an expression that uses this query twice can get two
// different numbers.
s32 RandomOf(CMessageEngine& e) { return Random(static_cast<u16>(Clamped(e.ReadNumberOperand(), 0xFFFF))); }
s32 CurrentYear(CMessageEngine&) { return g_World.Year(); }
s32 CurrentSeason(CMessageEngine&) { return g_World.Season(); }
// Values outside 1 to 4 become 0 and are not moved to the nearest bound as Clamped would do: 4
// stays 4, but 5 gives 0.
s32 OneToFour(CMessageEngine& e) {
  const s32 v = e.ReadNumberOperand();
  return v >= 1 && v <= 4 ? v : 0;
}
// The option counts from 0 and the result from 1, so a stored 0 is reported as 1.
s32 ScenarioNumber(CMessageEngine&) { return static_cast<s32>(g_World.Option(kOptionScenario)) + 1; }

// Pairs a query code with its function. The code is one byte, so no entry can have a code above
// 255.
struct CQueryEntry {
  u8 code;
  MessageQueryFunction function;
};

// The rows stand in ascending order for the reader only, as the search does not depend on it.
// Codes must be unique, because the first match wins and a second row with the same code would
// never be reached. The numbering has gaps, such as 37 and 61, and those codes have no function.
constexpr CQueryEntry kQueries[] = {
    {30, PersonName},
    {31, PersonPersonality},
    {32, PersonOriginArea},
    {33, PersonKind},
    {34, PersonIndex},
    {35, PersonFace},
    {36, PersonCity},
    {38, PersonOriginCulture},
    {60, Nothing},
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
    {85, PersonBirthYear},
    {86, PersonBirthSeason},
    {88, NationName},
    {89, NationKing},
    {93, NationTarget},
    {94, NationPactPartner},
    {95, NationIndex},
    {107, CityName},
    {108, CityOwner},
    {109, CityStyle},
    {110, CityTech},
    {111, CityFacility},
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
    {134, PersonCityName},
    {136, ConsortName},
    {137, ConsortOriginArea},
    {138, ConsortSkill},
    {139, PersonFatherName},
    {140, PersonOriginAreaName},
    {141, PersonScenarioId},
    {142, NationCode},
    {143, ConsortCode},
    {145, OneToFour},
    {146, CityOwnerName},
    {151, ScenarioNumber},
};

}  // namespace

// Walks the table from the start and returns null for a code without a row, so the caller has to
// test the result before calling it.
MessageQueryFunction MessageQueryFor(u32 code) {
  for (const CQueryEntry& q : kQueries) {
    // The stored code is widened for the comparison and the argument is not narrowed, so 286 does
    // not match code 30 although their low bytes are equal.
    if (q.code == code) return q.function;
  }
  return nullptr;
}
