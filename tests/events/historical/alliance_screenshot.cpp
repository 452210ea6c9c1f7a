// What the player sees of an alliance: the announcing script of event 20 in the event picture
// window, headless on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/frame/Tarvas3Doc.h"
#include "events/EventPictureDlg.h"
#include "events/historical/HistoricalEvents.h"
#include "events/later_events_fixture.h"
#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/scene_fixture.h"
#include "world/map/Area.h"

namespace {

void NoSound(int) {}
bool Silent(int) { return false; }
void NoMusic(int) {}
void NoStop() {}
int NoneMusic() { return -1; }
void NoCentre(const CMapPoint&) {}
// A plain face: a dark head over a light body.
bool Face(CGeneral*, u8* d) {
  // One byte per pixel, 64 wide and 80 high. The figure fills columns 12 to 51 of rows 8 to 71,
  // with the head ending at row 23.
  std::memset(d, 0, 64 * 80);
  for (int y = 8; y < 72; ++y) std::memset(d + y * 64 + 12, y < 24 ? 40 : 200, 40);
  return true;
}
// The same figure with a body of 168 in place of 200, so a consort's face can be told from a
// general's in the picture.
bool WomanFace(CWife*, u8* d) {
  std::memset(d, 0, 64 * 80);
  for (int y = 8; y < 72; ++y) std::memset(d + y * 64 + 12, y < 24 ? 40 : 168, 40);
  return true;
}

// Runs an event through the real picture window on the headless platform, with sound, music and
// map centring stubbed out and faces drawn by the functions above.
class AllianceScreenshot : public LaterEventsTest {
 protected:
  void SetUp() override {
    LaterEventsTest::SetUp();
    setenv("TARVAS3_DATA", scenetest::GeneratedSceneFolder().c_str(), 1);
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
    g_EventScriptServices = CEventScriptServices{NoSound, Silent, NoMusic, NoStop, NoneMusic, NoCentre, NoCentre};
    g_World.SetOption(kOptionMessageSpeed, 0);
    g_FaceCellServices = CFaceCellServices{Face, WomanFace};
    // The world holds a bare pointer to the document, so the old one is kept and put back in
    // TearDown before m_document goes away.
    m_doc = g_World.DocumentField();
    g_World.DocumentField() = &m_document;
    // The scripts play in the picture window; the rest is recorded.
    const auto recorded = g_EventStagingServices;
    // The reset drops the recorders of the base fixture so that scripts reach the window. The
    // message recorder alone is put back, which keeps plain messages from opening windows of their
    // own.
    ResetEventStagingServices();
    g_EventStagingServices.m_message = recorded.m_message;
  }
  void TearDown() override {
    g_World.DocumentField() = m_doc;
    ResetEventScriptServices();
    ResetFaceCellServices();
    PlatformShutdown();
    unsetenv("TARVAS3_DATA");
    LaterEventsTest::TearDown();
  }
  CTarvas3Doc m_document;
  CTarvas3Doc* m_doc = nullptr;
};

TEST_F(AllianceScreenshot, TheIslamicAllianceIsAnnounced) {
  g_World.Area(7)->CultureZoneField() = 4;
  CNation* player = Nation(60, 600, 100, true);
  player->SetName("몽골 제국");
  for (int i = 1; i < 15; ++i) City(static_cast<u8>(100 + i), player);
  PutInArea(player->Cities().GetAt(3), 8, 8);
  for (u8 code : {u8(1), u8(2)}) {
    CNation* n = Nation(code, static_cast<u16>(700 + code), static_cast<u8>(150 + code));
    n->SetCulture(4);
    King(n)->SetOriginArea(7);
    King(n)->SetName(code == 1 ? "살라딘" : "알카밀");
  }
  bool shot = false;
  // Scheduled before the event starts, because the window exists only while ActEvent20 runs. The
  // callback falls due at 2080 on the virtual clock, with the script still showing.
  HeadlessSchedule(3 * 660 + 100, [&] {
    auto* dlg = static_cast<CEventPictureDlg*>(HeadlessFindDialog(IDD_EVENT_PICTURE));
    // A failed ASSERT here leaves only the callback; shot then stays false and the check after the
    // event fails too.
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->HasCard(1));
    EXPECT_TRUE(dlg->HasCard(2));
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    const std::string path =
        dir && *dir ? std::string(dir) + "/alliance-20.bmp" : scenetest::TempFolder("alliance") + ".bmp";
    shot = SaveScreenshot(path.c_str(), dlg->m_hWnd) != FALSE;
  });
  ActEvent20();
  EXPECT_TRUE(shot);
  EXPECT_TRUE(g_World.IsEventDone(20));
}

}  // namespace
