// A fresh world with empty tables and a temporary data folder for name files written by the
// generator; helpers that tell whether a name is made of given parts.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "turn/names/NameTables.h"
#include "turn/Turn.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/World.h"

// ---- the shapes of names ----

// Every way the text splits into an entry of each table in turn.
inline bool IsMadeOf(const std::string& text, const std::vector<const CNameTable*>& tables, std::size_t t = 0) {
  if (t == tables.size()) return text.empty();
  for (u32 i = 0; i < tables[t]->Count(); ++i) {
    const std::string entry = tables[t]->Entry(i);
    if (text.compare(0, entry.size(), entry) == 0 && IsMadeOf(text.substr(entry.size()), tables, t + 1))
      return true;
  }
  return false;
}
// n composed items: syllables of the composer and single blanks.
inline bool IsComposed(const std::string& text, u32 minItems, u32 maxItems) {
  u32 items = 0;
  for (std::size_t i = 0; i < text.size(); ++items) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || static_cast<u8>(text[i]) != 0xC4) return false;
    i += 2;
  }
  return items >= minItems && items <= maxItems;
}
// Composed items followed by an entry of the table.
inline bool IsComposedThen(const std::string& text, const CNameTable& table, u32 minItems, u32 maxItems) {
  for (u32 i = 0; i < table.Count(); ++i) {
    const std::string end = table.Entry(i);
    if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0 &&
        IsComposed(text.substr(0, text.size() - end.size()), minItems, maxItems))
      return true;
  }
  return false;
}
inline bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
inline bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    m_folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-names-" + std::to_string(seed()) +
               std::to_string(seed());
    ASSERT_TRUE(MakeFolders(m_folder));
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder + "/share").c_str(), 1);
    g_World.ResetNations(0);
    g_World.ResetCities(0);
    g_World.ResetPersons(0);
    g_World.ResetWives(0);
    g_World.ResetDaughters(0);
    for (s16 y = 0; y < kMapHeight; ++y)
      for (s16 x = 0; x < kMapWidth - (y % 2); ++x) g_World.Map().CellXY(x, y).AreaAssign(14);
    SeedRandom(1);
  }
  void TearDown() override {
    std::remove((m_folder + "/NewName.zd").c_str());
    std::remove((m_folder + "/share/tarvas3").c_str());
    std::remove((m_folder + "/share").c_str());
    std::remove(m_folder.c_str());
  }

  void WriteNameFile(const CNameFileWriter& writer = CNameFileWriter()) {
    std::string error;
    ASSERT_TRUE(writer.Write(m_folder.c_str(), &error)) << error;
  }
  void WriteNameFileBytes(const std::vector<u8>& bytes) {
    ASSERT_TRUE(WriteFileReplacingAtPath(m_folder + "/NewName.zd", bytes.data(), bytes.size()));
  }

  // ---- records ----

  // Person i in use as a general of the origin area, with the person code and name given.
  static CGeneral* Person(u32 i, u32 area, u16 code = 1000, const char* name = "") {
    CGeneral* p = g_World.General(i);
    p->KindAssign(CGeneral::kKindGeneral);
    p->SetOriginArea(area);
    p->IdField() = code;
    p->FatherField() = CGeneral::kNoPerson;
    p->SetPolitics(50);
    p->SetBattle(50);
    p->SetWits(50);
    p->SetName(name);
    return p;
  }
  static CGeneral* Son(u32 i, CGeneral* father) {
    CGeneral* son = Person(i, 56);
    son->FatherField() = father->Index();
    return son;
  }
  static CWife* Consort(u32 i, u32 area, const char* name = "") {
    CWife* w = g_World.Wife(i);
    w->StateAssign(CWife::kStateMarried);
    w->SetOriginArea(area);
    w->SetName(name);
    return w;
  }
  static CDaughter* DaughterOf(u32 i, u32 mother, const char* name = "") {
    CDaughter* d = g_World.Daughter(i);
    d->StateAssign(2);
    d->SetMother(mother);
    d->SetName(name);
    return d;
  }
  // City i placed at the point, whose cell lies in the area.
  static CCity* PlacedCity(u32 i, s16 x, s16 y, u32 area, const char* name = "") {
    CCity* c = g_World.City(i);
    c->Position() = CMapPoint{x, y};
    g_World.Map().CellXY(x, y).AreaAssign(area);
    c->SetName(name);
    return c;
  }
  // Nation i, existing with person i as its king (of the origin area), named as given.
  static CNation* ExistingNation(u32 i, u32 kingArea, const char* name = "") {
    CNation* n = g_World.Nation(i);
    n->KingIdField() = static_cast<u16>(i);
    Person(i, kingArea)->KindAssign(CGeneral::kKindKing);
    n->SetName(name);
    return n;
  }

  std::string m_folder;
};
