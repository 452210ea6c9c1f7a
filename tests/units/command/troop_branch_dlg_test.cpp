// The troop-branch choice on the headless platform over the generated "ArmGroup.zd": its rows
// and hatched cells, the centred names, clicks and double clicks, the poses on the virtual
// clock, a missing or short picture file, and the army dialog's "선택" opening it.
// Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set:
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_units --gtest_filter='TroopBranchDlg*'
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "dialogs/reports/ArmGroupFile.h"
#include "framework/pictures/Canvas8.h"
#include "framework/visual/VisualObject.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/pictures/ArmGroupWriter.h"
#include "units/army/ArmyUnit.h"
#include "units/command/FormingDialogs.h"
#include "units/command/TroopBranchDlg.h"
#include "world/city/TroopBranch.h"

namespace {

// Opens the modal branch choice over a list of branch numbers and inspects the objects drawn in
// its grid. The fixture writes the picture file into the test folder and gives every branch a name
// and figures derived from its number, so expected texts can be computed by hand. Choose arms an
// action and then blocks in ChooseBranch; the action finds grid objects by kind, depth and branch,
// clicks at screen points derived from cell origins, and must close the dialog. In the grid a
// cell's ground lies at depth 1, its name label and the selection frame at 2, and the figure at 3.
struct CGridObject {
  CVisualObject* object;
  int kind;
  // Null for the empty cells and for the selection frame, which belong to no branch.
  CTroopBranch* branch;
};

class TroopBranchDlgTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    m_file = m_folder + "/" + kArmGroupFileName;
    ASSERT_TRUE(WriteArmGroupFile(m_folder));
    for (u32 b = 0; b < kTroopBranchCount; ++b) {
      CTroopBranch* branch = g_World.TroopBranch(b);
      char name[16];
      std::snprintf(name, sizeof name, "병과%u", static_cast<unsigned>(b));
      branch->SetName(name);
      // The three figures depend on the branch number: branch 23 gets 10 + 23 = 33 strength, 3 +
      // 23 % 5 = 6 movement and 1 + 23 % 2 = 2 attacks.
      branch->BaseStrengthField() = static_cast<u8>(10 + b);
      branch->MovementField() = static_cast<u8>(3 + b % 5);
      branch->AttacksField() = static_cast<u8>(1 + b % 2);
    }
    // The list is static and outlives a test object, so texts from an earlier test are dropped
    // here.
    s_boxes.clear();
  }
  void TearDown() override {
    std::remove(m_file.c_str());
    BoxesTest::TearDown();
  }
  // The choice over the branches, the action run once the dialog shows.
  static CTroopBranch* Choose(const std::vector<u32>& branches, std::function<void(CTroopBranchDlg*)> action) {
    WhenShown(IDD_TROOP_BRANCH, [action](CDialog* d) {
      HeadlessRunUntilIdle();
      action(static_cast<CTroopBranchDlg*>(d));
    });
    return CTroopBranchDlg::ChooseBranch(branches, nullptr);
  }
  static std::vector<CGridObject> Objects(CTroopBranchDlg* dlg) {
    std::vector<CGridObject> all;
    CVisualObjectList& list = dlg->GridObjects();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      auto* object = static_cast<CVisualObject*>(list.GetNext(pos));
      INT_PTR branch = 0;
      // The tag carries two values: the kind is returned, and the branch pointer comes back
      // through the integer argument.
      const int kind = object->GetTag(&branch);
      all.push_back({object, kind, reinterpret_cast<CTroopBranch*>(branch)});
    }
    return all;
  }
  // Gives the first object matching all three values, or null. The depth is needed because ground
  // and label share kind and branch.
  static CVisualObject* Find(CTroopBranchDlg* dlg, int kind, int z, const CTroopBranch* branch) {
    for (const CGridObject& o : Objects(dlg))
      if (o.kind == kind && o.object->GetZ() == z && o.branch == branch) return o.object;
    return nullptr;
  }
  static std::string Line(CDialog* dlg) { return dlg->GetDlgItem(CTroopBranchDlg::kBranchLine)->GetWindowText(); }
  // The screen point at (dx, dy) of grid cell i.
  static CPoint CellPoint(CDialog* dlg, int i, int dx, int dy) {
    CRect grid;
    dlg->GetDlgItem(CTroopBranchDlg::kGrid)->GetWindowRect(&grid);
    // Cell origins are relative to the grid control, so the control's screen position is added. A
    // negative dx reaches into the gap left of the cell.
    const POINT origin = CTroopBranchDlg::CellOrigin(i);
    return CPoint(grid.left + origin.x + dx, grid.top + origin.y + dy);
  }
  static std::vector<u8> Pixels(CDIB* image) {
    std::vector<u8> pixels;
    // Reads pixel by pixel through the image's own addressing, so the result is in top-down rows
    // without any padding between them.
    for (int y = 0; y < image->GetHeight(); ++y)
      for (int x = 0; x < image->GetWidth(); ++x) pixels.push_back(*image->GetPixelAddress(x, y));
    return pixels;
  }
  // Answers the platform's boxes, keeping their texts.
  static void AnswerBoxes() {
    // Must be armed before the call that brings up the box, since the box is modal and would wait
    // for an answer.
    WhenShown(kMessageBoxTemplateId, [](CDialog* box) {
      // 0xFFFF is the id that static controls such as the box's text usually carry.
      if (CWnd* item = box->GetDlgItem(0xFFFF)) s_boxes.push_back(item->GetWindowText());
      box->EndDialog(IDOK);
    });
  }
  static inline std::vector<std::string> s_boxes;
  std::string m_file;
};

TEST_F(TroopBranchDlgTest, RowsAndHatchedCellsFollowTheListsLength) {
  struct Case {
    int count;
    int rows;
  };
  // Six cells make a row and there is at least one row, so 0 and 6 branches both need one, 7 need
  // two and 13 need three.
  const Case cases[] = {{0, 1}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
  std::vector<u8> ground;
  ASSERT_TRUE(ReadArmGroupPicture(0, &ground));
  for (const Case& c : cases) {
    std::vector<u32> branches;
    // Counts down from 23, so the order given by the caller differs from the table's and branch 23
    // comes first.
    for (int i = 0; i < c.count; ++i) branches.push_back(static_cast<u32>(23 - i));
    CTroopBranch* chosen = Choose(branches, [&c, &ground](CTroopBranchDlg* dlg) {
      EXPECT_EQ(dlg->RowCount(), c.rows);
      ASSERT_NE(dlg->GridImage(), nullptr);
      EXPECT_EQ(dlg->GridImage()->GetWidth(), 590);
      // Cells lie 98 pixels apart with 2 left over: six across make 590, and three rows make 296
      // high.
      EXPECT_EQ(dlg->GridImage()->GetHeight(), 98 * c.rows + 2);
      CRect grid;
      dlg->GetDlgItem(CTroopBranchDlg::kGrid)->GetClientRect(&grid);
      EXPECT_EQ(grid.Height(), 98 * c.rows + 2) << c.count;
      int hatched = 0, plain = 0, poses = 0;
      for (const CGridObject& o : Objects(dlg)) {
        if (o.kind == CTroopBranchDlg::kKindPose) ++poses;
        // Labels have the cell kind too but lie at depth 2; only the grounds are counted here.
        if (o.kind != CTroopBranchDlg::kKindCell || o.object->GetZ() != 1) continue;
        if (o.branch != nullptr) {
          ++plain;
          continue;
        }
        // An empty cell: the ground under the checker, past the list's end.
        const int cell = c.count + hatched++;
        const POINT origin = CTroopBranchDlg::CellOrigin(cell);
        EXPECT_EQ(o.object->GetX(), origin.x);
        EXPECT_EQ(o.object->GetY(), origin.y);
        std::vector<u8> expected = ground;
        // The checker replaces every other pixel by colour 223 and starts one pixel later on odd
        // rows.
        for (int y = 0; y < 96; ++y)
          for (int x = y % 2; x < 96; x += 2) expected[static_cast<std::size_t>(y * 96 + x)] = 223;
        EXPECT_EQ(Pixels(o.object->GetImage()), expected);
      }
      // With 7 branches in two rows, 12 - 7 = 5 cells are hatched; with none, all 6 of the single
      // row are.
      EXPECT_EQ(hatched, 6 * c.rows - c.count) << c.count;
      EXPECT_EQ(plain, c.count);
      EXPECT_EQ(poses, c.count);
      // An empty list still opens the dialog, but with dashes for the figures, no selection frame,
      // and no branch returned when decided.
      if (c.count == 0) {
        EXPECT_EQ(Line(dlg), "－－－－－");
        EXPECT_EQ(Find(dlg, CTroopBranchDlg::kKindFrame, 2, nullptr), nullptr);
      } else {
        EXPECT_EQ(Line(dlg), "공격력 33 이동력  6 공격횟수 2회");  // branch 23
        CVisualObject* frame = Find(dlg, CTroopBranchDlg::kKindFrame, 2, nullptr);
        ASSERT_NE(frame, nullptr);
        // The frame stands on the first cell at once, so deciding without any click gives the
        // first branch of the list.
        EXPECT_EQ(frame->GetX(), 0);
        EXPECT_EQ(frame->GetY(), 0);
      }
      HeadlessClickControl(dlg, IDOK);
    });
    EXPECT_EQ(chosen, c.count == 0 ? nullptr : g_World.TroopBranch(23)) << c.count;
  }
}

TEST_F(TroopBranchDlgTest, TheNameIsCentredOnItsLabel) {
  struct Case {
    const char* name;
    int x;
  };
  // The label is 96 pixels wide, a Hangul syllable 16 and a Latin letter 8. One syllable starts at
  // (96 - 16) / 2 = 40, three at 24, and twelve letters fill the width from 0.
  const Case cases[] = {{"창", 40}, {"궁기병", 24}, {"ABCDEFGHIJKL", 0}};
  for (const Case& c : cases) {
    g_World.TroopBranch(4)->SetName(c.name);
    Choose({4}, [&c](CTroopBranchDlg* dlg) {
      CVisualObject* label = Find(dlg, CTroopBranchDlg::kKindCell, 2, g_World.TroopBranch(4));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetX(), 2);
      EXPECT_EQ(label->GetY(), 4);
      // Draws the name at the expected place on a separate canvas and compares the whole label, so
      // a shift by one pixel or a wrong colour fails.
      CCanvas8 expected(96, 16);
      expected.m_nColor = 184;
      expected.DrawText(static_cast<s16>(c.x), 0, c.name);
      std::vector<u8> pixels;
      for (int y = 0; y < 16; ++y) pixels.insert(pixels.end(), expected.PixelAddress(0, static_cast<s16>(y)), expected.PixelAddress(0, static_cast<s16>(y)) + 96);
      EXPECT_EQ(Pixels(label->GetImage()), pixels) << c.name;
      HeadlessClickControl(dlg, IDCANCEL);
    });
  }
}

TEST_F(TroopBranchDlgTest, AClickSelectsADoubleClickChoosesAndEmptyCellsDoNothing) {
  const std::vector<u32> branches{2, 7, 9};
  CTroopBranch* chosen = Choose(branches, [this](CTroopBranchDlg* dlg) {
    // Cell 1 must react over the label's whole area, not only where the name's strokes are.
    HeadlessClick(CellPoint(dlg, 1, 10, 8).x, CellPoint(dlg, 1, 10, 8).y);  // the label's blank corner
    HeadlessRunUntilIdle();
    EXPECT_EQ(dlg->Selected(), g_World.TroopBranch(7));
    EXPECT_EQ(Line(dlg), "공격력 17 이동력  5 공격횟수 2회");
    CVisualObject* frame = Find(dlg, CTroopBranchDlg::kKindFrame, 2, nullptr);
    ASSERT_NE(frame, nullptr);
    // One cell to the right is 98 pixels; the selection of cell 2 below moves the same frame
    // object to 196.
    EXPECT_EQ(frame->GetX(), 98);
    EXPECT_EQ(frame->GetY(), 0);
    // The figure of cell 2 selects too.
    CVisualObject* pose = Find(dlg, CTroopBranchDlg::kKindPose, 3, g_World.TroopBranch(9));
    ASSERT_NE(pose, nullptr);
    const POINT origin = CTroopBranchDlg::CellOrigin(2);
    CDIB* image = pose->GetImage();
    // Searches for the figure's first non-zero pixel in row order; both loops stop as soon as fx
    // is set, so fx and fy name the same pixel.
    int fx = -1, fy = -1;
    for (int y = 0; y < image->GetHeight() && fx < 0; ++y)
      for (int x = 0; x < image->GetWidth() && fx < 0; ++x)
        if (*image->GetPixelAddress(x, y) != 0) fx = x, fy = y;
    ASSERT_GE(fx, 0);
    // The figure's position is in grid coordinates and CellPoint adds the cell's origin, so the
    // origin is subtracted here to avoid counting it twice.
    const CPoint onFigure = CellPoint(dlg, 2, pose->GetX() - origin.x + fx, pose->GetY() - origin.y + fy);
    HeadlessClick(onFigure.x, onFigure.y);
    HeadlessRunUntilIdle();
    EXPECT_EQ(dlg->Selected(), g_World.TroopBranch(9));
    EXPECT_EQ(frame->GetX(), 196);
    // An empty cell and the gap between cells change nothing.
    HeadlessClick(CellPoint(dlg, 4, 40, 40).x, CellPoint(dlg, 4, 40, 40).y);
    HeadlessClick(CellPoint(dlg, 1, -1, 40).x, CellPoint(dlg, 1, -1, 40).y);
    HeadlessRunUntilIdle();
    EXPECT_EQ(dlg->Selected(), g_World.TroopBranch(9));
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("troop_branch_826.bmp").c_str(), dlg->m_hWnd));
    // Branch 9 is selected at this point, so getting branch 2 shows that the double click selects
    // its own cell before closing.
    HeadlessDoubleClick(CellPoint(dlg, 0, 48, 8).x, CellPoint(dlg, 0, 48, 8).y);
  });
  EXPECT_EQ(chosen, g_World.TroopBranch(2));
  // Cancel gives none, whatever was selected.
  EXPECT_EQ(Choose(branches,
                   [this](CTroopBranchDlg* dlg) {
                     HeadlessClick(CellPoint(dlg, 1, 10, 8).x, CellPoint(dlg, 1, 10, 8).y);
                     HeadlessRunUntilIdle();
                     EXPECT_EQ(dlg->Selected(), g_World.TroopBranch(7));
                     HeadlessClickControl(dlg, IDCANCEL);
                   }),
            nullptr);
}

TEST_F(TroopBranchDlgTest, ThePosesSwitchEvery400Milliseconds) {
  const CArmGroupEntry a = *ArmGroupEntry(ArmGroupTroopPicture(5, 0));
  const CArmGroupEntry b = *ArmGroupEntry(ArmGroupTroopPicture(5, 1));
  // The two pictures must differ in their offset, otherwise the samples could not show which pose
  // is up.
  ASSERT_NE(a.y, b.y);
  static std::vector<std::vector<int>> seen;  // x, y, width, height of branch 5's figure
  seen.clear();
  Choose({1, 5}, [](CTroopBranchDlg* dlg) {
    auto look = [dlg] {
      CVisualObject* pose = Find(dlg, CTroopBranchDlg::kKindPose, 3, g_World.TroopBranch(5));
      // A missing figure adds no sample, so the comparison at the end fails on the length instead
      // of the test reading through null.
      if (pose == nullptr) return;
      seen.push_back({pose->GetX(), pose->GetY(), pose->GetImage()->GetWidth(), pose->GetImage()->GetHeight()});
    };
    look();
    // Samples are taken at 0, 400, 800 and 1200 ms. Each callback copies look, because the outer
    // action has returned by the time the callbacks run.
    HeadlessSchedule(400, [dlg, look] {
      look();
      HeadlessSchedule(400, [dlg, look] {
        look();
        HeadlessSchedule(400, [dlg, look] {
          look();
          HeadlessClickControl(dlg, IDCANCEL);
        });
      });
    });
  });
  const POINT o = CTroopBranchDlg::CellOrigin(1);
  // A figure stands at its cell's origin, 16 pixels down, plus the offsets in its picture entry.
  // Branch 5 is second in the list, hence cell 1.
  const std::vector<int> poseA{o.x + a.x, o.y + 16 + a.y, a.width, a.height};
  const std::vector<int> poseB{o.x + b.x, o.y + 16 + b.y, b.width, b.height};
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{poseA, poseB, poseA, poseB}));
}

TEST_F(TroopBranchDlgTest, AMissingOrShortFileIsToldAndItsCellsGoWithoutPoses) {
  struct Case {
    const char* what;
    std::size_t bytes;  // of the generated file; npos: none
    const char* message;
    std::vector<bool> poses;  // per branch 0, 1, 2
  };
  const std::vector<u8> image = ArmGroupImage();
  // Cuts the file 10 bytes into branch 1's second pose. Branch 0 is complete and branch 1 has only
  // one whole pose, which is not enough for it to be shown.
  const std::size_t intoBranch1 = ArmGroupEntry(ArmGroupTroopPicture(1, 1))->offset + 10;
  const Case cases[] = {
      {"missing", std::string::npos, "ArmGroup.zdがオ―プン出來ません", {false, false, false}},
      {"empty", 0, "ArmGroup.zdのサイズが變更されています", {false, false, false}},
      {"short", intoBranch1, "ArmGroup.zdのサイズが變更されています", {true, false, false}},
      {"whole", image.size(), nullptr, {true, true, true}},
  };
  for (const Case& c : cases) {
    // Each case starts without the file, so \"missing\" has nothing to open and the others hold
    // just the bytes written here.
    std::remove(m_file.c_str());
    if (c.bytes != std::string::npos) {
      std::ofstream out(m_file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(c.bytes));
    }
    s_boxes.clear();
    // The answer is armed before the choice opens, because the message about the file may appear
    // while the dialog is being built.
    AnswerBoxes();
    CTroopBranch* chosen = Choose({0, 1, 2}, [&c](CTroopBranchDlg* dlg) {
      for (u32 b = 0; b < 3; ++b) {
        const CTroopBranch* branch = g_World.TroopBranch(b);
        // The ground and label objects exist whatever the state of the file; only the figures
        // depend on their pictures.
        EXPECT_NE(Find(dlg, CTroopBranchDlg::kKindCell, 1, branch), nullptr) << c.what;
        EXPECT_NE(Find(dlg, CTroopBranchDlg::kKindCell, 2, branch), nullptr) << c.what;
        EXPECT_EQ(Find(dlg, CTroopBranchDlg::kKindPose, 3, branch) != nullptr, c.poses[b]) << c.what << b;
      }
      // Without the cell's ground the cells are left blank.
      CVisualObject* cell = Find(dlg, CTroopBranchDlg::kKindCell, 1, g_World.TroopBranch(0));
      if (cell != nullptr && c.bytes < 9216) {
        const std::vector<u8> pixels = Pixels(cell->GetImage());
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 96 * 96) << c.what;
      }
      dlg->SwitchPoses();  // nothing to switch for the cells without poses
      EXPECT_EQ(Line(dlg), "공격력 10 이동력  3 공격횟수 1회") << c.what;
      HeadlessClickControl(dlg, IDOK);
    });
    HeadlessRunUntilIdle();
    // The choice stays usable without pictures: deciding still returns the first branch.
    EXPECT_EQ(chosen, g_World.TroopBranch(0)) << c.what;
    if (c.message == nullptr) {
      EXPECT_TRUE(s_boxes.empty()) << c.what;
    } else {
      EXPECT_EQ(s_boxes, std::vector<std::string>{c.message}) << c.what;
    }
  }
}

TEST_F(TroopBranchDlgTest, TheArmyDialogsChoiceGivesTheSlotItsBranch) {
  ResetFormingDialogServices();
  // Only branches 0 and 3 are unlocked by this test, and the checks below find them in cells 0 and
  // 1 of the choice.
  m_city->UnlockBranch(0);
  m_city->UnlockBranch(3);
  m_city->SoldiersField() = 1000;
  m_city->GoldField() = 1000;
  m_city->FoodRef() = 1000;
  CGeneral* leader = MakeGeneral(10, m_city);
  // Static so that the nested callbacks can write the names without capturing them; they are
  // compared after both dialogs have closed.
  static std::string slotName, cancelledName;
  WhenShown(IDD_CREATE_ARMY, [](CDialog* army) {
    HeadlessClickControl(army, 1703);  // the second slot's "선택"
    // The steps are nested because each waits for a dialog opened or closed by the one before; the
    // army dialog stays open underneath until the innermost step cancels it.
    WhenShown(IDD_TROOP_BRANCH, [army](CDialog* d) {
      EXPECT_EQ(static_cast<CTroopBranchDlg*>(d)->Selected(), g_World.TroopBranch(0));
      HeadlessDoubleClick(CellPoint(d, 1, 48, 8).x, CellPoint(d, 1, 48, 8).y);
      // The short delay lets the choice close and the army dialog take over the branch before the
      // slot's text is read.
      HeadlessSchedule(20, [army] {
        slotName = army->GetDlgItem(1798)->GetWindowText();
        HeadlessClickControl(army, 1702);  // the first slot's, cancelled
        WhenShown(IDD_TROOP_BRANCH, [army](CDialog* d2) {
          HeadlessClickControl(d2, IDCANCEL);
          HeadlessSchedule(20, [army] {
            // The first slot held branch 0, and a cancelled choice must leave that name in place.
            cancelledName = army->GetDlgItem(1797)->GetWindowText();
            HeadlessClickControl(army, IDCANCEL);
          });
        });
      });
    });
  });
  // The army dialog is cancelled in the end, so no army is created even though a slot was changed.
  EXPECT_FALSE(m_city->CreateArmy(g_World.ArmyUnit(0), leader, false));
  EXPECT_EQ(slotName, g_World.TroopBranch(3)->Name());
  EXPECT_EQ(cancelledName, g_World.TroopBranch(0)->Name());
}

}  // namespace
