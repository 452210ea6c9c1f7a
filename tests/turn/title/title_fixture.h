// The title's dialogs headless on the generated scenario files and message file, in a data
// folder of their own; clicks as a player makes them.
#pragma once
#include <filesystem>
#include <string>

#include "app/app_fixture.h"
#include <memory>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/DIB.h"
#include "platform/window/DocTemplate.h"
#include "tools/datagen/pictures/MiniMapWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "turn/title/TitleMap.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/files/Files.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "world/World.h"
#include "world/person/General.h"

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
  // A click on the row's check box, the row scrolled into view first; a second apart, so that
  // two clicks make no double click.
  static void ClickCheckBox(CListCtrl& list, int row) {
    list.EnsureVisible(row, FALSE);
    HeadlessRunUntilIdle();
    HeadlessAdvanceClock(1000);
    RECT r{};
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
    POINT p{r.left + 6, (r.top + r.bottom) / 2};
    list.ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessRunUntilIdle();
  }
  static void ClickRow(CListCtrl& list, int row) {
    list.EnsureVisible(row, FALSE);
    HeadlessRunUntilIdle();
    HeadlessAdvanceClock(1000);
    RECT r{};
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_LABEL));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    list.ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessRunUntilIdle();
  }

  // The row whose king has the id; -1 none. The list opens sorted with the created rows first.
  static int RowOfKing(CListCtrl& list, u32 id) {
    for (int row = 0; row < list.GetItemCount(); ++row)
      if (reinterpret_cast<const CGeneral*>(list.GetItemData(row))->Id() == id) return row;
    return -1;
  }
  static constexpr int kFirstScenarioRow = 3;

  std::string m_data;
};

// The same in the program's frame and document: the face sheets and "MidMap.bmp" written, the
// document's pictures open, the frame's tooltip at hand.
class TitlePicturesTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_TRUE(WriteSheets(m_data));
    const std::vector<u8> midMap = MidMapImage(Map());
    ASSERT_TRUE(WriteFileReplacingAtPath(m_data + "/MidMap.bmp", midMap.data(), midMap.size()));
    m_app = std::make_unique<CTarvas3App>();
    m_app->AddDocTemplates();
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    CDocTemplate* docTemplate = m_app->GetNextDocTemplate(pos);
    ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    // The pane takes the map picture, and with it the map palette the faces are made in.
    CTarvas3Doc* doc = m_frame->GetDocument();
    ASSERT_NE(doc, nullptr);
    CDIB* backdrop = CreateTitleMapPicture(false);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_TRUE(doc->SetImage(backdrop, CTarvas3Doc::kFirstPaneId));
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    if (m_frame != nullptr && CTarvas3Frame::Main() == m_frame) m_frame->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app.reset();
    g_World.SetPhase(-1);
    ReconstructWorld();
    TitleTest::TearDown();
  }

  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Frame* m_frame = nullptr;
};
