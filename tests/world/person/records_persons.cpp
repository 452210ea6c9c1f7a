/*
 * Checks the stored form of persons, wives and daughters: starting values, what a reset leaves
 * alone, the limits of the setters and the bit positions in packed words. Many tests write a raw
 * word through a field reference and read it back through the named getters, or the other way
 * round, so both sides must agree on the layout. The hash tests change one field at a time and
 * expect a result not seen before, which shows that the field is fed. Each test builds its own
 * records, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/Hash.h"
#include "world/person/Wife.h"

namespace {

// Starts a fresh hash for each record, so two results differ only through what the record itself
// feeds. Any record type with a Hash method taking a CWorldHash will do.
template <class R>
std::uint64_t HashOf(const R& r) {
  CWorldHash h;
  r.Hash(h);
  return h.Result();
}

// A person whose every field holds a value that neither construction nor reset gives.
CGeneral FilledPerson() {
  CGeneral g;
  g.IdField() = 7;
  g.FaceField() = 123;
  g.SetName("Temujin");
  g.SetOriginArea(12);
  g.SetCity(5);
  g.SetUnit(42);
  g.PositionField() = CMapPoint(10, 20);
  g.GrandfatherField() = 3;
  g.FatherField() = 4;
  g.SetLiege(9);
  g.SetTutor(11);
  g.SetFormerNation(6);
  // By the bit layout tested below this is the year 0x4A9 = 1193 and season 0, with the two unused
  // top bits set. A reset that touched the word would show.
  g.BirthWordField() = 0xC4A9;
  g.ServiceYearField().Assign(1200);
  g.SetPolitics(70);
  g.SetBattle(80);
  g.SetWits(90);
  g.LoyaltyField().Assign(55);
  g.MeritField().Assign(200);
  // Gives the aptitudes 2, 3, 4 and 5, which ends exactly at the highest value that the setter
  // lets through.
  for (u32 t = 0; t < 4; ++t) g.SetTroopAptitude(t, t + 2);
  g.TalentsField() = 0xFFFF;
  g.ProficiencyField() = 0x5678;
  // Kind 2, mortality 15, personality 7, troop type 3 and three flags, but not the built-in one.
  // Mortality 15 lies above the setter's limit of 8 and gets in only because the word is written
  // directly.
  g.StateField() = 0x7FFA;
  return g;
}

}  // namespace

TEST(GeneralRecord, ConstructionValues) {
  const CGeneral g;
  EXPECT_STREQ(g.Name(), "");
  const std::vector<std::pair<const char*, u32>> fields = {
      {"id", g.Id()},           {"face", g.Face()},
      {"origin", g.OriginAreaIndex()}, {"city", g.CityIndex()},
      {"unit", g.UnitId()},     {"grandfather", g.GrandfatherIndex()},
      {"father", g.FatherIndex()}, {"liege", g.LiegeIndex()},
      {"tutor", g.TutorIndex()}, {"former nation", g.FormerNationIndex()},
      {"birth", g.BirthWord()}, {"service year", g.ServiceYear()},
      {"politics", g.Politics()}, {"battle", g.Battle()},
      {"wits", g.Wits()},       {"loyalty", g.Loyalty()},
      {"merit", g.Merit()},     {"talents", g.Talents()},
      {"state", g.State()},     {"kind", g.Kind()},
  };
  // Matched with the fields by position, so both lists must change together. Construction is not
  // the same as a reset: city, unit and liege start at 0, which is a valid index, while
  // grandfather, father and tutor already start at 500 for nobody.
  const std::vector<u32> expected = {0, 0, 0, 0, 0, 500, 500, 0, 500, 0, 0, 1188, 1, 1, 1, 0, 0, 0, 0, 0};
  // A fatal check, because the loop below would read past the shorter list if the sizes differed.
  ASSERT_EQ(fields.size(), expected.size());
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].second, expected[i]) << fields[i].first;
  for (u32 t = 0; t < 4; ++t) EXPECT_EQ(g.TroopAptitude(t), 0) << t;
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(g.Proficiency(i), 0) << i;
  EXPECT_EQ(g.Position(), CMapPoint(0, 0));  // the zero of the world's storage, not (-1, -1)
  EXPECT_TRUE(g.IsFreeSlot());
  EXPECT_FALSE(g.IsBuiltIn());
}

TEST(GeneralRecord, ResetGivesFreeSlotAndKeepsFaceOriginBirthPosition) {
  CGeneral g = FilledPerson();
  g.Reset();
  EXPECT_STREQ(g.Name(), "");
  EXPECT_EQ(g.Id(), 65535);
  // The "none" value lies one above the last valid index: 80 for cities, 4080 for units, 500 for
  // persons. The setters cut larger values down to the same numbers, so an index out of range ends
  // up as none.
  EXPECT_EQ(g.CityIndex(), 80);
  EXPECT_EQ(g.UnitId(), 4080);
  EXPECT_EQ(g.GrandfatherIndex(), 500);
  EXPECT_EQ(g.FatherIndex(), 500);
  EXPECT_EQ(g.LiegeIndex(), 500);
  EXPECT_EQ(g.TutorIndex(), 500);
  EXPECT_EQ(g.FormerNationIndex(), 80);
  // 1500 is the mark for not serving, which IsInService tests. It is also the upper end of the
  // year field.
  EXPECT_EQ(g.ServiceYear(), 1500);
  EXPECT_FALSE(g.IsInService());
  EXPECT_EQ(g.Politics(), 1);
  EXPECT_EQ(g.Battle(), 1);
  EXPECT_EQ(g.Wits(), 1);
  EXPECT_EQ(g.Loyalty(), 0);
  EXPECT_EQ(g.Merit(), 0);
  for (u32 t = 0; t < 4; ++t) EXPECT_EQ(g.TroopAptitude(t), 0) << t;
  // A reset sets each of the four proficiencies to 1, whereas construction leaves them at 0.
  EXPECT_EQ(g.ProficiencyField(), 0x1111);
  EXPECT_EQ(g.Talents(), 0x8000);  // bits 0-14 cleared; bit 15 is no talent and stays
  EXPECT_EQ(g.State(), 0x8000);    // only the built-in flag
  EXPECT_TRUE(g.IsFreeSlot());
  EXPECT_TRUE(g.IsBuiltIn());
  // Not touched by the reset.
  EXPECT_EQ(g.Face(), 123);
  EXPECT_EQ(g.OriginAreaIndex(), 12);
  EXPECT_EQ(g.BirthWord(), 0xC4A9);
  EXPECT_EQ(g.Position(), CMapPoint(10, 20));
}

TEST(GeneralRecord, SettersClamp) {
  struct Case {
    const char* name;
    // The setter is wrapped to take a u32, so a case can pass more than the stored type holds.
    // This matters for battle 300: narrowed to a byte before the limit it would become 44 instead
    // of 100.
    std::function<void(CGeneral&, u32)> set;
    std::function<u32(const CGeneral&)> get;
    u32 in;
    u32 stored;
  };
  // Not every entry is a plain clamp. The troop type keeps its two low bits, so 4 becomes 0 and 6
  // becomes 2. The year fields turn 0 into 1188 but store 1187 as it is, so 1188 is not a strict
  // lower limit.
  const std::vector<Case> cases = {
      {"politics 0", [](CGeneral& g, u32 v) { g.SetPolitics(v); }, [](const CGeneral& g) { return g.Politics(); }, 0, 1},
      {"politics 101", [](CGeneral& g, u32 v) { g.SetPolitics(v); }, [](const CGeneral& g) { return g.Politics(); }, 101, 100},
      {"battle 100", [](CGeneral& g, u32 v) { g.SetBattle(v); }, [](const CGeneral& g) { return g.Battle(); }, 100, 100},
      {"battle 300", [](CGeneral& g, u32 v) { g.SetBattle(v); }, [](const CGeneral& g) { return g.Battle(); }, 300, 100},
      {"wits 0", [](CGeneral& g, u32 v) { g.SetWits(v); }, [](const CGeneral& g) { return g.Wits(); }, 0, 1},
      {"loyalty 101", [](CGeneral& g, u32 v) { g.LoyaltyField().Assign(v); }, [](const CGeneral& g) { return g.Loyalty(); }, 101, 100},
      {"merit 256", [](CGeneral& g, u32 v) { g.MeritField().Assign(v); }, [](const CGeneral& g) { return g.Merit(); }, 256, 255},
      {"merit 255", [](CGeneral& g, u32 v) { g.MeritField().Assign(v); }, [](const CGeneral& g) { return g.Merit(); }, 255, 255},
      {"aptitude 6", [](CGeneral& g, u32 v) { g.SetTroopAptitude(3, v); }, [](const CGeneral& g) { return g.TroopAptitude(3); }, 6, 5},
      {"origin 57", [](CGeneral& g, u32 v) { g.SetOriginArea(v); }, [](const CGeneral& g) { return g.OriginAreaIndex(); }, 57, 56},
      {"city 200", [](CGeneral& g, u32 v) { g.SetCity(v); }, [](const CGeneral& g) { return g.CityIndex(); }, 200, 80},
      {"unit 5000", [](CGeneral& g, u32 v) { g.SetUnit(v); }, [](const CGeneral& g) { return g.UnitId(); }, 5000, 4080},
      {"unit 4079", [](CGeneral& g, u32 v) { g.SetUnit(v); }, [](const CGeneral& g) { return g.UnitId(); }, 4079, 4079},
      {"liege 600", [](CGeneral& g, u32 v) { g.SetLiege(v); }, [](const CGeneral& g) { return g.LiegeIndex(); }, 600, 500},
      {"tutor 499", [](CGeneral& g, u32 v) { g.SetTutor(v); }, [](const CGeneral& g) { return g.TutorIndex(); }, 499, 499},
      {"former nation 81", [](CGeneral& g, u32 v) { g.SetFormerNation(v); }, [](const CGeneral& g) { return g.FormerNationIndex(); }, 81, 80},
      {"service year 0", [](CGeneral& g, u32 v) { g.ServiceYearField().Assign(static_cast<u16>(v)); }, [](const CGeneral& g) { return g.ServiceYear(); }, 0, 1188},
      {"service year 65535", [](CGeneral& g, u32 v) { g.ServiceYearField().Assign(static_cast<u16>(v)); }, [](const CGeneral& g) { return g.ServiceYear(); }, 65535, 1500},
      {"service year 1187", [](CGeneral& g, u32 v) { g.ServiceYearField().Assign(static_cast<u16>(v)); }, [](const CGeneral& g) { return g.ServiceYear(); }, 1187, 1187},
      {"kind 9", [](CGeneral& g, u32 v) { g.KindAssign(v); }, [](const CGeneral& g) { return g.Kind(); }, 9, 5},
      {"mortality 200", [](CGeneral& g, u32 v) { g.MortalityAssign(v); }, [](const CGeneral& g) { return g.Mortality(); }, 200, 8},
      {"personality 8", [](CGeneral& g, u32 v) { g.PersonalityAssign(v); }, [](const CGeneral& g) { return g.Personality(); }, 8, 7},
      {"troop type 4", [](CGeneral& g, u32 v) { g.SetTroopType(v); }, [](const CGeneral& g) { return g.TroopType(); }, 4, 0},
      {"troop type 6", [](CGeneral& g, u32 v) { g.SetTroopType(v); }, [](const CGeneral& g) { return g.TroopType(); }, 6, 2},
      {"proficiency 11", [](CGeneral& g, u32 v) { g.SetProficiency(2, v); }, [](const CGeneral& g) { return g.Proficiency(2); }, 11, 10},
      {"birth year 3000", [](CGeneral& g, u32 v) { g.SetBirthYear(v); }, [](const CGeneral& g) { return g.BirthYear(); }, 3000, 2047},
      {"birth season 6", [](CGeneral& g, u32 v) { g.SetBirthSeason(v); }, [](const CGeneral& g) { return g.BirthSeason(); }, 6, 5},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps an earlier setter from influencing a later one.
    CGeneral g = FilledPerson();
    c.set(g, c.in);
    EXPECT_EQ(c.get(g), c.stored) << c.name;
  }
  // A clamped packed field never spills into its neighbours.
  CGeneral g;
  g.StateField() = 0;
  // The values are far too large on purpose: shifted into place without a limit they would reach
  // the neighbouring bits. 203 ends as troop type 3 through its two low bits, and the four flags
  // above must stay clear.
  g.KindAssign(200);
  g.MortalityAssign(200);
  g.PersonalityAssign(200);
  g.SetTroopType(203);
  EXPECT_EQ(g.State(), 5 | (8 << 3) | (7 << 7) | (3 << 10));
}

TEST(GeneralRecord, PackedWordsKeepTheFileBitPositions) {
  CGeneral g;
  // Birth word: year bits 0-10, season bits 11-13.
  g.BirthWordField() = static_cast<u16>(1234 | (4 << 11) | 0xC000);
  EXPECT_EQ(g.BirthYear(), 1234);
  EXPECT_EQ(g.BirthSeason(), 4);
  g.SetBirthYear(1190);
  g.SetBirthSeason(2);
  EXPECT_EQ(g.BirthWord(), static_cast<u16>(1190 | (2 << 11) | 0xC000));

  // State word: kind 0-2, mortality 3-6, personality 7-9, troop type 10-11, then the flags.
  g.StateField() = static_cast<u16>(3 | (6 << 3) | (5 << 7) | (2 << 10));
  EXPECT_EQ(g.Kind(), 3);
  EXPECT_EQ(g.Mortality(), 6);
  EXPECT_EQ(g.Personality(), 5);
  EXPECT_EQ(g.TroopType(), 2);
  // A new person's state word is 0, so after one setter the word must equal exactly that setter's
  // bit. A setter that touched a second bit would fail too.
  const std::vector<std::pair<u16, std::function<void(CGeneral&)>>> stateFlags = {
      {1u << 12, [](CGeneral& x) { x.SetIncited(true); }},
      {1u << 13, [](CGeneral& x) { x.SetSonInLaw(true); }},
      {1u << 14, [](CGeneral& x) { x.SetActed(); }},
      {1u << 15, [](CGeneral& x) { x.SetBuiltIn(true); }},
  };
  for (const auto& [bit, set] : stateFlags) {
    CGeneral f;
    set(f);
    EXPECT_EQ(f.State(), bit);
  }
  CGeneral f;
  f.StateField() = 0xF000;
  EXPECT_TRUE(f.IsIncited() && f.IsSonInLaw() && f.HasActed() && f.IsBuiltIn());
  f.SetActed(false);
  // 0xF000 without bit 14, which is 0x4000, leaves 0xB000: clearing one flag keeps the other
  // three.
  EXPECT_EQ(f.State(), 0xB000);
  EXPECT_EQ(f.ActedRef().Mask(), 1u << 14);
  EXPECT_EQ(f.KindRef().Mask(), 0x0007);
  EXPECT_EQ(f.BuiltInFlagRef().Mask(), 0x8000);

  // Talents word: specialty n is bit n, then the three marks.
  const std::vector<std::function<bool(const CGeneral&)>> tests = {
      &CGeneral::HasAgricultureSpecialty, &CGeneral::HasCommerceSpecialty, &CGeneral::HasConstructionSpecialty,
      &CGeneral::HasCultureSpecialty,     &CGeneral::HasDiplomacySpecialty, &CGeneral::HasRecruitingSpecialty,
      &CGeneral::HasMobilitySpecialty,    &CGeneral::HasChargeSpecialty,    &CGeneral::HasVolleySpecialty,
      &CGeneral::HasFireAttackSpecialty,  &CGeneral::HasSiegeSpecialty,     &CGeneral::HasAmbushSpecialty,
      &CGeneral::IsSentToRecruit,         &CGeneral::HasBattleMark,         &CGeneral::HasEventMark,
  };
  for (u32 n = 0; n < tests.size(); ++n) {
    CGeneral t;
    t.TalentsField() = static_cast<u16>(1u << n);
    // Each bit is held against each test, so two getters that read the same bit or have changed
    // places are found as well.
    for (u32 k = 0; k < tests.size(); ++k) EXPECT_EQ(tests[k](t), k == n) << "bit " << n << " test " << k;
    // HasSpecialty reads a bit without asking whether it is a specialty: for n from 12 to 14 it
    // answers true for the marks.
    EXPECT_EQ(t.HasSpecialty(n), true) << n;
    EXPECT_EQ(t.HasSpecialty(n + 32), true) << n;  // taken modulo 32
    // Battle specialties have their own count from 0 to 5 for bits 6 to 11. For n below 6 the
    // unsigned subtraction wraps round to a huge number, which must give false, just like 6 and
    // above.
    EXPECT_EQ(t.HasBattleSpecialty(n - 6), n >= 6 && n <= 11) << n;
  }
  CGeneral s;
  s.GainSpecialty(9);
  // Gaining takes the number modulo 32 as well: 40 - 32 = 8. Numbers from 16 to 31 survive that
  // but have no bit in the 16-bit word, which is why 20 changes nothing further down.
  s.GainSpecialty(40);  // bit 8
  s.SetEventMark(true);
  EXPECT_EQ(s.Talents(), (1u << 9) | (1u << 8) | (1u << 14));
  s.LoseSpecialty(9);
  s.GainSpecialty(20);  // beyond the word: nothing
  EXPECT_EQ(s.Talents(), (1u << 8) | (1u << 14));
  EXPECT_FALSE(s.HasBattleSpecialty(6));
  EXPECT_EQ(s.MobilityRef().Mask(), 1u << 6);
  EXPECT_EQ(s.AmbushRef().Mask(), 1u << 11);
  EXPECT_EQ(s.EventMarkRef().Mask(), 1u << 14);

  // Proficiency word: agriculture, commerce, construction, culture, four bits each.
  CGeneral p;
  // The lowest four bits come first, so this reads as 1, 2, 3 and 10. Setting index 1 to 9
  // replaces only the digit 2, giving 0xA391.
  p.ProficiencyField() = 0xA321;
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(p.Proficiency(i), (0xA321 >> (4 * i)) & 0xF) << i;
  EXPECT_EQ(p.Proficiency(4), 0);
  p.SetProficiency(1, 9);
  p.SetProficiency(4, 9);  // no fifth value
  EXPECT_EQ(p.ProficiencyField(), 0xA391);
}

TEST(GeneralRecord, KindTests) {
  // Listed in the order of the kind numbers, 0 for a free slot up to 5 for a child. The loop uses
  // the position both as the kind to set and as the one test that may answer true.
  const std::vector<std::function<bool(const CGeneral&)>> tests = {
      &CGeneral::IsFreeSlot, &CGeneral::IsAwaitingDebut, &CGeneral::IsGeneral,
      &CGeneral::IsFree,     &CGeneral::IsKing,          &CGeneral::IsChild,
  };
  for (u32 kind = 0; kind < tests.size(); ++kind) {
    CGeneral g;
    g.KindAssign(kind);
    EXPECT_EQ(g.IsInUse(), kind != 0);
    for (u32 k = 0; k < tests.size(); ++k) EXPECT_EQ(tests[k](g), k == kind) << kind << " " << k;
  }
}

TEST(GeneralRecord, AptitudesAbilitiesAndPresentation) {
  CGeneral g = FilledPerson();
  for (u32 t = 0; t < 4; ++t) EXPECT_EQ(g.TroopAptitudeField(t), t + 2);
  g.TroopAptitudeField(1) = 0;
  EXPECT_EQ(g.TroopAptitude(1), 0);
  // Troop type 4 has no aptitude: it reads 0 and a write through it changes nothing.
  const std::uint64_t before = HashOf(g);
  g.TroopAptitudeField(4) = 3;
  EXPECT_EQ(g.TroopAptitudeField(4), 0);
  EXPECT_EQ(g.TroopAptitude(4), 0);
  EXPECT_EQ(HashOf(g), before);

  // 70 + 80 + 90 from the filled person. The best is first his wits at 90, then his politics once
  // they rise to 95.
  EXPECT_EQ(g.AbilitySum(), 240);
  EXPECT_EQ(g.BestAbility(), 90);
  g.SetPolitics(95);
  EXPECT_EQ(g.BestAbility(), 95);

  // 337 is the last face with a picture of its own, numbered 6000 + 337. From 338 on the shared
  // picture 8000 is expected.
  g.FaceField() = 337;
  EXPECT_EQ(g.FacePictureId(), 6337);
  g.FaceField() = 338;
  EXPECT_EQ(g.FacePictureId(), 8000);

  // The order follows the bit numbers of the talents word, so a name moved here would belong to
  // another specialty. Number 12 is already a mark and has no name.
  const char* names[] = {"농업", "상업", "건설", "문화", "외교", "등용", "기동", "돌격", "연사", "화공", "공성", "복병"};
  for (u32 n = 0; n < 12; ++n) EXPECT_STREQ(CGeneral::SpecialtyName(n), names[n]) << n;
  EXPECT_STREQ(CGeneral::SpecialtyName(12), "");
  // The letters rise with the aptitude, from the lowest at 0 to the highest at 5. They are
  // full-width characters, so a plain ASCII letter would not compare equal.
  const char* letters[] = {"Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};
  for (u32 a = 0; a < 6; ++a) EXPECT_STREQ(CGeneral::TroopAptitudeLetter(a), letters[a]) << a;
  EXPECT_STREQ(CGeneral::TroopAptitudeLetter(6), "");
}

TEST(PersonNames, StoredWithinSeventeenBytes) {
  // Hangul syllables are two bytes at run time.
  const std::string eight = "가나다라마바사아";  // 16 bytes: fits
  const std::string nine = "가나다라마바사아자";
  // One byte for the letter and sixteen for eight syllables. The limit of 16 bytes falls into the
  // middle of the last syllable, so the whole syllable goes and 15 bytes remain.
  const std::string oddCut = "a가나다라마바사아";  // 17 bytes: the last syllable would be cut in half
  struct Case {
    std::string in;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"", ""}, {"abc", "abc"}, {eight, eight}, {nine, eight},
      {oddCut, oddCut.substr(0, 15)}, {std::string(30, 'x'), std::string(16, 'x')},
  };
  for (const Case& c : cases) {
    // The three record types are run through the same cases because their names follow the same
    // limit: 16 bytes of text and a terminator in a field of 17.
    CGeneral g;
    CWife w;
    CDaughter d;
    g.SetName(c.in.c_str());
    w.SetName(c.in.c_str());
    d.SetName(c.in.c_str());
    EXPECT_EQ(std::string(g.Name()), c.stored);
    EXPECT_EQ(std::string(w.Name()), c.stored);
    EXPECT_EQ(std::string(d.Name()), c.stored);
  }
  // A reader that fills all 17 bytes still leaves a terminated name.
  CGeneral g;
  std::memset(g.NameField(), 'y', kPersonNameSize);
  // The length equals the whole field, so the terminating zero lies behind the 17 bytes and not
  // inside them. SetName stops at 16, so only a direct write gets this far.
  EXPECT_EQ(std::strlen(g.Name()), kPersonNameSize);
  g.SetName(nullptr);
  EXPECT_STREQ(g.Name(), "");
}

TEST(GeneralRecord, HashFeedsEveryField) {
  // One entry for each stored value; a new field of the record needs a new entry here. The
  // exclusive or flips a single bit, so the value surely differs from the filled one. The loyalty
  // and the merit become 54 and 201, both inside their limits, so Assign does not undo the change.
  const std::vector<std::function<void(CGeneral&)>> changes = {
      [](CGeneral& g) { g.IdField() ^= 1; },
      [](CGeneral& g) { g.FaceField() ^= 1; },
      [](CGeneral& g) { g.NameField()[16] = 'z'; },
      [](CGeneral& g) { g.OriginAreaField() ^= 1; },
      [](CGeneral& g) { g.CityField() ^= 1; },
      [](CGeneral& g) { g.UnitField() ^= 1; },
      [](CGeneral& g) { g.PositionField().x ^= 1; },
      [](CGeneral& g) { g.PositionField().y ^= 1; },
      [](CGeneral& g) { g.GrandfatherField() ^= 1; },
      [](CGeneral& g) { g.FatherField() ^= 1; },
      [](CGeneral& g) { g.LiegeField() ^= 1; },
      [](CGeneral& g) { g.FormerNationField() ^= 1; },
      [](CGeneral& g) { g.BirthWordField() ^= 0x8000; },
      [](CGeneral& g) { g.ServiceYearField().Ref() ^= 1; },
      [](CGeneral& g) { g.PoliticsField() ^= 1; },
      [](CGeneral& g) { g.BattleField() ^= 1; },
      [](CGeneral& g) { g.WitsField() ^= 1; },
      [](CGeneral& g) { g.LoyaltyField().Assign(g.Loyalty() ^ 1); },
      [](CGeneral& g) { g.MeritField().Assign(g.Merit() ^ 1); },
      [](CGeneral& g) { g.TroopAptitudeField(0) ^= 1; },
      [](CGeneral& g) { g.TroopAptitudeField(3) ^= 1; },
      [](CGeneral& g) { g.TalentsField() ^= 0x8000; },
      [](CGeneral& g) { g.ProficiencyField() ^= 1; },
      [](CGeneral& g) { g.StateField() ^= 0x8000; },
      [](CGeneral& g) { g.TutorField() ^= 1; },
  };
  // The set starts with the unchanged record, so an insertion fails both when a change is not
  // hashed and when two changes give the same result, as could happen if two fields were mixed up.
  std::set<std::uint64_t> seen = {HashOf(FilledPerson())};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    CGeneral g = FilledPerson();
    changes[i](g);
    EXPECT_TRUE(seen.insert(HashOf(g)).second) << "change " << i;
  }
}

TEST(WifeRecord, ConstructionResetAndClear) {
  CWife w;
  EXPECT_STREQ(w.Name(), "");
  EXPECT_EQ(w.Id(), 0);
  EXPECT_EQ(w.Face(), 0);
  EXPECT_EQ(w.OriginAreaIndex(), 0);
  // A new wife's husband is index 0, a valid person, while her father is already nobody. The state
  // byte of 0 is what marks the slot as free.
  EXPECT_EQ(w.HusbandIndex(), 0);
  EXPECT_EQ(w.FatherIndex(), 500);
  EXPECT_EQ(w.Skill(), 0);
  EXPECT_EQ(w.StateByte(), 0);
  EXPECT_EQ(w.MarriageYear(), 1188);
  EXPECT_TRUE(w.IsFreeSlot());

  auto filled = [] {
    CWife f;
    f.IdField() = 17;
    f.FaceField() = 66;
    f.SetName("Borte");
    f.SetOriginArea(30);
    f.SetHusband(32);
    f.FatherField() = 4;
    f.SkillField().Assign(6);
    // In bits: the state 2 at the bottom, 7 << 2 = 0x1C for the counter, then 0x20 for a son and
    // 0x40 for a daughter. Together they make 0x7E.
    f.StateByteField() = 0x7E;  // married, counter 7, both children on the way, not built in
    f.MarriageYearField().Assign(1190);
    return f;
  };
  CWife r = filled();
  r.Reset();
  EXPECT_STREQ(r.Name(), "");
  EXPECT_EQ(r.Id(), 255);
  EXPECT_EQ(r.HusbandIndex(), 500);
  // The built-in flag is set although it was clear before, so both Reset and Clear write the byte
  // to 0x80 instead of keeping its top bit.
  EXPECT_EQ(r.StateByte(), 0x80);
  EXPECT_EQ(r.MarriageYear(), 1500);
  EXPECT_TRUE(r.IsFreeSlot());
  EXPECT_TRUE(r.IsBuiltIn());
  // Left as they are by the reset.
  EXPECT_EQ(r.FatherIndex(), 4);
  EXPECT_EQ(r.OriginAreaIndex(), 30);
  EXPECT_EQ(r.Skill(), 6);
  EXPECT_EQ(r.Face(), 66);

  CWife c = filled();
  // Clear goes further than Reset: father, home area, skill and face are also overwritten. The
  // area 56 and the skill 10 are the highest values their setters allow.
  c.Clear();
  EXPECT_STREQ(c.Name(), "");
  EXPECT_EQ(c.StateByte(), 0x80);
  EXPECT_EQ(c.HusbandIndex(), 500);
  EXPECT_EQ(c.FatherIndex(), 500);
  EXPECT_EQ(c.OriginAreaIndex(), 56);
  EXPECT_EQ(c.Skill(), 10);
  EXPECT_EQ(c.MarriageYear(), 1500);
  EXPECT_EQ(c.Id(), 255);
  EXPECT_EQ(c.Face(), 0);
}

TEST(WifeRecord, StateByteBitsAndClamps) {
  CWife w;
  // The parts add up to 0x02 + 0x14 + 0x20 + 0x80 = 0xB6. The daughter's bit 0x40 then makes 0xF6,
  // and the end of the pregnancy removes counter and both children, leaving 0x82: married and
  // built in.
  w.StateByteField() = static_cast<u8>(2 | (5 << 2) | 0x20 | 0x80);
  EXPECT_TRUE(w.IsInUse());
  EXPECT_TRUE(w.IsMarried());
  EXPECT_EQ(w.PregnancyCounter(), 5);
  EXPECT_TRUE(w.IsPregnant());
  EXPECT_TRUE(w.ExpectsSon());
  EXPECT_FALSE(w.ExpectsDaughter());
  EXPECT_TRUE(w.IsBuiltIn());
  w.SetExpectsDaughter(true);
  EXPECT_EQ(w.StateByte(), 0xF6);
  w.EndPregnancy();
  EXPECT_EQ(w.StateByte(), 0x82);
  EXPECT_FALSE(w.IsPregnant());

  CWife c;
  c.StateByteField() = 0;
  // The counter has three bits and stops at 7, the state has two and stops at 3, so the byte
  // becomes 28 + 3 = 31.
  c.PregnancyAssign(9);
  c.StateAssign(9);
  EXPECT_EQ(c.StateByte(), 3 | (7 << 2));  // neither spills over
  c.SkillField().Assign(11);
  EXPECT_EQ(c.Skill(), 10);
  c.SetOriginArea(99);
  EXPECT_EQ(c.OriginAreaIndex(), 56);
  c.SetHusband(501);
  EXPECT_EQ(c.HusbandIndex(), 500);
  c.MarriageYearField().Assign(0);
  EXPECT_EQ(c.MarriageYear(), 1188);
  c.MarriageYearField().Assign(65535);
  EXPECT_EQ(c.MarriageYear(), 1500);
}

TEST(WifeRecord, HashFeedsEveryField) {
  const std::vector<std::function<void(CWife&)>> changes = {
      [](CWife& w) { w.IdField() ^= 1; },
      [](CWife& w) { w.FaceField() ^= 1; },
      [](CWife& w) { w.NameField()[16] = 'z'; },
      [](CWife& w) { w.OriginAreaField() ^= 1; },
      [](CWife& w) { w.HusbandField() ^= 1; },
      [](CWife& w) { w.FatherField() ^= 1; },
      [](CWife& w) { w.SkillField().Assign(w.Skill() ^ 1); },
      [](CWife& w) { w.StateByteField() ^= 0x80; },
      [](CWife& w) { w.MarriageYearField().Ref() ^= 1; },
  };
  std::set<std::uint64_t> seen = {HashOf(CWife())};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // A newly constructed wife is enough as the starting point, since flipping a bit of a zero
    // field also gives a new value.
    CWife w;
    changes[i](w);
    EXPECT_TRUE(seen.insert(HashOf(w)).second) << "change " << i;
  }
}

TEST(DaughterRecord, ConstructionResetStateAndHash) {
  CDaughter d;
  EXPECT_STREQ(d.Name(), "");
  EXPECT_EQ(d.MotherIndex(), 0);
  EXPECT_EQ(d.BirthYear(), 1100);
  EXPECT_EQ(d.State(), 0);
  EXPECT_TRUE(d.IsFreeSlot());

  d.SetName("Alaqai");
  d.SetMother(17);
  d.BirthYearField() = 1195;
  // For a daughter 2 is the child and 1 the grown woman, so the numbers do not rise with her age.
  d.StateAssign(2);
  EXPECT_TRUE(d.IsInUse() && d.IsChild() && !d.IsGrown());
  d.StateAssign(1);
  EXPECT_TRUE(d.IsInUse() && d.IsGrown() && !d.IsChild());
  d.Reset();
  EXPECT_STREQ(d.Name(), "");
  // 200 stands for no mother and is also where SetMother stops. Construction leaves 0 instead,
  // while the birth year is 1100 both times.
  EXPECT_EQ(d.MotherIndex(), 200);
  EXPECT_EQ(d.BirthYear(), 1100);
  EXPECT_EQ(d.StateByteField(), 0);

  d.SetMother(250);
  EXPECT_EQ(d.MotherIndex(), 200);
  d.StateByteField() = 0xFC;  // bits above the state are not the state
  EXPECT_TRUE(d.IsFreeSlot());
  // Only the two low bits are replaced: 7 ends as 3, and together with the 0xFC already there the
  // byte is 0xFF. The upper bits survive a change of state.
  d.StateAssign(7);
  EXPECT_EQ(d.StateByteField(), 0xFF);

  // The last entry flips the lowest state bit, which takes the daughter from a free slot to grown,
  // so the hash must tell these two apart.
  const std::vector<std::function<void(CDaughter&)>> changes = {
      [](CDaughter& x) { x.NameField()[16] = 'z'; },
      [](CDaughter& x) { x.MotherField() ^= 1; },
      [](CDaughter& x) { x.BirthYearField() ^= 1; },
      [](CDaughter& x) { x.StateByteField() ^= 1; },
  };
  std::set<std::uint64_t> seen = {HashOf(CDaughter())};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    CDaughter x;
    changes[i](x);
    EXPECT_TRUE(seen.insert(HashOf(x)).second) << "change " << i;
  }
}

TEST(ValueFields, YearFieldAndAbilityByte) {
  u16 year = 0;
  // The field object works on the variable it is given, so the checks read the variable itself and
  // see what is really stored.
  CYearField y(year);
  // The two extreme inputs, 0 and 65535, are drawn to the ends 1188 and 1500. 1187 passes
  // unchanged, one below the lower end.
  for (auto [in, stored] : std::vector<std::pair<u16, u16>>{{0, 1188}, {65535, 1500}, {1187, 1187}, {1188, 1188}}) {
    y.Assign(in);
    EXPECT_EQ(year, stored) << in;
  }
  u8 ability = 50;
  CAbilityByte a(ability);
  // The lowest ability is 1, not 0. Assign takes a u32, so even 70000 arrives whole and ends at
  // 100.
  for (auto [in, stored] : std::vector<std::pair<u32, u8>>{{0, 1}, {1, 1}, {100, 100}, {101, 100}, {70000, 100}}) {
    a.Assign(in);
    EXPECT_EQ(ability, stored) << in;
  }
}
