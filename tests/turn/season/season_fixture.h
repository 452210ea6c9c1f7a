// Small worlds for the season steps: the city fixture with consorts, daughters and debuts
// cleared, the events and the turn's decisions as scriptable stand-ins that log their calls,
// and the message boxes' text captured.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/Events.h"
#include "turn/evaluation/SageEvent.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/city/city_fixture.h"

class SeasonStepTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    g_World.ResetWives(0);
    g_World.ResetDaughters(0);
    g_World.ResetDebuts(0);
    ResetSeasonEventServices();
    ResetSeasonEventRunner();
    ResetSageServices();
    g_SageServices.m_playScript = [](CEventCommand*, int) {
      Note("sage");
      return 0;
    };
    ResetPersonDecisions();
    Log().clear();
  }
  void TearDown() override {
    ResetSeasonEventServices();
    ResetSeasonEventRunner();
    ResetSageServices();
    ResetPersonDecisions();
    CityTest::TearDown();
  }

  // What the scripted stand-ins were called with, in order.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static void Note(const std::string& entry) { Log().push_back(entry); }
  static std::string PersonEntry(const char* what, const CGeneral* p) {
    return std::string(what) + " " + std::to_string(g_World.IndexOf(p));
  }
  static std::string NationEntry(const char* what, const CNation* n) {
    return std::string(what) + " " + std::to_string(g_World.IndexOf(n));
  }

  // Runs the step and gives what the message boxes wrote.
  static std::string Run(void (*step)()) {
    testing::internal::CaptureStderr();
    step();
    return testing::internal::GetCapturedStderr();
  }

  // Consort i, married to the husband, with the pregnancy counter and the child on the way.
  static CWife* MakeConsort(u8 i, CGeneral* husband, u32 counter, bool son) {
    CWife* consort = g_World.Wife(i);
    consort->Clear();
    consort->StateAssign(CWife::kStateMarried);
    consort->SetHusband(g_World.IndexOf(husband));
    consort->SetOriginArea(0);
    consort->PregnancyAssign(counter);
    if (counter > 0) {
      consort->SetExpectsSon(son);
      consort->SetExpectsDaughter(!son);
    }
    return consort;
  }

  // Person i, a child of the age whose father link is the given one.
  static CGeneral* MakeChild(u16 i, u16 father, u32 age) {
    CGeneral* child = g_World.General(i);
    child->Reset();
    child->KindAssign(CGeneral::kKindChild);
    child->FatherField() = father;
    child->SetBirthYear(g_World.Year() + 1u - age);
    child->SetOriginArea(0);
    return child;
  }
};
