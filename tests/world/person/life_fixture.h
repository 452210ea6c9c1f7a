// Small worlds for the lives of persons: a nation with its king in his capital, a second
// nation beside it, consorts and daughters, the succession scripted by the test and a message
// file whose texts name their number.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "turn/Turn.h"
#include "units/MoveUnit.h"
#include "world/city/city_fixture.h"
#include "world/person/LifeServices.h"
#include "world/person/Wife.h"

class PersonLifeTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    g_World.ResetWives(0);
    g_World.ResetDaughters(0);
    g_World.Chronicle().Clear();
    for (u32 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CultureZoneField() = 0;
    ResetPersonLifeServices();
    s_heir = nullptr;
    s_successions = 0;
    g_PersonLifeServices.m_kingDies = CrownScriptedHeir;
    LoadNumberedMessages({231, 239, 2073, 2074, 3180, 9196, 9240, 9325, 9383});
    m_nation = MakeNation(0);
    m_nation->CodeField() = 0;
    m_city = MakeCity(0, m_nation, CMapPoint(50, 50));
    m_king = MakeGeneral(0, m_city);
    m_enemy = MakeNation(1);
    m_enemy->CodeField() = 1;
    m_enemyCity = MakeCity(1, m_enemy, CMapPoint(90, 50));
    MakeGeneral(1, m_enemyCity);
  }
  void TearDown() override {
    ResetPersonLifeServices();
    CityTest::TearDown();
  }

  // The succession the test scripts: its heir (none: the line ends) takes the throne.
  static CGeneral* CrownScriptedHeir(CGeneral* king, CNation*) {
    ++s_successions;
    if (!s_heir) return nullptr;
    if (CNation* nation = king->Nation()) nation->KingIdField() = s_heir->Index();
    s_heir->BecomeKing();
    return s_heir;
  }

  // Person i, a child (kind 5) of the father, without a city.
  static CGeneral* MakeChild(u16 i, CGeneral* father, u16 birthYear) {
    CGeneral* p = g_World.General(i);
    p->Reset();
    p->KindAssign(CGeneral::kKindChild);
    p->FatherField() = father ? father->Index() : CGeneral::kNoPerson;
    p->GrandfatherField() = father ? father->FatherIndex() : CGeneral::kNoPerson;
    p->SetOriginArea(0);
    p->SetBirthYear(birthYear);
    return p;
  }
  // Consort i of the husband, married in the year, of the origin area.
  static CWife* MakeConsort(u8 i, CGeneral* husband, u8 area = 0, u16 father = CWife::kNoPerson) {
    CWife* w = g_World.Wife(i);
    w->Clear();
    w->SetHusband(husband->Index());
    w->FatherField() = father;
    w->StateAssign(CWife::kStateMarried);
    w->SetOriginArea(area);
    w->SkillField().Assign(0);
    w->MarriageYearField().Assign(g_World.Year());
    w->SetName("Consort");
    return w;
  }
  // Daughter i of the mother in the state (2 child, 1 grown).
  static CDaughter* MakeDaughter(u8 i, CWife* mother, u8 state = CDaughter::kStateChild, u16 birthYear = 1195) {
    CDaughter* d = g_World.Daughter(i);
    d->Clear();
    d->SetMother(mother->Index());
    d->StateAssign(state);
    d->BirthYearField() = birthYear;
    d->SetName("Daughter");
    return d;
  }
  // Every move-unit record in use: no general can be given one.
  static void UseEveryMoveUnit() {
    for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  }
  // A generator state whose next Random(n) gives the value.
  static u32 StateDrawing(u16 n, u16 value) {
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      if (Random(n) == value) return seed;
    }
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_king = nullptr;
  CNation* m_enemy = nullptr;
  CCity* m_enemyCity = nullptr;
  static inline CGeneral* s_heir = nullptr;
  static inline int s_successions = 0;
};
