// The visual-object control in a dialog template: its style bits, the questions it asks its
// parent, the mouse notifications and the hints it passes on.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog/Dialog.h"
#include "vo_fixture.h"

namespace {

constexpr int kCtrlId = 1126;
constexpr int kQuietId = 1127;

// Two controls: 1126 (dialog units 10, 10, 60 x 40: pixels 20, 20, 120 x 80) notifies with the
// object under the mouse and asks for its image; 1127 asks nothing and notifies nothing.
const DialogItemTemplate kItems[] = {
    {CVOCtrl::kClassName, "", kCtrlId, 10, 10, 60, 40, WS_VISIBLE | VOCS_NOTIFY | VOCS_NOTIFYOBJECT | VOCS_ASKIMAGE, 0},
    {CVOCtrl::kClassName, "", kQuietId, 80, 10, 20, 20, WS_VISIBLE, 0},
};
const DialogTemplate kDialog{0, "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 120, 70, nullptr, 9, kItems, 2};

struct Command {
  WORD id;
  WORD code;
  LPARAM lParam;
};

// Answers the control's questions and records what it is told.
class CPictureDlg : public CDialog {
 public:
  CPictureDlg() : CDialog(0, nullptr) {}
  std::vector<Command> commands;
  std::vector<VOUPDATEHINT> hints;
  LRESULT hintAnswer = 0;
  CDIB* image = nullptr;   // answered to 0x503 when set
  LRESULT imageAnswer = 1;
  CVisualObjectList* list = nullptr;  // answered to 0x504 when set

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case VOCM_UPDATEHINT:
        hints.push_back(*reinterpret_cast<const VOUPDATEHINT*>(lParam));
        return hintAnswer;
      case VOCM_GETIMAGE:
        if (image == nullptr) break;
        *reinterpret_cast<CDIB**>(lParam) = image;
        return imageAnswer;
      case VOCM_GETVOLIST:
        if (list == nullptr) break;
        *reinterpret_cast<CVisualObjectList**>(lParam) = list;
        return 1;
      case WM_COMMAND:
        if (LOWORD(wParam) == kCtrlId || LOWORD(wParam) == kQuietId)
          commands.push_back(Command{LOWORD(wParam), HIWORD(wParam), lParam});
        break;
      default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

class VOCtrlTest : public VOTest {
 protected:
  void SetUp() override {
    VOTest::SetUp();
    ASSERT_TRUE(dlg.CreateIndirect(&kDialog, nullptr));
    ctrl = dynamic_cast<CVOCtrl*>(dlg.GetDlgItem(kCtrlId));
    ASSERT_NE(ctrl, nullptr);
    doc->RegisterWindow(ctrl, kCtrlId);
    Bind(ctrl);
    picture = MakePicture(400, 300, [](int x, int y) { return static_cast<DWORD>((x + y) % 150 + 1); });
    picture->AddRef();
    doc->SetImage(picture, kCtrlId);
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    if (dlg.m_hWnd != nullptr) dlg.DestroyWindow();
    VOTest::TearDown();
  }
  // Clicks at a client point of the control (long enough after the last not to be a double click).
  void ClickAt(int x, int y) {
    HeadlessAdvanceClock(1000);
    POINT p{x, y};
    ctrl->ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessRunUntilIdle();
  }

  // The first command of the code.
  const Command* First(WORD code) const {
    for (const Command& c : dlg.commands)
      if (c.code == code) return &c;
    return nullptr;
  }

  CPictureDlg dlg;
  CVOCtrl* ctrl = nullptr;
  CDIB* picture = nullptr;
};

TEST_F(VOCtrlTest, TheStyleBitsLeaveTheWindowStyle) {
  EXPECT_EQ(ctrl->GetControlStyle(), VOCS_NOTIFY | VOCS_NOTIFYOBJECT | VOCS_ASKIMAGE);
  EXPECT_EQ(ctrl->GetStyle() & 0xFFFF, 0u);
  EXPECT_TRUE(ctrl->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(ctrl->GetWindowId(), static_cast<UINT>(kCtrlId));
  EXPECT_EQ(ctrl->GetHitTestMaxZ(), CVOCtrl::kNoHitLimit);
  RECT r;
  ctrl->GetClientRect(&r);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 80);
  EXPECT_TRUE(CVOCtrl::RegisterClass());  // already there, and ours
  EXPECT_TRUE(ctrl->IsKindOf(RUNTIME_CLASS(CVOWindow)));
}

TEST_F(VOCtrlTest, ClicksReportTheObjectUnderTheMouseWithinTheHitLimit) {
  CVisualObjectList* list = doc->GetVOList(kCtrlId);
  CVisualObject* low = MakeObject(MakeSprite(30, 30, 201), 110, 60, 3);
  CVisualObject* high = MakeObject(MakeSprite(30, 30, 202), 110, 60, 6);
  Batch(ctrl, [&] {
    list->Add(low);
    list->Add(high);
  });
  ctrl->SetViewOrigin(POINT{100, 50});  // client (10, 10) is image (110, 60)
  ctrl->RedrawAll();
  EXPECT_EQ(At(ctrl, 15, 15), TableRgb(202));
  ClickAt(15, 15);
  ASSERT_NE(First(VOCN_LBUTTONDOWN), nullptr);
  ASSERT_NE(First(VOCN_LBUTTONUP), nullptr);
  EXPECT_EQ(First(VOCN_LBUTTONDOWN)->id, kCtrlId);
  EXPECT_EQ(First(VOCN_LBUTTONDOWN)->lParam, reinterpret_cast<LPARAM>(high));
  ctrl->SetHitTestMaxZ(5);
  dlg.commands.clear();
  ClickAt(15, 15);
  ASSERT_NE(First(VOCN_LBUTTONDOWN), nullptr);
  EXPECT_EQ(First(VOCN_LBUTTONDOWN)->lParam, reinterpret_cast<LPARAM>(low));  // z 6 is above the limit
  dlg.commands.clear();
  ClickAt(100, 70);  // nothing there
  ASSERT_NE(First(VOCN_LBUTTONDOWN), nullptr);
  EXPECT_EQ(First(VOCN_LBUTTONDOWN)->lParam, 0);
}

TEST_F(VOCtrlTest, WithoutTheObjectBitThePointComesInImageCoordinates) {
  ctrl->SetControlStyle(VOCS_NOTIFY);
  ctrl->SetViewOrigin(POINT{100, 50});
  ClickAt(10, 10);
  ASSERT_NE(First(VOCN_LBUTTONDOWN), nullptr);
  EXPECT_EQ(GET_X_LPARAM(First(VOCN_LBUTTONDOWN)->lParam), 110);
  EXPECT_EQ(GET_Y_LPARAM(First(VOCN_LBUTTONDOWN)->lParam), 60);
  // Right button, double click and moves too.
  dlg.commands.clear();
  POINT p{20, 20};
  ctrl->ClientToScreen(&p);
  HeadlessMouseDown(p.x, p.y, VK_RBUTTON);
  HeadlessMouseUp(p.x, p.y, VK_RBUTTON);
  HeadlessDoubleClick(p.x, p.y);
  HeadlessMouseMove(p.x + 1, p.y);
  HeadlessRunUntilIdle();
  EXPECT_NE(First(VOCN_RBUTTONDOWN), nullptr);
  EXPECT_NE(First(VOCN_LBUTTONDBLCLK), nullptr);
  EXPECT_NE(First(VOCN_MOUSEMOVE), nullptr);
  // Without the notify bit, nothing.
  dlg.commands.clear();
  POINT q{5, 5};
  CWnd* quiet = dlg.GetDlgItem(kQuietId);
  quiet->ClientToScreen(&q);
  HeadlessClick(q.x, q.y);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(dlg.commands.empty());
}

TEST_F(VOCtrlTest, TheParentMaySupplyThePictureAndTheList) {
  EXPECT_EQ(ctrl->GetImage(), picture);  // the parent does not answer: the document's
  CDIB* own = MakePicture(10, 10, [](int, int) { return 5u; });
  dlg.image = own;
  dlg.imageAnswer = 0;
  EXPECT_EQ(ctrl->GetImage(), picture);  // an answer of 0 leaves the document's
  dlg.imageAnswer = 1;
  EXPECT_EQ(ctrl->GetImage(), own);
  dlg.image = nullptr;
  delete own;

  CVisualObjectList parentList;
  dlg.list = &parentList;
  EXPECT_EQ(ctrl->GetVOList(), doc->GetVOList(kCtrlId));  // the style does not ask
  ctrl->SetControlStyle(ctrl->GetControlStyle() | VOCS_ASKVOLIST);
  EXPECT_EQ(ctrl->GetVOList(), &parentList);
  dlg.list = nullptr;
}

TEST_F(VOCtrlTest, HintsGoToTheParentAndItsAnswerComesBack) {
  EXPECT_EQ(doc->UpdateWindows(VOHINT_UPDATE, 13, 0x1234, 7, kCtrlId), 0);  // ignored: 0
  ASSERT_EQ(dlg.hints.size(), 1u);
  EXPECT_EQ(dlg.hints[0].hint, VOHINT_UPDATE);
  EXPECT_EQ(dlg.hints[0].a, 13);
  EXPECT_EQ(dlg.hints[0].b, 0x1234);
  EXPECT_EQ(dlg.hints[0].c, 7);
  dlg.hintAnswer = 5;
  EXPECT_EQ(doc->UpdateWindows(VOHINT_ADD, 1, 2, 3, CGameDoc::kAllWindows), 5);
  EXPECT_TRUE(ctrl->RebuildVOs());
  EXPECT_EQ(dlg.hints.back().hint, VOHINT_REBUILD);
  EXPECT_EQ(dlg.hints.back().a, 0);
  // A control without a parent answers 0.
  CVOCtrl alone;
  EXPECT_EQ(alone.OnUpdateHint(VOHINT_ADD, 0, 0, 0), 0);
}

TEST_F(VOCtrlTest, AnObjectTakingTheControlOverKeepsItsStyleBits) {
  CVOCtrl member;
  ASSERT_TRUE(member.SubclassDlgItem(kCtrlId, &dlg));  // the template's object is deleted
  EXPECT_EQ(member.GetControlStyle(), VOCS_NOTIFY | VOCS_NOTIFYOBJECT | VOCS_ASKIMAGE);
  EXPECT_EQ(member.GetWindowId(), static_cast<UINT>(kCtrlId));
  doc->RegisterWindow(&member, kCtrlId);
  EXPECT_EQ(member.GetImage(), picture);
  ctrl = nullptr;
  dlg.DestroyWindow();  // the member is not deleted with its window
  EXPECT_EQ(member.m_hWnd, nullptr);
  EXPECT_EQ(doc->GetWindow(kCtrlId), nullptr);
}

TEST_F(VOCtrlTest, TheTemplatesControlsGoWithTheDialog) {
  CVisualObjectList* list = doc->GetVOList(kCtrlId);
  Batch(ctrl, [&] { list->Add(MakeObject(MakeSprite(5, 5, 200), 1, 1, 1)); });
  dlg.DestroyWindow();  // the controls delete themselves (the sanitizer sees any leak)
  EXPECT_EQ(doc->GetWindow(kCtrlId), nullptr);
  EXPECT_EQ(doc->GetVOList(kCtrlId), nullptr);
}

}  // namespace
