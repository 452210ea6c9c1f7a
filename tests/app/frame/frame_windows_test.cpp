// The main frame's modeless windows on the frame the document template makes, with the
// windows' stand-ins: the city window's variants, marks and centring, closing for another
// record, the window commands, the tooltip through hide and show, the prompt slot.
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include "app/app_fixture.h"
#include "app/boxes/FaceChoiceDlg.h"
#include "app/dialogs/PictureControls.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/map/MapWindows.h"
#include "dialogs/InfoWindows.h"
#include "framework/pictures/DIB.h"
#include "platform/loop/App.h"
#include "platform/window/Screen.h"
#include "world/person/General.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/Input.h"
#include "platform/files/Files.h"
#include "tools/datagen/pictures/MiniMapWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "units/command/TargetDlgs.h"
#include "units/command/UnitDialogs.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"

namespace {

// Drives the frame's static window calls and its WM_COMMAND codes, and reads the outcome back from
// the window slots, the recorded pane hints and the update state of commands. The base fixture
// builds a fresh world, app and frame for each test; the command fixture adds the strategic
// display and phase 3. Hints reach g_hints through Record, which the frame calls by its static
// s_paneRecorder pointer. Tests clear the vector just before the step they measure and compare it
// whole, so the order and number of hints count as well as their content.
std::vector<std::tuple<u32, u32, const void*>> g_hints;
// The record pointer is kept as it came, so a test can check that a hint names the very city
// object; the fourth argument is dropped.
void Record(u32 hint, u32 a, const void* b, u32) { g_hints.emplace_back(hint, a, b); }

class FrameWindowsTest : public AppTest {
 protected:
  // The data files and the environment come before the app, the app before its frame, and the
  // recorder last, so that hints from making the frame stay out. An ASSERT that fails here skips
  // the test body, but TearDown still runs.
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(WriteSheets(m_root));
    // The small map's picture, plain sea.
    const std::vector<u8> sea(static_cast<std::size_t>(kSmallMapWidth) * kSmallMapHeight, 16);
    // One byte a pixel: sea holds width times height copies of palette index 16.
    const std::vector<u8> smallMap = Bmp8Image(kSmallMapWidth, kSmallMapHeight, sea, MapPalette());
    ASSERT_TRUE(WriteFileReplacingAtPath(m_root + "/SmallMap.bmp", smallMap.data(), smallMap.size()));
    setenv("TARVAS3_DATA", m_root.c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    // g_World is global and outlives a test, so it is rebuilt before the app and the frame look at
    // it.
    ReconstructWorld();
    m_app = std::make_unique<CTarvas3App>();
    m_app->AddDocTemplates();
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    CDocTemplate* docTemplate = m_app->GetNextDocTemplate(pos);
    // Opening with a null path makes a new document together with its frame, which is why Main()
    // is read only after this call.
    ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    // Messages queued while the frame was made are worked off now; left waiting, they would be
    // handled in the middle of a test.
    HeadlessRunUntilIdle();
    g_hints.clear();
    CTarvas3Frame::s_paneRecorder = Record;
    // Nation 2 is the human player's and acts; city 5 is its, city 6 nation 3's.
    for (u32 n : {2u, 3u}) g_World.Nation(n)->KingIdField() = static_cast<u16>(n);
    g_World.SetPlayerSlot(0, g_World.Nation(2));
    g_World.ActingNationByte() = 2;
    // The positions follow from the index: city 5 lies at (15, 10) and city 6 at (16, 10), two
    // different places for the map to centre on.
    for (u32 c : {5u, 6u}) {
      g_World.City(c)->Position() = CMapPoint(static_cast<s16>(10 + c), 10);
      g_World.City(c)->OwnerNationField() = static_cast<u8>(c == 5 ? 2 : 3);
    }
  }
  // The statics are put back first: the recorder, so that closing windows records nothing, and
  // s_bFailCreate, which one test leaves set. The frame goes before the app that made it. m_frame
  // may be null after a failed SetUp, and the comparison with Main() avoids destroying a frame
  // that has already gone.
  void TearDown() override {
    CTarvas3Frame::s_paneRecorder = nullptr;
    CStandInDlg::s_bFailCreate = false;
    if (m_frame != nullptr && CTarvas3Frame::Main() == m_frame) m_frame->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app.reset();
    g_World.SetPhase(-1);
    ReconstructWorld();
    for (int s = 0; s < 5; ++s) std::remove((m_root + "/" + kGeneratedSheets[s].name).c_str());
    std::remove((m_root + "/MainCG.zd").c_str());
    std::remove((m_root + "/SmallMap.bmp").c_str());
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }
  // Returns a reference, so each use reads the slot as it is at that moment; a copy would keep
  // pointers to windows closed since.
  CTarvas3Frame::CWindowSlots& Slots() { return m_frame->Slots(); }
  CCity* City(u32 i) { return g_World.City(i); }

  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Frame* m_frame = nullptr;
};

// The commanding variant needs both phase 3 and a city of the acting nation. Each of the other two
// cases breaks one condition: city 5 in phase 4, and nation 3's city 6 in phase 3.
TEST_F(FrameWindowsTest, CityWindowVariantsByPhaseAndOwner) {
  struct Case {
    int phase;
    u32 city;
    bool commanding;
  };
  for (const Case& c : {Case{3, 5, true}, Case{4, 5, false}, Case{3, 6, false}}) {
    // Phase and city in one number: 305, 405 or 306 tells which case failed.
    SCOPED_TRACE(c.phase * 100 + c.city);
    g_World.SetPhase(c.phase);
    CTarvas3Frame::OpenCityWindow(City(c.city));
    ASSERT_NE(Slots().cityWindow, nullptr);
    EXPECT_EQ(dynamic_cast<CUserCityDlg*>(Slots().cityWindow) != nullptr, c.commanding);
    EXPECT_EQ(Slots().cityWindow->GetTemplateID(), c.commanding ? 153u : 155u);
    EXPECT_EQ(Slots().cityWindow->GetCity(), City(c.city));
    EXPECT_TRUE(Slots().cityWindow->IsWindowVisible());
    // Null closes the window whatever city it shows, so the next case starts from an empty slot.
    CTarvas3Frame::CloseCityWindow(nullptr);
    EXPECT_EQ(Slots().cityWindow, nullptr);
  }
  // The owner changes while the window is open: the refresh reopens the other variant.
  g_World.SetPhase(3);
  CTarvas3Frame::OpenCityWindow(City(5));
  // Writing the field tells the frame nothing; the open window keeps its commanding variant until
  // the refresh compares it with the new owner.
  City(5)->OwnerNationField() = 3;
  CTarvas3Frame::RefreshCityWindow(nullptr);
  ASSERT_NE(Slots().cityWindow, nullptr);
  EXPECT_NE(dynamic_cast<CCompCityDlg*>(Slots().cityWindow), nullptr);
  EXPECT_EQ(Slots().cityWindow->GetCity(), City(5));
  // Without an acting nation the refresh closes it.
  g_World.ActingNationByte() = kNationCount;
  // kNationCount is one past the last nation index and so stands for no acting nation. The city
  // passed is the one on show, so the closing comes from the missing nation and not from a
  // different record.
  CTarvas3Frame::RefreshCityWindow(City(5));
  EXPECT_EQ(Slots().cityWindow, nullptr);
}

// Phase 4 gives both cities the same variant, so only the record changes between the two calls,
// not the kind of window.
TEST_F(FrameWindowsTest, ASecondCityMovesTheMarkAndTheMapCentresOnIt) {
  g_World.SetPhase(4);
  CTarvas3Frame::OpenCityWindow(City(5));
  g_hints.clear();
  CTarvas3Frame::OpenCityWindow(City(6));
  using Hint = std::tuple<u32, u32, const void*>;
  // The mark's hint is the same pair for both cities: first it goes out for city 5, whose mark is
  // taken off, then for city 6, which gets one. The centring command follows with the new city as
  // its record.
  EXPECT_EQ(g_hints, (std::vector<Hint>{{18, 13, City(5)}, {18, 13, City(6)}, {WM_COMMAND, 243, City(6)}}));
  EXPECT_EQ(Slots().cityWindow->GetCity(), City(6));
  // Closing for another city keeps the window; for its own city it closes and unmarks.
  g_hints.clear();
  // A caller that has finished with one city must not close the window of another; the slot stays
  // filled and no hint goes out.
  CTarvas3Frame::CloseCityWindow(City(5));
  EXPECT_NE(Slots().cityWindow, nullptr);
  EXPECT_TRUE(g_hints.empty());
  // The command carries the record in lParam, so this is the same close by record as above, now
  // with the city that matches.
  m_frame->SendMessage(WM_COMMAND, 107, reinterpret_cast<LPARAM>(City(6)));
  EXPECT_EQ(Slots().cityWindow, nullptr);
  EXPECT_EQ(g_hints, (std::vector<Hint>{{18, 13, City(6)}}));
}

// Commands 154 and 105 open and close the nation window with the record in lParam. 105 for nation
// 2 leaves nation 3's window alone, while 105 with 0 closes it whatever it shows.
TEST_F(FrameWindowsTest, WindowCommandsOpenAndCloseAndTheSmallMapsIsPassedOn) {
  m_frame->SendMessage(WM_COMMAND, 154, reinterpret_cast<LPARAM>(g_World.Nation(3)));
  ASSERT_NE(Slots().nationWindow, nullptr);
  EXPECT_EQ(Slots().nationWindow->GetRecord(), g_World.Nation(3));
  m_frame->SendMessage(WM_COMMAND, 105, reinterpret_cast<LPARAM>(g_World.Nation(2)));
  EXPECT_NE(Slots().nationWindow, nullptr);
  m_frame->SendMessage(WM_COMMAND, 105, 0);
  EXPECT_EQ(Slots().nationWindow, nullptr);

  CTarvas3Frame::OpenSmallMap();
  ASSERT_NE(Slots().smallMap, nullptr);
  // The frame starts with a single map pane, and that pane's view is the one attached.
  EXPECT_EQ(Slots().smallMap->AttachedViews().size(), 1u);
  EXPECT_TRUE(Slots().smallMap->IsWindowVisible());
  // The window closes although the answer is 0, so a caller cannot read 0 as a sign that nothing
  // was done.
  EXPECT_EQ(m_frame->SendMessage(WM_COMMAND, 226, 0), 0);
  EXPECT_EQ(Slots().smallMap, nullptr);

  CTarvas3Frame::OpenMiddleMap();
  ASSERT_NE(Slots().middleMap, nullptr);
  // The refresh builds the page's layers again: a layer taken away comes back.
  ASSERT_NE(Slots().middleMap->Page(), nullptr);
  // The city layer must exist before it can be taken away: the option is switched on and a refresh
  // builds it. The count of 0 after the removal proves that the later 1 comes from
  // RefreshInfoWindows.
  Slots().middleMap->m_bCities = TRUE;
  Slots().middleMap->Refresh();
  Slots().middleMap->Page()->RemoveLayer(CMiddleMapPage::kCityLayer);
  EXPECT_EQ(Slots().middleMap->Page()->CountLayer(CMiddleMapPage::kCityLayer), 0);
  CTarvas3Frame::RefreshInfoWindows(true);
  ASSERT_NE(Slots().middleMap->Page(), nullptr);
  // Exactly 1: a refresh that added layers without clearing the old ones would fail in a later
  // round. Page() is asked again after the refresh instead of being kept from before.
  EXPECT_EQ(Slots().middleMap->Page()->CountLayer(CMiddleMapPage::kCityLayer), 1);
  m_frame->SendMessage(WM_COMMAND, 206, 0);
  EXPECT_EQ(Slots().middleMap, nullptr);

  // A list with nothing to show is not left open; one with data is filled and shown.
  CTarvas3Frame::OpenUnitList();
  // The fixture sets up nations and cities but no units, so the unit list has nothing to show and
  // its slot is empty after the call.
  EXPECT_EQ(Slots().unitList, nullptr);
  CTarvas3Frame::OpenNationList();
  ASSERT_NE(Slots().nationList, nullptr);
  // The list is seen from the acting nation, which the fixture set to 2.
  EXPECT_EQ(Slots().nationList->Viewpoint(), g_World.Nation(2));
  EXPECT_TRUE(Slots().nationList->IsWindowVisible());
  m_frame->SendMessage(WM_COMMAND, 131, 0);
  EXPECT_EQ(Slots().nationList, nullptr);
  // A window that cannot be made leaves its slot empty.
  CStandInDlg::s_bFailCreate = true;
  CTarvas3Frame::OpenCityList();
  EXPECT_EQ(Slots().cityList, nullptr);
}

// Hiding changes visibility only: the product list keeps its slot and can be shown again. Closing
// empties the slot.
TEST_F(FrameWindowsTest, HidingKeepsTheTooltipAndShowingShowsOnlyWhatExists) {
  CTarvas3Frame::ShowTooltip("산");
  ASSERT_NE(Slots().tooltip, nullptr);
  CCursorTipDlg* tip = Slots().tooltip;
  CTarvas3Frame::ShowTooltip("산");
  EXPECT_EQ(Slots().tooltip, tip);  // the same text keeps the window
  CTarvas3Frame::OpenProductList();
  ASSERT_NE(Slots().productList, nullptr);
  // The tooltip is open together with the list here, so one call shows both sides of the rule: the
  // list disappears and the tooltip stays.
  CTarvas3Frame::HideInfoWindows();
  EXPECT_FALSE(Slots().productList->IsWindowVisible());
  EXPECT_TRUE(Slots().tooltip->IsWindowVisible());
  CTarvas3Frame::ShowInfoWindows();
  EXPECT_TRUE(Slots().productList->IsWindowVisible());
  // The item list was never opened, and showing the windows again must not make it.
  EXPECT_EQ(Slots().itemList, nullptr);
  // Null text is the way to take the tooltip down.
  CTarvas3Frame::ShowTooltip(nullptr);
  EXPECT_EQ(Slots().tooltip, nullptr);
  CTarvas3Frame::CloseInfoWindows(0);
  EXPECT_EQ(Slots().productList, nullptr);
}

// The bookmark, new city and road prompts share one slot, so opening one has to destroy the one
// before it; otherwise that window would stay up with nothing pointing to it.
TEST_F(FrameWindowsTest, APromptOverAnOpenOneClosesTheFirst) {
  CTarvas3Frame::OpenBookmarkPrompt(2);
  ASSERT_NE(Slots().prompt, nullptr);
  EXPECT_TRUE(CTarvas3Frame::IsBookmarkPromptOpen());
  EXPECT_EQ(CTarvas3Frame::BookmarkPromptNumber(), 2u);
  EXPECT_EQ(Slots().prompt->Prompt(), "지도 위치를\n지정하십시오.");
  // The handle is kept and not the pointer: after the next prompt opens, the first dialog object
  // may be gone, while IsWindow can be asked about a dead handle.
  const HWND first = Slots().prompt->m_hWnd;
  CTarvas3Frame::OpenNewCityPrompt();
  EXPECT_TRUE(CTarvas3Frame::IsNewCityPromptOpen());
  EXPECT_FALSE(IsWindow(first));
  CTarvas3Frame::OpenRoadTargetPrompt(g_World.Road(7));
  // The checked cast proves the prompt's type once, which is what allows the static casts in the
  // next two lines.
  ASSERT_NE(dynamic_cast<CTargetRoadDlg*>(Slots().prompt), nullptr);
  EXPECT_EQ(static_cast<CTargetRoadDlg*>(Slots().prompt)->Road(), g_World.Road(7));
  EXPECT_EQ(static_cast<CTargetRoadDlg*>(Slots().prompt)->Stage(), 0);
  CTarvas3Frame::ClosePromptWindow();
  EXPECT_FALSE(CTarvas3Frame::IsPromptOpen());
}

// ---- the document's pictures on the screen ----

TEST_F(FrameWindowsTest, AFaceAProductAndAnEventPictureInPictureControls) {
  CTarvas3Doc* doc = m_frame->GetDocument();
  ASSERT_NE(doc, nullptr);
  // The pane takes a picture in the map palette, and with it its palette.
  auto* backdrop = new CDIB;
  ASSERT_TRUE(backdrop->LoadFromFile("Products.bmp"));
  backdrop->AddRef();
  ASSERT_TRUE(doc->SetImage(backdrop, CTarvas3Doc::kFirstPaneId));
  CGeneral person;
  person.FaceField() = 37;
  // The person is a local object outside the world's records; its face field is enough to ask for
  // a face. Event 3 has a picture and event 5 has none, so callers of CreateEventImage must be
  // ready for null.
  CDIB* pictures[3] = {doc->CreateFaceImage(&person), doc->CreateProductImage(g_World.Product(12)), doc->CreateEventImage(3)};
  for (CDIB* p : pictures) ASSERT_NE(p, nullptr);
  EXPECT_EQ(doc->CreateEventImage(5), nullptr);
  EXPECT_EQ(pictures[0]->GetWidth(), 64);
  EXPECT_TRUE(pictures[0]->IsTopDown());
  CStandInDlg window("", 0, "그림", m_frame);
  ASSERT_TRUE(window.CreateStandIn(m_frame));
  window.MoveWindow(20, 20, 480, 230);
  CDIBStatic controls[3];
  // Left, top, right, bottom: the places are 64 by 80, 80 by 80 and 280 by 160. The first is as
  // wide as the face picture, and the last ends at (448, 168), inside the 480 by 230 window.
  const RECT places[3] = {{8, 8, 72, 88}, {80, 8, 160, 88}, {168, 8, 448, 168}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(controls[i].Create("", WS_CHILD | WS_VISIBLE, places[i], &window, 100 + i));
    controls[i].SetMode(2);
    EXPECT_TRUE(controls[i].SetImage(pictures[i], nullptr, 5));
  }
  window.ShowWindow(SW_SHOW);
  // Painting waits in the queue; without this run the screenshot would be taken before the
  // controls had drawn.
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("document_pictures.bmp").c_str(), window.m_hWnd));
  // The controls are local objects, so their windows are destroyed before the parent's and before
  // the array goes out of scope.
  for (CDIBStatic& c : controls) c.DestroyWindow();
  window.DestroyWindow();
}

// ---- the commands ----

class CRecordingCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  void SetCheck(int check) override { checked = check; }
  // False until a handler calls Enable(TRUE), so a command that no handler updates reads as
  // disabled.
  bool enabled = false;
  // -1 means SetCheck was never called, which keeps it apart from 0, an item that was explicitly
  // unticked.
  int checked = -1;
};

struct CommandState {
  bool enabled;
  int checked;
};

// Asks for the state as the framework does for a menu item, by sending CN_UPDATE_COMMAND_UI down
// the frame's command route, but with a recorder in place of the menu. The return value is not
// needed, since the recorder's defaults show when nobody answered.
CommandState Update(CTarvas3Frame* frame, UINT id) {
  CRecordingCmdUI ui;
  ui.m_nID = id;
  frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  return {ui.enabled, ui.checked};
}

class FrameCommandsTest : public FrameWindowsTest {
 protected:
  void SetUp() override {
    FrameWindowsTest::SetUp();
    // The strategic display and phase 3 together are the state in which the player may command;
    // each test then departs from it by one condition at a time.
    m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
    g_World.SetPhase(3);
  }
};

TEST_F(FrameCommandsTest, TheEnableMatrix) {
  // Nation list, save, bookmark 1 set, end of turn, close all, BGM automatic, own wars: watch,
  // exit.
  const UINT ids[] = {32868, 32772, 32888, 312, 32782, 33021, 32794, ID_APP_EXIT};
  struct Row {
    const char* what;
    int mode;
    bool busy;
    // One entry for each id, in the order of ids. The loop runs over ids, so a command added there
    // needs an entry in every row.
    std::vector<bool> enabled;
  };
  const Row rows[] = {
      {"the player's command phase", 0, false, {true, true, true, true, true, true, true, true}},
      {"the war display", 1, false, {false, false, false, false, false, true, false, true}},
      {"the closing picture", 4, false, {false, false, false, false, false, false, false, false}},
      {"the frame busy", 0, true, {true, false, false, true, false, true, true, false}},
  };
  // Display and busy flag are set anew for each row, so no row depends on the one before. In the
  // busy row, for example, the nation list (32868) stays enabled while save (32772) is refused.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    m_frame->GetDocument()->SetDisplayMode(row.mode);
    m_frame->SetBusy(row.busy);
    for (std::size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(Update(m_frame, ids[i]).enabled, row.enabled[i]) << ids[i];
  }
  m_frame->SetBusy(FALSE);
  // Outside the player's phase the player's commands go grey; the map's roads do not.
  m_frame->GetDocument()->SetDisplayMode(0);
  g_World.SetPhase(4);
  EXPECT_FALSE(Update(m_frame, 32868).enabled);
  EXPECT_TRUE(Update(m_frame, 32979).enabled);
  // A bookmark never set (a new game's (-1, -1)) leaves its move disabled; one on the map
  // enables it.
  CTarvas3Frame::BookmarkPosition(0)[0] = 0xFFFF;
  CTarvas3Frame::BookmarkPosition(0)[1] = 0xFFFF;
  // 0xFFFF is -1 in the 16-bit coordinate. Both halves are set to it here, then (4, 6) makes the
  // same command available.
  EXPECT_FALSE(Update(m_frame, 32864).enabled);
  CTarvas3Frame::BookmarkPosition(0)[0] = 4;
  CTarvas3Frame::BookmarkPosition(0)[1] = 6;
  EXPECT_TRUE(Update(m_frame, 32864).enabled);
}

// Menu commands are sent straight to the frame, and their effect is read from the option, the hint
// and the tick together.
TEST_F(FrameCommandsTest, TogglesTickAndSendTheirHints) {
  g_World.SetOption(kOptionOwnTerritory, 0);
  g_World.SetOption(kOptionOtherTerritories, 1);
  EXPECT_EQ(Update(m_frame, 32809).checked, 0);
  g_hints.clear();
  m_frame->SendMessage(WM_COMMAND, 32809, 0);
  m_frame->SendMessage(WM_COMMAND, 32810, 0);
  m_frame->SendMessage(WM_COMMAND, 32809, 0);
  using Hint = std::tuple<u32, u32, const void*>;
  // Own territory starts off, so 32809 switches it on with hint 12 and, sent again, off with 13.
  // The other territories start on, so 32810 switches them off with 15 in between.
  EXPECT_EQ(g_hints, (std::vector<Hint>{{12, 0, nullptr}, {15, 0, nullptr}, {13, 0, nullptr}}));
  EXPECT_EQ(Update(m_frame, 32810).checked, 0);
  // A list toggles open and closed, ticked while open.
  m_frame->SendMessage(WM_COMMAND, 32872, 0);
  ASSERT_NE(Slots().productList, nullptr);
  EXPECT_EQ(Update(m_frame, 32872).checked, 1);
  m_frame->SendMessage(WM_COMMAND, 32872, 0);
  EXPECT_EQ(Slots().productList, nullptr);
  EXPECT_EQ(Update(m_frame, 32872).checked, 0);
  // Message speed and music: one tick among the items.
  m_frame->SendMessage(WM_COMMAND, 33020, 0);
  EXPECT_EQ(g_World.Option(kOptionMessageSpeed), 2u);
  // 33020 stores speed 2 and carries the tick; its neighbour 33018 must not keep one.
  EXPECT_EQ(Update(m_frame, 33020).checked, 1);
  EXPECT_EQ(Update(m_frame, 33018).checked, 0);
  m_frame->SendMessage(WM_COMMAND, 32786, 0);
  EXPECT_EQ(g_World.MusicOption(), 0u);
  // The music option is 0 here and the item is still ticked: the tick means that this item's value
  // is the chosen one, not that the value is nonzero.
  EXPECT_EQ(Update(m_frame, 32786).checked, 1);
  // A command whose rule fails does nothing: busy, the roads stay.
  const u32 roads = g_World.Option(kOptionRoads);
  m_frame->SetBusy(TRUE);
  // SendMessage does not pass through the greyed menu, so the command route itself has to check
  // the rule.
  m_frame->SendMessage(WM_COMMAND, 32979, 0);
  m_frame->SetBusy(FALSE);
  EXPECT_EQ(g_World.Option(kOptionRoads), roads);
}

TEST_F(FrameCommandsTest, EntrustingWithAYesHandsTheNationToTheComputer) {
  ASSERT_TRUE(g_World.Nation(2)->IsPlayer());
  // The question is modal and runs inside the SendMessage below, so the key that answers it has to
  // be scheduled first.
  HeadlessSchedule(100, [] { HeadlessKeyPress(VK_RETURN); });
  m_frame->SendMessage(WM_COMMAND, 32779, 0);
  EXPECT_FALSE(g_World.Nation(2)->IsPlayer());
}

}  // namespace
