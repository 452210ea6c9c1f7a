// The portrait popup's layout and balloon, the notice window, and screenshots of the boxes:
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_app --gtest_filter='Portrait*:Boxes*'
#include <string>

#include "app/boxes/MessageBoxDlg.h"
#include "app/boxes/PortraitMessageDlg.h"
#include "app/boxes/boxes_fixture.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "world/text/Text.h"

namespace {

using PortraitTest = BoxesTest;

// The layout of a popup of the text, read while it shows.
struct Layout {
  // All four rectangles are in the popup's client coordinates, so they can be compared with each
  // other directly.
  CRect text, balloon, face, client;
  std::string title;
};

// Opens the popup, copies its measurements from inside the script and closes it. They have to be
// read there, because the window exists only while DoModal runs.
Layout LayoutOf(CGeneral* speaker, const char* text, int kind) {
  Layout layout;
  CPortraitMessageDlg box(speaker, text, kind, -1, AfxGetMainWnd());
  BoxesTest::WhenShown(IDD_PORTRAIT_MESSAGE, [&](CDialog* dlg) {
    auto* popup = static_cast<CPortraitMessageDlg*>(dlg);
    layout.text = popup->TextRect();
    layout.balloon = popup->BalloonBox();
    dlg->GetDlgItem(IDC_FACE)->GetWindowRect(&layout.face);
    // GetWindowRect answers in screen coordinates; the conversion brings the face into the same
    // space as the balloon.
    dlg->ScreenToClient(&layout.face);
    dlg->GetClientRect(&layout.client);
    char title[64] = {};
    dlg->GetWindowText(title, sizeof title);
    layout.title = title;
    // Without this DoModal would go on waiting and LayoutOf would not return.
    dlg->EndDialog(IDOK);
  });
  box.DoModal();
  return layout;
}

TEST_F(PortraitTest, AShortTextCentresOnTheFace) {
  const Layout l = LayoutOf(m_king, "안녕", 8);
  EXPECT_EQ(l.title, "메시지     :  국왕");
  EXPECT_EQ(l.face, CRect(10, 10, 74, 90));
  // The balloon (16 + 2 x 10 high) stands in the middle of the face's 80 pixels.
  EXPECT_EQ(l.balloon.top, 11 + (80 - 38) / 2);
  // One line of 16 pixels with 10 above and below makes 36, and the balloon's top is 11 + 21 = 32.
  EXPECT_EQ(l.balloon.Height(), 36);
  EXPECT_EQ(l.balloon.left, 98 - 12);
  EXPECT_EQ(l.text.left, 108);
  EXPECT_EQ(l.text.top, l.balloon.top + 10);
  // The face, at 80 pixels, is taller than the balloon and sets the height, with a margin of 10
  // above and below.
  EXPECT_EQ(l.client.Height(), 80 + 20);
  EXPECT_EQ(l.client.Width(), 20 + l.balloon.Width() + 10 + 64);
}

TEST_F(PortraitTest, ATallTextMakesTheFaceCentreOnTheBalloon) {
  const Layout l = LayoutOf(m_king, "1\n2\n3\n4\n5\n6", 8);
  EXPECT_EQ(l.balloon.top, 11);
  EXPECT_EQ(l.balloon.Height(), 6 * 16 + 20);
  // Six lines make a balloon of 116 pixels, so the face moves down by (116 - 80) / 2 = 18 to 28,
  // and the client area grows to 136.
  EXPECT_EQ(l.face.top, 10 + (l.balloon.Height() - 80) / 2);
  EXPECT_EQ(l.client.Height(), l.balloon.Height() + 20);
}

TEST_F(PortraitTest, WrappingHangulAndDigitsNeverSplitsACharacter) {
  // The text has 14 bytes of Hangul, 7 digits and 28 more bytes of Hangul, 49 in all, so it needs
  // at least three lines of 20. The odd number of digits shifts the later characters to odd
  // offsets, where a cut at a fixed byte could split one.
  const std::string wrapped = CPortraitMessageDlg::WrapBalloonText("가나다라마바사1234567아자차카타파하거너더러머버서", 20);
  std::size_t start = 0;
  int lines = 0;
  // Because of <=, a newline at the very end would count as one more, empty line and fail the
  // count below.
  while (start <= wrapped.size()) {
    std::size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    const std::string line = wrapped.substr(start, end - start);
    EXPECT_LE(line.size(), 20u) << line;
    for (std::size_t i = 0; i < line.size(); ++i)
      if (IsLeadByte(static_cast<u8>(line[i]))) {
        ASSERT_LT(i + 1, line.size()) << "a character split at the end of " << line;
        // The second byte is skipped, since it can have a value that would also pass for a lead
        // byte.
        ++i;
      }
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 3);
  // A speech longer than 127 bytes is wrapped whole.
  std::string speech;
  while (speech.size() < 200) speech += "말씀";
  const std::string all = CPortraitMessageDlg::WrapBalloonText(speech.c_str(), 20);
  std::string joined;
  for (char c : all)
    if (c != '\n') joined += c;
  // With the line breaks taken out the speech must come back byte for byte: wrapping may add
  // newlines but lose nothing.
  EXPECT_EQ(joined, speech);
}

TEST_F(PortraitTest, SetTextKeepsTheWindowSize) {
  CPortraitMessageDlg box(m_king, "짧다", 7, -1, &m_frame);
  CRect before, after, balloonBefore, balloonAfter;
  WhenShown(IDD_PORTRAIT_MESSAGE, [&](CDialog* dlg) {
    auto* popup = static_cast<CPortraitMessageDlg*>(dlg);
    dlg->GetWindowRect(&before);
    balloonBefore = popup->BalloonBox();
    // The new text is longer than the 20 bytes of a line, so it needs several lines and the
    // balloon has to grow while the popup is already on the screen.
    popup->SetText("이번에는 훨씬 더 긴 말씀을 올리겠습니다", 20);
    dlg->GetWindowRect(&after);
    balloonAfter = popup->BalloonBox();
    dlg->EndDialog(IDOK);
  });
  box.DoModal();
  // The window keeps the size it got from the first text; the balloon alone is laid out again.
  EXPECT_EQ(before, after);
  EXPECT_GT(balloonAfter.Height(), balloonBefore.Height());
  EXPECT_GT(balloonAfter.Width(), balloonBefore.Width());
}

TEST_F(PortraitTest, APortraitQuestionHasTheBoxesButtonsUnderTheFace) {
  CRect yes, face;
  WhenShown(IDD_PORTRAIT_MESSAGE, [&](CDialog* dlg) {
    dlg->GetDlgItem(IDC_MESSAGE_BUTTON1)->GetWindowRect(&yes);
    dlg->GetDlgItem(IDC_FACE)->GetWindowRect(&face);
    HeadlessKeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(ShowPersonMessage(m_king, "어찌하오리까?", 1, -1), IDCANCEL);
  // Both rectangles are in screen coordinates, so they need no conversion; the buttons start 10
  // pixels below the face.
  EXPECT_EQ(yes.top, face.bottom + 10);
}

TEST_F(PortraitTest, NoticeCaptionsByKind) {
  EXPECT_EQ(CDisasterNoticeDlg::Caption(0, 0), "한파");
  EXPECT_EQ(CDisasterNoticeDlg::Caption(1, 0), "가뭄");
  EXPECT_EQ(CDisasterNoticeDlg::Caption(2, 0), "역병");
  // For kind 3 the second argument picks the sort of city: 4 gives the city of water, 0 the
  // granary city.
  EXPECT_EQ(CDisasterNoticeDlg::Caption(3, 4), "물의 도시");
  EXPECT_EQ(CDisasterNoticeDlg::Caption(3, 0), "곡창의 도시");
  // The caption of kind 4 is built from the country's name, so the name is set before the call.
  m_enemy->SetName("금");
  EXPECT_EQ(CDisasterNoticeDlg::Caption(4, 1), "금의 멸망");
  EXPECT_EQ(CDisasterNoticeDlg::Caption(4, 999), "");
}

TEST_F(PortraitTest, ANoticeClosesAfterItsTimeOrAtARightClick) {
  g_World.SetOption(kOptionMessageSpeed, 1);
  DWORD start = GetTickCount();
  ShowDisasterNotice(2, "역병이 돌았습니다", 0, -1);
  // The call blocks until the notice closes by itself, here after 7200 ms at message speed 1, with
  // 300 ms allowed for delay.
  EXPECT_GE(GetTickCount() - start, 7200u);
  EXPECT_LT(GetTickCount() - start, 7500u);
  char caption[32] = {};
  WhenShown(IDD_DISASTER_NOTICE, [&caption](CDialog* dlg) {
    dlg->GetWindowText(caption, sizeof caption);
    HeadlessClick(5, 5, VK_RBUTTON);
  });
  start = GetTickCount();
  ShowDisasterNotice(3, "물의 도시가 되었습니다", 4, -1);
  // Far below the 7200 ms of the first notice, so it was the right click that closed this one.
  EXPECT_LT(GetTickCount() - start, 1000u);
  EXPECT_STREQ(caption, "물의 도시");
  // Minimised, nothing shows.
  m_frame.ShowWindow(SW_MINIMIZE);
  start = GetTickCount();
  ShowDisasterNotice(0, "한파", 0, -1);
  // No time at all has passed: the call returned without showing the notice or waiting for it.
  EXPECT_EQ(GetTickCount() - start, 0u);
}

// ---- screenshots ----

using BoxesScreenshotTest = BoxesTest;

TEST_F(BoxesScreenshotTest, AQuestionAPortraitAndANotice) {
  WhenShown(IDD_MESSAGE_BOX, [this](CDialog* dlg) {
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("question_391.bmp").c_str(), dlg->m_hWnd));
    HeadlessKeyPress(VK_ESCAPE);
  });
  // Escape counts as "no" to the question, hence the false.
  EXPECT_FALSE(GameAskYesNo("금나라와 동맹을 맺으시겠습니까?\n(동맹은 3년 동안 이어집니다)"));
  WhenShown(IDD_PORTRAIT_MESSAGE, [this](CDialog* dlg) {
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("portrait_294.bmp").c_str(), dlg->m_hWnd));
    // A left click closes the portrait popup, and the notice further down as well.
    HeadlessClick(5, 5);
  });
  ShowPersonMessage(m_king, "폐하, 올해는 풍년입니다.\n백성들이 기뻐하고 있습니다.", 8, -1);
  WhenShown(IDD_DISASTER_NOTICE, [this](CDialog* dlg) {
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("notice_215.bmp").c_str(), dlg->m_hWnd));
    HeadlessClick(5, 5);
  });
  ShowDisasterNotice(0, "한파가 닥쳤습니다.\n올해의 수확은 줄어들 것입니다.", 0, -1);
}

}  // namespace
