// A generated game on the headless platform with the main frame the document template makes:
// the map, the first scenario and the picture sheets in a folder of their own, the game started
// from the scenario, nation 0's player acting in the command phase. The game's boxes and
// choices are answered by the test (the general choice takes the first person offered unless
// told otherwise); dialogs opened modally are answered with WhenShown.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/city/CityDlg.h"
#include "dialogs/city/CityLists.h"
#include "dialogs/city/CityPages.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/Screen.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "turn/Turn.h"
#include "units/command/FormingDialogs.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

class CityWindowTest : public AppTest {
 protected:
  static inline std::vector<std::string> s_messages;
  static inline int s_generalChoice = 0;  // the index chosen in a general list; -1 cancels
  static inline std::vector<int> s_generalColumns;
  static inline bool s_yes = true;

  static int RecordMessage(const char* text, int kind, int) {
    s_messages.push_back(text);
    return GameMessageEscapeAnswer(kind);
  }
  static CGeneral* ChooseGeneral(CGeneralList& list, bool, int columns) {
    s_generalColumns.push_back(columns);
    return s_generalChoice < 0 ? nullptr : list.GetAt(s_generalChoice);
  }
  static bool AnswerYes(const char*) { return s_yes; }

  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(WriteSheets(m_root));
    const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
    ASSERT_TRUE(WriteMapFiles(m_root, map));
    ASSERT_TRUE(WriteScenarioFile(m_root, GenerateScenario(map, 0)));
    setenv("TARVAS3_DATA", m_root.c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    ReconstructWorld();
    SeedRandom(5);
    m_app = std::make_unique<CTarvas3App>();
    m_app->AddDocTemplates();
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(m_app->GetNextDocTemplate(pos)->OpenDocumentFile(nullptr), nullptr);
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    HeadlessRunUntilIdle();
    g_World.SetOption(kOptionScenario, 0);
    testing::internal::CaptureStderr();
    const bool started = NewGameFromScenario(1);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    ResetGameMessageServices();
    ResetCityCommandServices();
    ResetFormingDialogServices();
    s_messages.clear();
    s_generalColumns.clear();
    s_generalChoice = 0;
    s_yes = true;
    g_GameMessageServices.m_showGameMessage = RecordMessage;
    g_GameMessageServices.m_generalList = ChooseGeneral;
    g_GameMessageServices.m_askYesNo = AnswerYes;
    // The player's nation: the one with the most cities.
    CNation* best = nullptr;
    for (u32 n = 0; n < kNationCount; ++n) {
      CNation* nation = g_World.Nation(n);
      if (nation->Exists() && (best == nullptr || nation->CityCount() > best->CityCount())) best = nation;
    }
    ASSERT_NE(best, nullptr);
    ASSERT_GE(best->CityCount(), 2);
    m_player = best;
    for (u32 i = 0; i < 4; ++i) g_World.SetPlayerSlot(i, nullptr);
    g_World.SetPlayerSlot(0, m_player);
    u8 index = 0;
    for (u32 n = 0; n < kNationCount; ++n)
      if (g_World.Nation(n) == m_player) index = static_cast<u8>(n);
    g_World.ActingNationByte() = index;
    g_World.SetPhase(3);
  }
  void TearDown() override {
    ResetGameMessageServices();
    ResetCityCommandServices();
    ResetFormingDialogServices();
    if (m_frame != nullptr && CTarvas3Frame::Main() == m_frame) m_frame->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app.reset();
    g_World.SetPhase(-1);
    ReconstructWorld();
    for (int s = 0; s < 5; ++s) std::remove((m_root + "/" + kGeneratedSheets[s].name).c_str());
    for (const char* name : {"MainCG.zd", "MapFix.zd", "MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd", "SceDat1.zd"})
      std::remove((m_root + "/" + name).c_str());
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }

  // The player's capital and another city of his; a city of another nation.
  CCity* Capital() { return m_player->Capital(); }
  CCity* OtherOwnCity() {
    for (CCity* city : m_player->Cities())
      if (city != Capital()) return city;
    return nullptr;
  }
  CCity* ForeignCity() {
    for (u32 c = 0; c < kCityCount; ++c) {
      CCity* city = g_World.City(c);
      if (city->IsPlaced() && !city->IsUnowned() && city->OwnerNation() != m_player) return city;
    }
    return nullptr;
  }
  // Command 158 on the frame, as a click on the map or the list sends it.
  CCityDlg* Open(CCity* city) {
    m_frame->SendMessage(WM_COMMAND, 158, reinterpret_cast<LPARAM>(city));
    HeadlessRunUntilIdle();
    return m_frame->Slots().cityWindow;
  }
  static bool Enabled(CWnd* dlg, int id) {
    CWnd* item = dlg->GetDlgItem(id);
    return item != nullptr && item->IsWindowEnabled();
  }
  static void Click(CWnd* dlg, int id) {
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->m_hWnd));
  }
  static void WhenShown(UINT id, std::function<void(CDialog*)> action, int tries = 200) {
    HeadlessSchedule(10, [id, action, tries] {
      if (CDialog* dlg = HeadlessFindDialog(id)) {
        action(dlg);
        return;
      }
      if (tries > 0) WhenShown(id, action, tries - 1);
    });
  }
  void Shot(const char* name) {
    HeadlessRunUntilIdle();
    SaveScreenshot(ScreenshotPath(name).c_str());
  }

  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Frame* m_frame = nullptr;
  CNation* m_player = nullptr;
};
