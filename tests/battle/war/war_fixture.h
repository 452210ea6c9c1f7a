// Wars that have just ended, for the aftermath's tests: the unit tests' two nations and cities
// with a third city of the enemy, the battle object's lists, result and siege bit set by the
// test, and what the aftermath showed, said, played and wrote: the game message boxes, the
// portrait boxes (on the standard error stream), the city popups, the sound effects and music
// through a recording audio device, the prisoner dialog's answers, the war report's lines and
// the events.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "battle/war/Aftermath.h"
#include "battle/war/Captives.h"
#include "battle/war/Raids.h"
#include "dialogs/WarReport.h"
#include "events/Events.h"
#include "platform/audio/Audio.h"
#include "platform/Platform.h"
#include "turn/PlayerSlot.h"
#include "units/army/army_fixture.h"
#include "world/map/CellRules.h"
#include "world/nation/Nation.h"

// The sound effects and the music asked of the audio device, as "SeNN" and "music".
class CRecordingAudio final : public CAudioDevice {
 public:
  int LoadSound(const std::string& path) override {
    const int id = m_next++;
    m_names[id] = path.substr(path.rfind('/') + 1, 4);
    return id;
  }
  void FreeSound(int) override {}
  bool PlaySound(int sound, bool) override {
    m_calls.push_back(m_names[sound]);
    return true;
  }
  void StopSound(int) override {}
  bool IsSoundPlaying(int) override { return false; }
  bool PlayMusic(const std::string&, bool) override { return true; }
  bool QueueMusic(const std::string&, bool) override { return true; }
  void StopMusic() override {}
  bool PauseMusic() override { return false; }
  bool ResumeMusic() override { return false; }
  bool IsMusicPlaying() override { return false; }

  std::vector<std::string> m_calls;
  std::map<int, std::string> m_names;
  int m_next = 1;
};

class WarTest : public ArmyTest {
 protected:
  void SetUp() override {
    ArmyTest::SetUp();
    LoadNumberedMessages({3017, 3018, 3019, 3020, 3021, 3022, 3023, 3028, 3032, 3034, 3036, 3037, 3062, 3063,
                          3168, 3174, 3175, 3176, 3178, 3179, 3182, 3183, 3184, 3185, 3186, 3187, 3188, 3189});
    s_boxes.clear();
    s_popups.clear();
    s_events.clear();
    s_lines.clear();
    s_choices.clear();
    s_dialogs = 0;
    g_GameMessageServices.m_showGameMessage = [](const char* text, int, int) {
      s_boxes.push_back(text ? text : "");
      return 1;
    };
    g_GameMessageServices.m_cityMapPopup = [](CCity*, const char* text, const char* caption) {
      s_popups.push_back(std::string(caption) + ":" + text);
    };
    g_GameMessageServices.m_prisonerDialog = [](CCity*, CGeneral* p, int, int, int) {
      ++s_dialogs;
      auto it = s_choices.find(g_World.IndexOf(p));
      return it == s_choices.end() ? kChoiceRelease : it->second;
    };
    ResetWarReportWriters();
    g_WarReportWriters.m_writeAttackNotice = [](CWarReport&) { s_lines.push_back("notice"); };
    g_WarReportWriters.m_writeForNation = [](CWarReport& report, CCity* city, bool last, CNation* nation) {
      std::string line = "result " + std::to_string(g_World.IndexOf(city)) + " " + std::to_string(last) + " " +
                         std::to_string(g_World.IndexOf(nation)) + " recruited";
      for (CGeneral* p : report.Recruited()) line += " " + std::to_string(g_World.IndexOf(p));
      line += " executed";
      for (const std::string& text : report.Executed()) line += " [" + text + "]";
      s_lines.push_back(line);
    };
    ResetSeasonEventServices();
    ResetAftermathEvents();
    g_AftermathEvents.m_fireHistoricalEvent = [](u32 n) { s_events.push_back("event " + std::to_string(n)); };
    g_AftermathEvents.m_storyOnCityTaken = [](u8 code, CCity* city) {
      s_events.push_back("taken " + std::to_string(code) + " " + std::to_string(g_World.IndexOf(city)));
    };
    g_AftermathEvents.m_storyFollowUp = [](u32 chain, u8 code, CCity* city) {
      s_events.push_back("follow-up " + std::to_string(chain) + " " + std::to_string(code) + " " +
                         std::to_string(g_World.IndexOf(city)));
    };
    g_AftermathEvents.m_condEvent32 = [] {
      s_events.push_back("cond 32");
      return s32(s_event32Ready);
    };
    g_AftermathEvents.m_actEvent32 = [] { s_events.push_back("act 32"); };
    s_event32Ready = true;

    // The sound files the manager opens, and the device that records them.
    for (int n = 0; n < CSoundManager::kEffectCount; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "/Se%02d.wav", n);
      m_soundFiles.push_back(m_folder + name);
      std::ofstream(m_soundFiles.back(), std::ios::binary);
    }
    m_audio = std::make_shared<CRecordingAudio>();
    SetAudioDeviceOverride(m_audio);
    // The virtual clock: waiting for an effect takes no time.
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    theSoundManager.Init(TRUE, FALSE);
    theSoundManager.StopMusic(0);

    g_World.SetOption(kOptionBriefInfo, 0);
    g_World.SetOption(kOptionScenario, 0);
    g_World.ClearPlayerNations();
    g_World.WarMusicField() = 0xFF;
    g_World.WarReport().Reset();
    g_World.ClearEventDoneBits();
    g_World.StoryBits() = 0;
    g_BattleScore.Init();

    MakeGeneral(0, m_city);
    MakeGeneral(1, m_enemyCity);
    m_second = MakeCity(2, m_enemy, CMapPoint(90, 70));
    m_leader = MakeGeneral(10, m_city, 50, 60, 40);
    m_enemyLeader = MakeGeneral(40, m_enemyCity, 50, 50, 50);
    m_leader->SetName("Leader");
    m_enemyLeader->SetName("Enemy");
    ResetBattle();
  }
  void TearDown() override {
    ResetBattle();
    g_World.WarReport().Reset();
    theSoundManager.Terminate();
    PlatformShutdown();
    SetAudioDeviceOverride(nullptr);
    for (const std::string& file : m_soundFiles) std::remove(file.c_str());
    ResetSeasonEventServices();
    ResetAftermathEvents();
    ResetWarReportWriters();
    ResetGameMessageServices();
    g_World.SetOption(kOptionBriefInfo, 0);
    g_World.SetOption(kOptionScenario, 0);
    g_World.ClearPlayerNations();
    ArmyTest::TearDown();
  }

  static void ResetBattle() {
    CBattle& battle = g_World.Battle();
    battle.Reset();
    battle.AttackingUnitField() = nullptr;
    battle.DefendingUnitField() = nullptr;
    battle.AttackerCityField() = nullptr;
    battle.DefenderCityField() = nullptr;
    battle.SideNationField() = nullptr;
    battle.PlayerTookPartField() = false;
    SetFieldU32(battle.FlagsField(), CBattle::kSiegeMask, 0);
  }
  // The battle as the write-back leaves it.
  static void Battle(u32 outcome, bool siege, const CMapPoint& cell, CUnit* attacker, CUnit* defender,
                     CCity* attackerCity, CCity* defenderCity, CNation* loser) {
    CBattle& battle = g_World.Battle();
    battle.SetOutcome(outcome);
    SetFieldU32(battle.FlagsField(), CBattle::kSiegeMask, siege ? 1 : 0);
    battle.Cell() = cell;
    battle.AttackingUnitField() = attacker;
    battle.DefendingUnitField() = defender;
    battle.AttackerCityField() = attackerCity;
    battle.DefenderCityField() = defenderCity;
    battle.SideNationField() = loser;
    battle.DayCounterRef().Set(4);
  }

  // The record's index as the tests name persons.
  static u16 Id(const CGeneral* p) { return g_World.IndexOf(p); }
  // A released person stands in his city's generals or walks home in a move unit out of it.
  static bool IsAtHome(const CGeneral* p, const CCity* city) {
    if (!p->IsInUse() || p->City() != city) return false;
    const bool inList = city->HasGeneral(p);
    const CUnit* unit = p->Unit();
    const bool walking = unit && UnitKindOf(unit) == kUnitKindMove && city->Units().Find(unit) >= 0;
    return inList != walking;
  }
  // The ids of the game message boxes shown ("M3184" → 3184), taken.
  static std::vector<int> TakeBoxes() {
    std::vector<int> ids;
    for (const std::string& text : s_boxes) ids.push_back(std::atoi(text.c_str() + 1));
    s_boxes.clear();
    return ids;
  }
  std::vector<std::string> TakeSounds() {
    std::vector<std::string> calls;
    calls.swap(m_audio->m_calls);
    return calls;
  }
  // The portrait texts written while the function ran.
  template <class F>
  static std::string Said(F&& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }

  CCity* m_second = nullptr;
  CGeneral* m_leader = nullptr;
  CGeneral* m_enemyLeader = nullptr;
  std::shared_ptr<CRecordingAudio> m_audio;
  std::vector<std::string> m_soundFiles;

  static inline std::vector<std::string> s_boxes;
  static inline std::vector<std::string> s_popups;
  static inline std::vector<std::string> s_events;
  static inline std::vector<std::string> s_lines;
  static inline std::map<u16, int> s_choices;
  static inline int s_dialogs = 0;
  static inline bool s_event32Ready = true;
};
