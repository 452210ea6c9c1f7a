// A temporary data folder holding a message file written by the generator, loaded into the
// program's message engine.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tools/datagen/MessageWriter.h"
#include "world/text/Message.h"
#include "world/World.h"

class MessageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    m_folder =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-message-" + std::to_string(seed()) + std::to_string(seed());
    ASSERT_TRUE(MakeFolders(m_folder));
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder + "/share").c_str(), 1);
  }
  void TearDown() override {
    g_MessageEngine.Free();
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }

  // Writes the messages through the generator and loads them.
  void Load(const CMessageFileWriter& writer) {
    std::string error;
    ASSERT_TRUE(writer.Write(m_folder.c_str(), &error)) << error;
    ASSERT_TRUE(g_MessageEngine.Init());
  }
  // One message per entry, by number.
  void LoadTexts(const std::vector<std::pair<u32, const char*>>& texts) {
    CMessageFileWriter writer;
    for (const auto& [number, text] : texts) {
      std::string error;
      ASSERT_TRUE(writer.Add(number, text, &error)) << error;
    }
    Load(writer);
  }
  // A file of exactly these bytes.
  void LoadBytes(const std::vector<u8>& bytes) {
    ASSERT_TRUE(WriteFileReplacingAtPath(m_folder + "/Message.zd", bytes.data(), bytes.size()));
    ASSERT_TRUE(g_MessageEngine.Init());
  }

  static std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
  }

  std::string m_folder;
};

// ---- small worlds of records for the relation, nation and message-query tests ----

namespace smallworld {

// The world in its play state: every table as the world resets it before a game.
inline void ResetTables() {
  g_World.ResetNations(0);
  g_World.ResetCities(0);
  g_World.ResetPersons(0);
  g_World.ResetWives(0);
  g_World.ResetDaughters(0);
  g_World.ResetArmyUnits(0);
  g_World.ResetTransportUnits(0);
  g_World.ResetWorkUnits(0);
  g_World.ResetAmbassadorUnits(0);
  g_World.ResetSpyUnits(0);
  g_World.ResetMoveUnits(0);
  g_World.ResetCaravanUnits(0);
  g_World.ResetMigrationUnits(0);
  g_World.CityList().RemoveAll();
  for (CMapCell& cell : g_World.Map().Cells()) cell = CMapCell();
  g_World.YearField() = 1200;
}

inline CArea* MakeArea(u32 i, const char* name, u8 culture) {
  CArea* a = g_World.Area(i);
  a->SetName(name);
  a->CultureZoneField() = culture;
  return a;
}

inline CNation* MakeNation(u32 i, const char* name, u16 king, u8 sphere) {
  CNation* n = g_World.Nation(i);
  n->CodeField() = static_cast<u8>(i);
  n->SetName(name);
  n->KingIdField() = king;
  n->SetCulture(sphere);
  return n;
}

// A placed city of the owner (none: unowned), in the world's city list.
inline CCity* MakeCity(u32 i, const char* name, CNation* owner, CMapPoint position) {
  CCity* c = g_World.City(i);
  c->SetName(name);
  c->OwnerNationField() = owner ? g_World.IndexOf(owner) : u8(80);
  c->Position() = position;
  if (owner) owner->AddCity(c);
  g_World.CityList().AddTail(c);
  return c;
}

// A person of the kind; a general or king with a city stands in its list of generals.
inline CGeneral* MakePerson(u32 i, const char* name, u8 kind, CCity* city, u16 father = 500, u16 grandfather = 500) {
  CGeneral* p = g_World.General(i);
  p->IdField() = static_cast<u16>(i);
  p->SetName(name);
  p->KindAssign(kind);
  p->SetOriginArea(0);
  p->SetCity(city ? g_World.IndexOf(city) : 80u);
  p->FatherField() = father;
  p->GrandfatherField() = grandfather;
  p->SetBirthYear(1170);
  p->ServiceYearField().Assign(1190);
  if (city && (kind == CGeneral::kKindGeneral || kind == CGeneral::kKindKing))
    city->AddGeneral(p, kind == CGeneral::kKindKing);
  return p;
}

inline CWife* MakeConsort(u32 i, const char* name, CGeneral* husband, u16 father) {
  CWife* w = g_World.Wife(i);
  w->SetName(name);
  w->SetHusband(g_World.IndexOf(husband));
  w->FatherField() = father;
  w->StateAssign(CWife::kStateMarried);
  w->SetOriginArea(0);
  return w;
}

inline CDaughter* MakeDaughter(u32 i, const char* name, CWife* mother, u8 state) {
  CDaughter* d = g_World.Daughter(i);
  d->SetName(name);
  d->SetMother(g_World.IndexOf(mother));
  d->StateAssign(state);
  return d;
}

// Two nations of the same culture sphere and their royal houses:
//   (700, dead) ─ 부왕 F(1) ─┬─ 국왕 K(10) ─┬─ 태자 S1(20), general, 1180
//                            │             └─ 왕자 S2(21), child without a city, 1195
//                            └─ 왕제 B(12) ─── 종친 C(22), general: the king's nephew, S1's cousin
//   L(30) married 공주 W0 (consort 0, K's daughter): the king's son-in-law
//   L2(32) married 옹주 W2 (consort 2, F's daughter) and 군주 W3 (consort 3, K's daughter)
//   D1(40), D2(41): sons of a dead father (601), born together in 1170, season 2
//   O(50) of another culture (area 2); child 23 of O, without a city
//   nation 1 "금": king K2(60) in city 1, general G2(61); free person 70, waiting 71, and 72
//   a general of the unowned city 2.
struct CRoyalHouses {
  CNation* song = nullptr;
  CNation* jin = nullptr;
  CCity* capital = nullptr;
  CCity* jinCapital = nullptr;
  CCity* unowned = nullptr;
  CGeneral *f = nullptr, *k = nullptr, *b = nullptr, *s1 = nullptr, *s2 = nullptr, *c = nullptr;
  CGeneral *l = nullptr, *l2 = nullptr, *d1 = nullptr, *d2 = nullptr, *o = nullptr, *oChild = nullptr;
  CGeneral *k2 = nullptr, *g2 = nullptr, *freePerson = nullptr, *waiting = nullptr, *stray = nullptr;
  CWife *w0 = nullptr, *w2 = nullptr, *w3 = nullptr;
};

inline CRoyalHouses BuildRoyalHouses() {
  ResetTables();
  CRoyalHouses h;
  MakeArea(0, "중원", 1);
  MakeArea(1, "만주", 1);
  MakeArea(2, "페르시아", 4);
  h.song = MakeNation(0, "송", 10, 1);
  h.jin = MakeNation(1, "금", 60, 1);
  h.capital = MakeCity(0, "개봉", h.song, CMapPoint(10, 10));
  h.jinCapital = MakeCity(1, "연경", h.jin, CMapPoint(30, 30));
  h.unowned = MakeCity(2, "빈성", nullptr, CMapPoint(50, 50));
  using G = CGeneral;
  h.k = MakePerson(10, "국왕", G::kKindKing, h.capital, 1, 700);
  h.f = MakePerson(1, "부왕", G::kKindGeneral, h.capital, 700);
  h.b = MakePerson(12, "왕제", G::kKindGeneral, h.capital, 1, 700);
  h.s1 = MakePerson(20, "태자", G::kKindGeneral, h.capital, 10, 1);
  h.s1->SetBirthYear(1180);
  h.s2 = MakePerson(21, "왕자", G::kKindChild, nullptr, 10, 1);
  h.s2->SetBirthYear(1195);
  h.c = MakePerson(22, "종친", G::kKindGeneral, h.capital, 12, 1);
  h.l = MakePerson(30, "부마", G::kKindGeneral, h.capital);
  h.l2 = MakePerson(32, "의빈", G::kKindGeneral, h.capital);
  h.d1 = MakePerson(40, "형", G::kKindGeneral, h.capital, 601, 602);
  h.d2 = MakePerson(41, "아우", G::kKindGeneral, h.capital, 601, 602);
  for (CGeneral* d : {h.d1, h.d2}) d->SetBirthSeason(2);
  h.o = MakePerson(50, "이방인", G::kKindGeneral, h.capital);
  h.o->SetOriginArea(2);
  h.oChild = MakePerson(23, "이방아이", G::kKindChild, nullptr, 50);
  h.k2 = MakePerson(60, "금왕", G::kKindKing, h.jinCapital);
  h.g2 = MakePerson(61, "금장", G::kKindGeneral, h.jinCapital);
  h.g2->SetOriginArea(1);
  h.freePerson = MakePerson(70, "야인", G::kKindFree, nullptr);
  h.waiting = MakePerson(71, "은자", G::kKindAwaitingDebut, nullptr);
  h.stray = MakePerson(72, "객장", G::kKindGeneral, h.unowned);
  h.w0 = MakeConsort(0, "공주", h.l, 10);
  h.w2 = MakeConsort(2, "옹주", h.l2, 1);
  h.w3 = MakeConsort(3, "군주", h.l2, 10);
  h.l->UpdateSonInLawFlag(h.k);
  h.l2->UpdateSonInLawFlag(h.k);
  return h;
}

}  // namespace smallworld
