// Small worlds for the changes of lord: the lives of persons (nation 0 with king 0 in city 0,
// nation 1 with king 1 in city 1), a second city of nation 0 with its lord, the recruit dialog
// answered and the city popups recorded by the test, and the messages of these rules naming
// their number.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "turn/allegiance/Allegiance.h"
#include "turn/Turn.h"
#include "world/person/life_fixture.h"

class AllegianceTest : public PersonLifeTest {
 protected:
  void SetUp() override {
    PersonLifeTest::SetUp();
    ResetGameMessageServices();
    s_recruitAnswer = 0;
    s_recruitDialogs = 0;
    s_popups.clear();
    g_GameMessageServices.m_recruitDialog = AnswerRecruit;
    g_GameMessageServices.m_cityMapPopup = RecordPopup;
    LoadNumberedMessages({1203, 1206, 1209, 1211, 1213, 1215, 1217, 1220, 1221, 2016, 2017, 2018, 2088, 2089, 2090,
                          2091, 2092, 2095, 2096, 2097, 2098, 2101, 2104, 2105, 2106, 2107, 2108, 2109, 2110, 2112,
                          2113, 2114, 2115, 2116, 2117, 2121, 2123, 2124, 2125, 2126, 2127, 2128, 2129, 2131, 2132,
                          2133, 2138, 9198, 9242, 9243, 9244, 9245, 9246, 9384, 9385});
    g_World.Chronicle().Clear();
    m_town = MakeCity(2, m_nation, CMapPoint(50, 80));
    m_lord = MakeGeneral(2, m_town);
  }
  void TearDown() override {
    ResetGameMessageServices();
    PersonLifeTest::TearDown();
  }

  // Runs the rule and gives what the message boxes wrote.
  template <class F>
  static std::string Run(F&& rule) {
    testing::internal::CaptureStderr();
    rule();
    return testing::internal::GetCapturedStderr();
  }

  // He has served y years this year (a general with y = 1 entered service this year).
  static void ServeYears(CGeneral* p, u32 years) { p->ServiceYearField().Assign(static_cast<u16>(g_World.Year() + 1 - years)); }

  // Area 1 is of culture zone z: a person of it stands z away from the others.
  static void OfCulture(CGeneral* p, u8 zone) {
    g_World.Area(1)->CultureZoneField() = zone;
    p->SetOriginArea(zone == 0 ? 0 : 1);
  }

  // The chronicle lines written, in order.
  static std::vector<std::string> ChronicleTexts() {
    std::vector<std::string> texts;
    for (u32 i = 0; i < CChronicle::kEventCount; ++i) {
      const CChronicleEvent* e = g_World.Chronicle().Event(i);
      if (e->IsFree()) break;
      texts.push_back(std::to_string(e->Kind()) + " " + std::to_string(e->NationCode()) + " " + e->Text());
    }
    return texts;
  }

  static int AnswerRecruit(CGeneral*, CGeneral*, bool) {
    ++s_recruitDialogs;
    return s_recruitAnswer;
  }
  static void RecordPopup(CCity* city, const char* text, const char* caption) {
    s_popups.push_back(std::to_string(g_World.IndexOf(city)) + " " + (text ? text : "") + " " + (caption ? caption : ""));
  }

  CCity* m_town = nullptr;
  CGeneral* m_lord = nullptr;
  static inline int s_recruitAnswer = 0;
  static inline int s_recruitDialogs = 0;
  static inline std::vector<std::string> s_popups;
};
