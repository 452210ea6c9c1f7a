// A small world on the headless platform with a main frame, a document for the faces and a
// message file whose texts name their number: the game's boxes and portrait dialogs open for
// real. What a test wants done inside a box's modal loop it schedules first.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "platform/backend/Headless.h"
#include "platform/dialog/Dialog.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/Platform.h"
#include "platform/window/FrameWnd.h"
#include "world/city/city_fixture.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

// The frame's client area counts the mouse presses that reach it.
class CCountingFrame : public CFrameWnd {
 public:
  int m_nPresses = 0;
  void PostNcDestroy() override {}  // a member of the test, not deleted with its window
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN) ++m_nPresses;
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class BoxesTest : public CityTest {
 public:
  // Runs the action once the dialog of the template shows (looking every 10 ms).
  static void WhenShown(UINT id, std::function<void(CDialog*)> action, int tries = 200) {
    HeadlessSchedule(10, [id, action, tries] {
      if (CDialog* dlg = HeadlessFindDialog(id)) {
        action(dlg);
        return;
      }
      if (tries > 0) WhenShown(id, action, tries - 1);
    });
  }

 protected:
  void SetUp() override {
    CityTest::SetUp();
    char root[] = "/tmp/tarvas3-boxes-XXXXXX";
    ASSERT_NE(mkdtemp(root), nullptr);
    m_root = root;
    setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    PlatformOptions options;
    options.nScreenWidth = 800;
    options.nScreenHeight = 600;
    ASSERT_TRUE(PlatformInit(BackendKind::Headless, options));
    HeadlessRunUntilIdle();
    ResetGameMessageServices();
    ASSERT_TRUE(m_frame.Create(nullptr, "tarvas3", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    m_app.m_pMainWnd = &m_frame;
    HeadlessRunUntilIdle();
    g_World.DocumentField() = &m_doc;
    LoadNumberedMessages({206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
                          224, 225, 226, 227, 228, 229, 230, 238, 239, 240, 2119, 3168, 3172});
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(50, 50));
    m_king = MakeGeneral(0, m_city);
    m_king->SetName("국왕");
    m_city->SetName("개경");
    m_enemy = MakeNation(1);
    m_enemyCity = MakeCity(1, m_enemy, CMapPoint(90, 50));
    m_enemyCity->SetName("대도");
    MakeGeneral(1, m_enemyCity)->SetName("적왕");
  }
  void TearDown() override {
    g_World.DocumentField() = nullptr;
    m_app.m_pMainWnd = nullptr;
    if (m_frame.m_hWnd != nullptr) m_frame.DestroyWindow();
    ResetGameMessageServices();
    PlatformShutdown();
    std::remove((m_root + "/tarvas3/settings.ini").c_str());
    std::remove((m_root + "/tarvas3").c_str());
    for (const std::string& shot : m_shots) std::remove(shot.c_str());
    std::remove(m_root.c_str());
    CityTest::TearDown();
  }

  // The screen centre of a control of the dialog.
  static CPoint ControlCentre(CWnd* dialog, int id) {
    CRect r;
    dialog->GetDlgItem(id)->GetWindowRect(&r);
    return r.CenterPoint();
  }
  std::string ScreenshotPath(const char* name) {
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    if (dir != nullptr && dir[0] != '\0') return std::string(dir) + "/" + name;
    m_shots.push_back(m_root + "/" + name);
    return m_shots.back();
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_king = nullptr;
  CNation* m_enemy = nullptr;
  CCity* m_enemyCity = nullptr;
  CWinApp m_app;
  CCountingFrame m_frame;
  CTarvas3Doc m_doc;
  std::string m_root;
  std::vector<std::string> m_shots;
};
