// Small worlds for the deaths and the succession: the lives of persons with the turn engine's
// own succession, the events and the rebellion scripted by the test, and the messages of the
// deaths, successions and epithets naming their number.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "turn/DeathServices.h"
#include "world/person/life_fixture.h"

class TurnLifeTest : public PersonLifeTest {
 protected:
  void SetUp() override {
    PersonLifeTest::SetUp();
    ResetPersonLifeServices();
    ResetDeathServices();
    s_rebels.clear();
    s_storyRuns = 0;
    s_healerVisits = 0;
    s_heirlessScenes = 0;
    s_chronicleDialogs = 0;
    std::vector<u32> numbers = {193,  194,  202,  2038, 2039, 2061, 2062, 2064, 2065, 2066, 2067,
                                2068, 2069, 2070, 2071, 9195, 9196, 9240, 9249, 9325, 9383};
    for (u32 n = 9389; n <= 9481; ++n) numbers.push_back(n);
    LoadMessages(numbers);
  }
  void TearDown() override {
    ResetDeathServices();
    PersonLifeTest::TearDown();
  }

  // Message n says "M<n>".
  void LoadMessages(const std::vector<u32>& numbers) {
    m_messageTexts.clear();
    for (u32 n : numbers) m_messageTexts.push_back("M" + std::to_string(n));
    std::vector<std::pair<u32, const char*>> texts;
    for (std::size_t k = 0; k < numbers.size(); ++k) texts.emplace_back(numbers[k], m_messageTexts[k].c_str());
    LoadTexts(texts);
  }

  // Person i of the age, a general of the city.
  static CGeneral* MakeAged(u16 i, CCity* city, u32 age) {
    CGeneral* p = MakeGeneral(i, city);
    p->SetBirthYear(g_World.Year() + 1u - age);
    return p;
  }

  // Scripted services: the rebels in order; a story event that ran; the healer's answer.
  static void RecordRebel(CGeneral* person, bool, bool) { s_rebels.push_back(person); }
  static s32 Ready() { return 1; }
  static void RunStory() { ++s_storyRuns; }
  static bool Cure(CGeneral*) {
    ++s_healerVisits;
    return true;
  }
  static bool NoCure(CGeneral*) {
    ++s_healerVisits;
    return false;
  }
  static void CountHeirlessScene(CNation*) { ++s_heirlessScenes; }
  static void CountChronicleDialog(CNation*) { ++s_chronicleDialogs; }

  std::vector<std::string> m_messageTexts;
  static inline std::vector<CGeneral*> s_rebels;
  static inline int s_storyRuns = 0;
  static inline int s_healerVisits = 0;
  static inline int s_heirlessScenes = 0;
  static inline int s_chronicleDialogs = 0;
};
