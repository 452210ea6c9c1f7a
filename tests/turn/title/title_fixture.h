// The title's dialogs headless on the generated scenario files and message file, in a data
// folder of their own; clicks as a player makes them.
#pragma once
#include <filesystem>
#include <string>

#include "app/app_fixture.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/files/Files.h"
#include "tools/datagen/MapWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/ScenarioWriter.h"
#include "world/World.h"

class TitleTest : public AppTest {
 protected:
  static const CGeneratedMap& Map() {
    static const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
    return map;
  }
  void SetUp() override {
    AppTest::SetUp();
    m_data = m_root + "/data";
    ASSERT_TRUE(MakeFolders(m_data));
    ASSERT_TRUE(WriteDefaultMessageFile(m_data.c_str()));
    ASSERT_TRUE(WriteMapFiles(m_data, Map()));
    ASSERT_TRUE(WriteScenarioFiles(m_data, Map()));
    setenv("TARVAS3_DATA", m_data.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root + "/share").c_str(), 1);
    ReconstructWorld();
  }
  void TearDown() override {
    unsetenv("TARVAS3_DATA");
    std::filesystem::remove_all(m_data);
    std::filesystem::remove_all(m_root + "/share");
    AppTest::TearDown();
  }
  // A click on the row's check box.
  static void ClickCheckBox(CListCtrl& list, int row) {
    RECT r{};
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
    POINT p{r.left + 6, (r.top + r.bottom) / 2};
    list.ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessRunUntilIdle();
  }
  static void ClickRow(CListCtrl& list, int row) {
    RECT r{};
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_LABEL));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    list.ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessRunUntilIdle();
  }

  std::string m_data;
};
