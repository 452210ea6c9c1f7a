// Small worlds for the city tests: a plain map, nations with kings, cities with a territory,
// generals and armies, and a message file whose texts name their number.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "world/text/message_fixture.h"
#include "world/city/City.h"
#include "world/Queries.h"
#include "world/World.h"

class CityTest : public MessageFileTest {
 protected:
  void SetUp() override {
    MessageFileTest::SetUp();
    g_World.ResetNations(0);
    g_World.ResetCities(0);
    g_World.ResetPersons(0);
    g_World.ResetArmyUnits(0);
    g_World.ResetTransportUnits(0);
    g_World.ResetWorkUnits(0);
    g_World.ResetAmbassadorUnits(0);
    g_World.ResetSpyUnits(0);
    g_World.ResetMoveUnits(0);
    g_World.ResetCaravanUnits(0);
    g_World.ResetMigrationUnits(0);
    g_World.CityList().RemoveAll();
    for (u32 i = 0; i < kCultureItemCount; ++i) g_World.CultureItem(i)->CodeField() = 255;
    for (s16 y = 0; y < kMapHeight; ++y)
      for (s16 x = 0; x < kMapWidth - (y % 2); ++x) {
        CMapCell cell;
        cell.LandTypeAssign(kLandPlain);
        cell.AreaAssign(0);
        g_World.Map().CellXY(x, y) = cell;
      }
    g_World.YearField() = 1200;
    g_World.SeasonField() = 0;
    SeedRandom(12345);
  }

  static CWorldMap& Map() { return g_World.Map(); }
  static CMapCell& At(const CMapPoint& p) { return g_World.Map().Cell(p); }

  // Nation n with person n as its king, who stands in no city yet.
  static CNation* MakeNation(u8 n) {
    CNation* nation = g_World.Nation(n);
    nation->KingIdField() = n;
    nation->SetName("Nation");
    CGeneral* king = g_World.General(n);
    king->KindAssign(CGeneral::kKindKing);
    king->IdField() = 1000 + n;
    king->SetOriginArea(0);
    return nation;
  }
  static void MakePlayer(CNation* nation) { g_World.AddPlayerNation(nation); }

  // City i at the point, of the nation (null: unowned), on the map with its own cell and the
  // cells the territory rules give it.
  static CCity* MakeCity(u8 i, CNation* owner, const CMapPoint& at, u16 defence = 100) {
    CCity* city = g_World.City(i);
    city->Reset();
    city->CodeField() = static_cast<u8>(i + 1);
    city->SetName("City");
    city->Position() = at;
    city->StyleField() = 0;
    city->DefenceField() = defence;
    city->ScaleRef() = city->ScaleFromDefense();
    if (owner) {
      city->OwnerNationField() = g_World.IndexOf(owner);
      owner->AddCity(city);
    }
    g_World.CityList().AddTail(city);
    Map().PlaceCity(at, city);
    return city;
  }

  // A territory of the city's own cell alone.
  static void OwnCellOnly(CCity* city) {
    city->ReleaseTerritory(20);
    At(city->Position()).TerritoryCityAssign(g_World.IndexOf(city));
  }

  // A facility cell of the city's territory.
  static CMapPoint AddFacility(CCity* city, s16 dx, s16 dy, u32 kind, u32 level = 1) {
    const CMapPoint p(static_cast<s16>(city->Position().x + dx), static_cast<s16>(city->Position().y + dy));
    Map().PlaceFacility(p, kind, level, 0);
    At(p).TerritoryCityAssign(g_World.IndexOf(city));
    return p;
  }

  // Person i, a general (or the nation's king when he is one) standing in the city.
  static CGeneral* MakeGeneral(u16 i, CCity* city, u8 politics = 50, u8 battle = 50, u8 wits = 50) {
    CGeneral* p = g_World.General(i);
    if (!p->IsKing()) p->KindAssign(CGeneral::kKindGeneral);
    p->PoliticsField() = politics;
    p->BattleField() = battle;
    p->WitsField() = wits;
    p->SetCity(g_World.IndexOf(city));
    p->ServiceYearField().Assign(g_World.Year());
    p->SetBirthYear(g_World.Year() - 30);
    p->PositionField() = city->Position();
    city->AddGeneral(p, false);
    return p;
  }
  // Person i, a free person at the point, of origin area 0, 30 years old.
  static CGeneral* MakeFreePerson(u16 i, const CMapPoint& at) {
    CGeneral* p = g_World.General(i);
    p->Reset();
    p->KindAssign(CGeneral::kKindFree);
    p->SetOriginArea(0);
    p->PositionField() = at;
    p->SetBirthYear(g_World.Year() - 30u);
    return p;
  }

  // Army i led by the person, with soldiers in slot 0.
  static CArmyUnit* MakeArmy(u16 i, CGeneral* leader, u16 soldiers, u8 branch = 0) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    army->CultureField().Assign(0);
    army->GeneralField() = g_World.IndexOf(leader);
    army->TroopSlot(0).BranchField().Assign(branch);
    army->TroopSlot(0).SoldiersField().Assign(soldiers);
    leader->SetUnit(i);
    return army;
  }

  // The army stands on the map at the point.
  static void PutOnMap(CUnit* unit, const CMapPoint& at) {
    unit->PositionField() = at;
    u16 id = 0;
    At(at).UnitAssign(unit->GlobalId(id));
  }

  // Message n says "M<n>".
  void LoadNumberedMessages(std::initializer_list<u32> numbers) {
    std::vector<std::pair<u32, const char*>> texts;
    m_texts.clear();
    m_texts.reserve(numbers.size());
    for (u32 n : numbers) m_texts.push_back("M" + std::to_string(n));
    std::size_t k = 0;
    for (u32 n : numbers) texts.emplace_back(n, m_texts[k++].c_str());
    LoadTexts(texts);
  }

  // How often "M<n>" was shown in what the message boxes wrote.
  static int Shown(const std::string& output, u32 n) {
    const std::string line = "M" + std::to_string(n) + "\n";
    int count = 0;
    for (std::size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
      if (at == 0 || output[at - 1] == '\n') ++count;
    return count;
  }

  std::vector<std::string> m_texts;
};
