// A temporary data folder for "WarMap.zd" and a world whose battle is fought on one map cell
// of a chosen facility, land type, style and culture zone.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "battle/field/WarField.h"
#include "platform/files/Files.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "world/World.h"

class WarFieldTest : public ::testing::Test {
 protected:
  static constexpr CMapPoint kBattleCell{20, 10};
  static constexpr u8 kRegion = 3;

  void SetUp() override {
    ReconstructWorld();
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    m_folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-warfield-" + std::to_string(seed()) + std::to_string(seed());
    ASSERT_TRUE(MakeFolders(m_folder));
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder + "/share").c_str(), 1);
    g_World.SeasonField() = 0;
    SetBattleCell(kFacilityNone, kLandPlain, 0, 0);
  }
  void TearDown() override {
    std::remove((m_folder + "/" + kWarMapFileName).c_str());
    std::remove((m_folder + "/share/tarvas3").c_str());
    std::remove((m_folder + "/share").c_str());
    std::remove(m_folder.c_str());
  }

  // The generated entries, made once.
  static const std::vector<std::vector<u8>>& Generated() {
    static const std::vector<std::vector<u8>> entries = WarMapEntries();
    return entries;
  }
  void WritePack(const std::vector<std::vector<u8>>& entries) {
    ASSERT_TRUE(WriteBattlePack(m_folder, kWarMapFileName, entries));
  }
  void WriteBytes(const std::vector<u8>& bytes) {
    ASSERT_TRUE(WriteFileReplacingAtPath(m_folder + "/" + kWarMapFileName, bytes.data(), bytes.size()));
  }
  void WriteGenerated() { WritePack(Generated()); }
  // The generated pack with one layout replaced.
  void WriteWithLayout(int type, const std::vector<u8>& layout) {
    std::vector<std::vector<u8>> entries = Generated();
    entries[static_cast<std::size_t>(type)] = layout;
    WritePack(entries);
  }

  // The battle is fought on the cell; on a city site a city of the defence stands there.
  static CCity* SetBattleCell(u32 facility, u32 land, u32 style, u32 zone, u16 defence = 0) {
    CMapCell cell;
    cell.LandTypeAssign(land);
    cell.FacilityKindAssign(facility);
    cell.StyleAssign(style);
    cell.AreaAssign(kRegion);
    g_World.Area(kRegion)->CultureZoneField() = static_cast<u8>(zone);
    CCity* city = nullptr;
    if (facility == kFacilityCitySite) {
      city = g_World.City(0);
      city->Reset();
      city->Position() = kBattleCell;
      city->DefenceField() = defence;
      city->StyleField() = static_cast<u8>(style);
      cell.TerritoryCityAssign(0);
    }
    g_World.Map().Cell(kBattleCell) = cell;
    g_World.Battle().Cell() = kBattleCell;
    return city;
  }

  // Loads the field; the message boxes' texts go to messages.
  static bool Load(CWarField& field, std::string* messages) {
    testing::internal::CaptureStderr();
    const bool loaded = field.LoadField();
    *messages = testing::internal::GetCapturedStderr();
    return loaded;
  }

  static CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }
  // Byte k of the record of (x, y) in a layout.
  static u8& Byte(std::vector<u8>& layout, int x, int y, int k) {
    return layout[static_cast<std::size_t>(4 * (y * kWarFieldSize + x) + k)];
  }
  // A layout of plain cells without objects or zones.
  static std::vector<u8> PlainLayout() { return std::vector<u8>(kWarLayoutSize, 0); }

  std::string m_folder;
};
