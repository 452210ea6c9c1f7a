// The face choice over the generated scenario files, its pages and grid, and the cursor tip.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/boxes/FaceChoiceDlg.h"
#include "app/boxes/boxes_fixture.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VOWindow.h"
#include "framework/visual/vo_fixture.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "turn/scenario/ScenarioFile.h"

namespace {

// Checks face lists, paging, clicks and the cursor tip against scenario data and picture sheets
// generated into the test folder. SetUp fixes the culture zones and gives the document a live view
// before the sheets are opened. Each test then edits m_data and calls WriteScenario when it needs
// a file to look faces up in. Dialog steps are queued with WhenShown before the modal call,
// because that call returns only once the dialog has ended. TearDown undoes the setup before the
// base class destroys the frame and shuts the platform down.
class FaceChoiceTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // Generated once and then copied for each test, so a test can edit ids and faces in m_data
    // without changing what the next test starts from.
    static const CScenarioData data = GenerateScenario(GenerateMap(), 0);
    m_data = data;
    g_World.SetOption(kOptionScenario, 0);
    // Area 0 alone in culture 3, which has no further faces: its own few faces make one page.
    for (u32 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CultureZoneField() = 5;
    g_World.Area(0)->CultureZoneField() = 3;
    m_king->SetOriginArea(0);
    // The faces come from the document's sheets, in the main view's palette.
    ASSERT_TRUE(WriteSheets(m_folder));
    // The view must exist, with its image and buffer, and be attached to the document before
    // OpenPictureFiles, since the faces use the main view's palette.
    m_view = new CVOWindow;
    ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD, RECT{0, 0, 64, 80}, &m_frame, 59648));
    CDIB* own = MakePicture(64, 80, [](int, int) { return 0u; });
    own->AddRef();
    m_view->SetOwnImage(own);
    ASSERT_TRUE(m_view->ResetBuffer(m_view->GetImage()));
    // In MFC a document with this flag set is deleted when its last view goes, and TearDown
    // removes the only view added here.
    m_doc.m_bAutoDelete = FALSE;  // a member of the test
    m_doc.AddView(m_view);
    ASSERT_TRUE(m_doc.OpenPictureFiles());
  }
  void TearDown() override {
    m_doc.ClosePictureFiles();
    // An assertion that fails early in SetUp still leads to TearDown, so the view may never have
    // been made.
    if (m_view != nullptr) {
      m_doc.RemoveView(m_view);
      m_view->DestroyWindow();
    }
    std::remove((m_folder + "/SceDat1.zd").c_str());
    for (const CSheetSpec& sheet : kGeneratedSheets) std::remove((m_folder + "/" + sheet.name).c_str());
    std::remove((m_folder + "/MainCG.zd").c_str());
    BoxesTest::TearDown();
  }
  // The first scenario file written from the data, cut to `size` bytes when given.
  void WriteScenario(std::size_t size = 0) {
    // A size of 0, or one not below the image's length, writes the whole file. Opening the stream
    // truncates, so a second call replaces the first file instead of leaving its tail behind.
    std::vector<u8> image = ScenarioImage(m_data);
    if (size != 0 && size < image.size()) image.resize(size);
    std::ofstream out(m_folder + "/SceDat1.zd", std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  CScenarioData m_data;
  CVOWindow* m_view = nullptr;
};

TEST_F(FaceChoiceTest, ThePersonsFaceIsLookedUpInTheScenarioFile) {
  ASSERT_GE(m_data.persons.size(), 3u);
  m_data.persons[0].id = 101;
  m_data.persons[0].face = 333;
  m_data.persons[2].id = 103;
  m_data.persons[2].face = 900;  // off the men's sheet
  m_data.consorts[1].id = 44;
  m_data.consorts[1].face = 77;
  u16 face = 0;
  u8 consortFace = 0;
  // The fixed faces are answered before any file exists, while person 101 needs the record and
  // fails until WriteScenario has run.
  EXPECT_FALSE(ScenarioPersonFace(101, &face));  // no file yet
  EXPECT_TRUE(ScenarioPersonFace(313, &face));   // fixed
  EXPECT_EQ(face, 217);
  EXPECT_TRUE(ScenarioPersonFace(355, &face));
  EXPECT_EQ(face, 620);
  EXPECT_TRUE(ScenarioConsortFace(111, &consortFace));
  EXPECT_EQ(consortFace, 160);
  WriteScenario();
  EXPECT_TRUE(ScenarioPersonFace(101, &face));
  EXPECT_EQ(face, 333);
  // The record of 103 is in the file, but its face 900 is refused, so being found by id is not
  // enough.
  EXPECT_FALSE(ScenarioPersonFace(103, &face));
  EXPECT_FALSE(ScenarioPersonFace(60000, &face));  // absent
  EXPECT_TRUE(ScenarioConsortFace(44, &consortFace));
  EXPECT_EQ(consortFace, 77);
  EXPECT_FALSE(ScenarioConsortFace(250, &consortFace));
  // Scenario 2 has its own fixed face for 287; scenario 0's 355 is not fixed there.
  g_World.SetOption(kOptionScenario, 2);
  EXPECT_TRUE(ScenarioPersonFace(287, &face));
  EXPECT_EQ(face, 92);
  EXPECT_FALSE(ScenarioPersonFace(355, &face));
  g_World.SetOption(kOptionScenario, 0);
  // Cut in the second person's record: the first is found, the later ones are none.
  const CScenarioLayout layout = ScenarioLayout(0);
  m_data.persons[3].id = 104;
  // One whole person stride, record plus debut, and 10 bytes more: persons[0] stays readable, the
  // file ends inside persons[1], and persons[3] is gone. The consort lookup, which worked on the
  // full file, now fails too.
  WriteScenario(layout.persons + (kScenarioPersonBytes + kScenarioDebutBytes) + 10);
  EXPECT_TRUE(ScenarioPersonFace(101, &face));
  EXPECT_FALSE(ScenarioPersonFace(104, &face));
  EXPECT_FALSE(ScenarioConsortFace(44, &consortFace));
}

TEST_F(FaceChoiceTest, AllFacesMake661On23Pages) {
  const std::vector<u16> faces = PersonFaceList(m_king, true);
  EXPECT_EQ(faces.size(), 661u);
  EXPECT_EQ(std::count(faces.begin(), faces.end(), 599), 0);
  EXPECT_EQ(std::count(faces.begin(), faces.end(), 617), 0);
  CPersonFaceDlg dlg(m_king, true, &m_frame);
  // A page holds 30 faces, so 22 pages take 660 and the last face needs page 23.
  EXPECT_EQ(dlg.PageCount(), 23);
}

TEST_F(FaceChoiceTest, TheScenarioPortraitComesFirstForScenarioPersonsOnly) {
  m_data.persons[0].id = 101;
  m_data.persons[0].face = 660;
  WriteScenario();
  // The lookup goes by the person's id, so the king takes the id whose record was just given face
  // 660.
  m_king->IdField() = 101;
  std::vector<u16> faces = PersonFaceList(m_king, false);
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(faces[0], 660);
  const std::size_t withPortrait = faces.size();
  m_king->IdField() = CGeneral::kIdMadeInPlay;
  faces = PersonFaceList(m_king, false);
  EXPECT_EQ(std::count(faces.begin(), faces.end(), 660), 0);
  // The portrait is an addition to the list, not a reordering: the same king with the id of a
  // person made in play gets exactly one face fewer, and 660 is nowhere in it.
  EXPECT_EQ(faces.size() + 1, withPortrait);
}

// Going back from page 1 wraps to 23, and going forward from 23 wraps to 1. OK stays disabled
// through the paging and is enabled only by a click on a face.
TEST_F(FaceChoiceTest, PagingGoesRoundBothWaysAndAClickChooses) {
  CPersonFaceDlg dlg(m_king, true, &m_frame);
  std::vector<std::string> counters;
  bool okBefore = true, okAfter = false, previousEnabled = false;
  WhenShown(IDD_FACE_CHOICE, [&](CDialog* d) {
    auto* face = static_cast<CPersonFaceDlg*>(d);
    counters.push_back(face->CounterText());
    previousEnabled = d->GetDlgItem(IDC_MESSAGE_BUTTON1)->IsWindowEnabled();
    HeadlessClickControl(d, IDC_MESSAGE_BUTTON1);
    // Each step waits 20 ms on the virtual clock so that the modal loop handles the previous click
    // first. The dialog pointers are captured by value because the enclosing lambda has returned
    // by then; the results are locals of the test, which DoModal keeps alive.
    HeadlessSchedule(20, [&, face, d] {
      counters.push_back(face->CounterText());
      HeadlessClickControl(d, IDC_MESSAGE_BUTTON2);
      HeadlessSchedule(20, [&, face, d] {
        counters.push_back(face->CounterText());
        okBefore = d->GetDlgItem(IDOK)->IsWindowEnabled();
        // The third face of the first page: cell (2, 0) of the grid.
        CRect grid;
        d->GetDlgItem(IDC_FACE_GRID)->GetWindowRect(&grid);
        // Cells are 66 wide and 82 high, and the extra 30 and 40 land inside the cell: 2 * 66 + 30
        // = 162 from the grid's left edge.
        HeadlessClick(grid.left + 2 * 66 + 30, grid.top + 40);
        HeadlessSchedule(20, [&, d] {
          okAfter = d->GetDlgItem(IDOK)->IsWindowEnabled();
          HeadlessClickControl(d, IDOK);
        });
      });
    });
  });
  EXPECT_EQ(dlg.DoModal(), 2);
  EXPECT_EQ(counters, (std::vector<std::string>{" 1/23", "23/23", " 1/23"}));
  EXPECT_TRUE(previousEnabled);
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
}

TEST_F(FaceChoiceTest, ALonePageDisablesBothPageButtonsAndCancelGivesNone) {
  CWife* consort = g_World.Wife(0);
  consort->Clear();
  consort->SetOriginArea(0);
  consort->IdField() = 255;
  CConsortFaceDlg probe(consort, &m_frame);
  // Area 0's culture has too few faces to fill one page of 30, which is what makes the page
  // buttons useless here.
  ASSERT_LT(probe.FaceCount(), 30);
  EXPECT_EQ(probe.PageCount(), 1);
  bool previous = true, next = true;
  WhenShown(IDD_FACE_CHOICE, [&](CDialog* d) {
    previous = d->GetDlgItem(IDC_MESSAGE_BUTTON1)->IsWindowEnabled();
    next = d->GetDlgItem(IDC_MESSAGE_BUTTON2)->IsWindowEnabled();
    HeadlessKeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(ChooseConsortFace(consort, &m_frame), -1);
  EXPECT_FALSE(previous);
  EXPECT_FALSE(next);
}

TEST_F(FaceChoiceTest, ADoubleClickEndsWithTheFaceAndBlankCellsDoNothing) {
  CPersonFaceDlg probe(m_king, false, &m_frame);
  const int count = probe.FaceCount();
  // More than 30 and fewer than 60 faces guarantee two pages with at least the last cell of the
  // second one blank.
  ASSERT_GT(count, 30);
  ASSERT_LT(count, 60);
  int chosen = -2;
  WhenShown(IDD_FACE_CHOICE, [&](CDialog* d) {
    HeadlessClickControl(d, IDC_MESSAGE_BUTTON2);  // the second page ends in blank cells
    HeadlessSchedule(20, [&, d] {
      CRect grid;
      d->GetDlgItem(IDC_FACE_GRID)->GetWindowRect(&grid);
      // Column 5 of row 4 is the last cell of the 6 by 5 grid, 4 * 6 + 5 = 29. On the second page
      // it stands for list index 59, which a count below 60 never reaches.
      HeadlessClick(grid.left + 5 * 66 + 30, grid.top + 4 * 82 + 40);
      HeadlessSchedule(20, [&, d, grid] {
        chosen = static_cast<CFaceChoiceDlg*>(d)->ChosenFace();
        // The first cell of the second page is list index 30, the face expected below. The double
        // click alone ends the dialog, without OK.
        HeadlessDoubleClick(grid.left + 30, grid.top + 40);
      });
    });
  });
  EXPECT_EQ(ChoosePersonFace(m_king, false, &m_frame), probe.FaceAt(30));
  EXPECT_EQ(chosen, -1);
}

TEST_F(FaceChoiceTest, TheTipStandsAboveTheCursorAtTheWorkAreasCorner) {
  const RECT work{0, 0, 800, 580};
  // With room to spare the tip keeps the cursor's x and stands 20 below it.
  EXPECT_EQ(CCursorTipDlg::TipPosition(CPoint(100, 100), CSize(60, 18), work), CPoint(100, 120));
  // At x 790 the 60 wide tip is pushed back to 800 - 60 = 740. Below the cursor it would end at
  // 570 + 20 + 18 = 608, past 580, so it goes above, to 548.
  EXPECT_EQ(CCursorTipDlg::TipPosition(CPoint(790, 570), CSize(60, 18), work), CPoint(740, 548));
  // A tip as the frame opens it: near the corner of the screen, four seconds, then gone.
  HeadlessMouseMove(790, 590);
  HeadlessRunUntilIdle();
  auto shown = std::make_unique<CCursorTipDlg>("국왕 성", &m_frame);
  ASSERT_TRUE(shown->Create(IDD_CURSOR_TIP, &m_frame));
  shown->ShowWindow(SW_SHOWNOACTIVATE);
  CDialog* tip = HeadlessFindDialog(IDD_CURSOR_TIP);
  ASSERT_NE(tip, nullptr);
  CRect r;
  tip->GetWindowRect(&r);
  RECT area;
  GetWorkAreaRect(&area);
  EXPECT_EQ(r.right, std::min<LONG>(area.right, 790 + r.Width()));
  EXPECT_LT(r.bottom, 590);
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("cursor_tip_409.bmp").c_str(), tip->m_hWnd));
  // Just past the four seconds. The window is gone but the object still belongs to the unique_ptr,
  // so the tip must not delete itself when it closes.
  HeadlessAdvanceClock(4100);
  EXPECT_EQ(HeadlessFindDialog(IDD_CURSOR_TIP), nullptr);
  EXPECT_EQ(shown->m_hWnd, nullptr);
}

TEST_F(FaceChoiceTest, ScreenshotOfTheFaceGrid) {
  WhenShown(IDD_FACE_CHOICE, [this](CDialog* d) {
    CRect grid;
    d->GetDlgItem(IDC_FACE_GRID)->GetWindowRect(&grid);
    HeadlessClick(grid.left + 66 + 30, grid.top + 82 + 40);
    HeadlessSchedule(20, [this, d] {
      EXPECT_TRUE(SaveScreenshot(ScreenshotPath("face_choice_825.bmp").c_str(), d->m_hWnd));
      HeadlessKeyPress(VK_ESCAPE);
    });
  });
  // A face was selected before Escape, and the answer is still -1: cancelling drops the selection.
  EXPECT_EQ(ChoosePersonFace(m_king, true, &m_frame), -1);
}

}  // namespace
