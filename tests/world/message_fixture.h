// A temporary data folder holding a message file written by the generator, loaded into the
// program's message engine.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "tools/datagen/MessageWriter.h"
#include "world/Message.h"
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
    std::remove((m_folder + "/Message.zd").c_str());
    std::remove(m_folder.c_str());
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
