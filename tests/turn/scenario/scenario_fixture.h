// A temporary data folder with the generated map files, into which tests write scenario files
// (the generated ones, or changed copies) before starting a new game from them.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/Turn.h"
#include "turn/scenario/ScenarioFile.h"
#include "world/World.h"

class ScenarioTest : public ::testing::Test {
 protected:
  static const CGeneratedMap& Map() {
    static const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
    return map;
  }
  // The generated scenario s, made once.
  static const CScenarioData& Generated(int s) {
    static std::vector<CScenarioData> scenarios = [] {
      std::vector<CScenarioData> all;
      for (int k = 0; k < 4; ++k) all.push_back(GenerateScenario(Map(), k));
      return all;
    }();
    return scenarios[static_cast<std::size_t>(s)];
  }

  static void SetUpTestSuite() {
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    s_folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-scenario-" + std::to_string(seed()) + std::to_string(seed());
    ASSERT_TRUE(MakeFolders(s_folder));
    ASSERT_TRUE(WriteMapFiles(s_folder, Map()));
  }
  static void TearDownTestSuite() {
    for (const char* name : {"MapFix.zd", "MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd", "SceDat1.zd",
                             "SceDat2.zd", "SceDat3.zd", "SceDat4.zd"})
      std::remove((s_folder + "/" + name).c_str());
    std::remove(s_folder.c_str());
  }
  void SetUp() override {
    setenv("TARVAS3_DATA", s_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (s_folder + "/share").c_str(), 1);
    ReconstructWorld();
    SeedRandom(99);
  }

  static void Write(const CScenarioData& data) { ASSERT_TRUE(WriteScenarioFile(s_folder, data)); }
  static void WriteBytes(int s, const std::vector<u8>& bytes) {
    ASSERT_TRUE(WriteMapFileImage(s_folder, ScenarioFileName(static_cast<u32>(s)), bytes));
  }
  static void Remove(int s) { std::remove((s_folder + "/" + ScenarioFileName(static_cast<u32>(s))).c_str()); }

  // A new game of scenario s from the file written last; the message boxes' text in messages.
  static bool Start(int s, int flag = 1, std::string* messages = nullptr) {
    g_World.SetOption(kOptionScenario, static_cast<u32>(s));
    testing::internal::CaptureStderr();
    const bool started = NewGameFromScenario(flag);
    const std::string text = testing::internal::GetCapturedStderr();
    if (messages) *messages = text;
    return started;
  }
  // Writes the scenario and starts it.
  static bool Play(const CScenarioData& data, int flag = 1, std::string* messages = nullptr) {
    Write(data);
    return Start(data.scenario, flag, messages);
  }

  static inline std::string s_folder;
};
