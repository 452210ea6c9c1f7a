// Small worlds for the historical events and the story chains: nations, cities and persons
// made by their codes and ids, and messages that name their number.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/historical/HistoricalEvents.h"
#include "units/army/ArmyUnit.h"
#include "world/city/city_fixture.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

class EventsTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    g_World.ResetWives(0);
    for (u32 i = 0; i < kPlayerCount; ++i) g_World.SetPlayerSlot(i, nullptr);
    SetScenario(0);
    g_World.ClearEventDoneBits();
    g_World.StoryBits() = 0;
    g_World.Chronicle().Clear();
    ResetHistoricalActionServices();
    s_played.clear();
    g_HistoricalActionServices.m_play = [](u32 n) { s_played.push_back(n); };
    m_nextNation = 0;
    m_nextCity = 0;
    m_nextPerson = 100;
  }
  void TearDown() override {
    ResetHistoricalActionServices();
    g_World.ClearEventDoneBits();
    g_World.StoryBits() = 0;
    for (u32 i = 0; i < kPlayerCount; ++i) g_World.SetPlayerSlot(i, nullptr);
    CityTest::TearDown();
  }

  static void SetScenario(u32 s) { g_World.SetOption(kOptionScenario, s); }
  // A nation of the code whose king has the id, in a capital of the city code.
  CNation* Nation(u8 code, u16 kingId, u8 cityCode, bool player = false) {
    const u8 i = m_nextNation++;
    CNation* nation = MakeNation(i);
    nation->CodeField() = code;
    g_World.General(i)->IdField() = kingId;
    CCity* capital = City(cityCode, nation);
    MakeGeneral(i, capital);
    if (player) MakePlayer(nation);
    return nation;
  }
  CCity* City(u8 code, CNation* owner) {
    const u8 i = m_nextCity++;
    CCity* city = MakeCity(i, owner, CMapPoint(static_cast<s16>(10 + 12 * (i % 10)), static_cast<s16>(10 + 12 * (i / 10))));
    city->CodeField() = code;
    return city;
  }
  // A general of the id in the city.
  CGeneral* Person(u16 id, CCity* city) {
    CGeneral* p = MakeGeneral(m_nextPerson++, city);
    p->IdField() = id;
    return p;
  }
  CGeneral* FreePerson(u16 id) {
    CGeneral* p = MakeFreePerson(m_nextPerson++, CMapPoint(5, 5));
    p->IdField() = id;
    return p;
  }
  static CGeneral* King(CNation* nation) { return nation->King(); }
  // The cells of the city belong to the area of the index and code.
  static void PutInArea(CCity* city, u8 index, u8 code) {
    g_World.Area(index)->CodeField() = code;
    At(city->Position()).AreaAssign(index);
  }
  static CWife* Consort(u8 i, u8 id, CGeneral* husband) {
    CWife* w = g_World.Wife(i);
    w->Clear();
    w->IdField() = id;
    w->SetHusband(husband->Index());
    w->StateAssign(CWife::kStateMarried);
    w->SetName("Consort");
    return w;
  }

  static inline std::vector<u32> s_played;
  u8 m_nextNation = 0;
  u8 m_nextCity = 0;
  u16 m_nextPerson = 100;
};
