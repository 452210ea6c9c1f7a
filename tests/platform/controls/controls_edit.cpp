// Single-line edits: typing Hangul and ASCII at a byte limit, keys on whole characters, the
// selection by keys and mouse, styles, notices, and texts cut at character boundaries.
#include <cstring>
#include <string>

#include "platform/controls_fixture.h"
#include "platform/Codepage.h"
#include "platform/dialog/DataExchange.h"

namespace {

using EditTest = HeadlessTest;

// Code page 949 of UTF-8 text (this folder's literals are UTF-8).
std::string K(const char* utf8) { return Utf8ToCp949(utf8); }

std::string TextOf(HWND h) { return CWnd::FromHandle(h)->GetWindowText(); }

void SetText(HWND h, const std::string& text) { SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }

DWORD Sel(HWND h) {
  DWORD s = 0, e = 0;
  SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
}

void Key(UINT vk, bool shift = false) {
  if (shift) HeadlessKeyDown(VK_SHIFT);
  HeadlessKeyPress(vk);
  if (shift) HeadlessKeyUp(VK_SHIFT);
  HeadlessRunUntilIdle();
}

void Type(const std::string& cp949) {
  HeadlessTypeText(cp949.c_str());
  HeadlessRunUntilIdle();
}

class EditFixture : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_TRUE(host.Make());
    edit = host.Add("Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, RECT{10, 10, 210, 34}, 50);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    HeadlessRunUntilIdle();
  }
  CControlHost host;
  HWND edit = nullptr;
};

TEST_F(EditFixture, TypingHangulAndAsciiStopsWholeAtTheByteLimit) {
  SendMessage(edit, EM_LIMITTEXT, 7, 0);
  Type(K("가a나bc"));  // 2 + 1 + 2 + 1 + 1 bytes: exactly the limit
  EXPECT_EQ(TextOf(edit), K("가a나bc"));
  Type(K("다"));  // two more bytes: refused whole, never half a character
  Type("d");
  EXPECT_EQ(TextOf(edit), K("가a나bc"));
  EXPECT_EQ(host.Count(50, EN_MAXTEXT), 2);
  // With one byte free a double-byte character still does not go in; a single byte does.
  Key(VK_BACK);
  Type(K("다"));
  EXPECT_EQ(TextOf(edit), K("가a나b"));
  Type("z");
  EXPECT_EQ(TextOf(edit), K("가a나bz"));
  // Typed over a selection, the character replaces it when the result fits.
  SendMessage(edit, EM_SETSEL, 3, 5);  // "나"
  Type(K("다"));
  EXPECT_EQ(TextOf(edit), K("가a다bz"));
  // A lone lead byte is dropped; the byte after it counts for itself.
  Key(VK_END);
  Key(VK_BACK);
  HeadlessTypeText("\xB0" "5");  // 0x35 is no trail byte
  HeadlessRunUntilIdle();
  EXPECT_EQ(TextOf(edit), K("가a다b5"));
}

TEST_F(EditFixture, KeysMoveAndDeleteWholeCharacters) {
  Type(K("한글 ab 漢字"));
  const std::string text = TextOf(edit);
  ASSERT_EQ(text.size(), 12u);
  EXPECT_EQ(Sel(edit), MAKELONG(12, 12));
  Key(VK_LEFT);
  EXPECT_EQ(Sel(edit), MAKELONG(10, 10));  // before 字, not inside it
  Key(VK_HOME);
  Key(VK_RIGHT);
  EXPECT_EQ(Sel(edit), MAKELONG(2, 2));
  Key(VK_RIGHT, true);
  Key(VK_RIGHT, true);
  EXPECT_EQ(Sel(edit), MAKELONG(2, 5));  // 글 and the space selected
  Key(VK_LEFT);  // collapses to the selection's start
  EXPECT_EQ(Sel(edit), MAKELONG(2, 2));
  Key(VK_DELETE);
  EXPECT_EQ(TextOf(edit), K("한 ab 漢字"));
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(TextOf(edit), K("한 ab 漢"));
  // Ctrl with the arrows goes by words.
  HeadlessKeyDown(VK_CONTROL);
  HeadlessKeyPress(VK_LEFT);
  HeadlessKeyUp(VK_CONTROL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(edit), MAKELONG(6, 6));
  Key(VK_HOME, true);
  EXPECT_EQ(Sel(edit), MAKELONG(0, 6));
  Type("x");
  EXPECT_EQ(TextOf(edit), K("x漢"));
}

TEST_F(EditFixture, SelectionsAndReplacementsKeepToCharacterBoundaries) {
  SetText(edit, K("가나다"));
  SendMessage(edit, EM_SETSEL, 1, 3);  // inside 가 and inside 나: their starts
  EXPECT_EQ(Sel(edit), MAKELONG(0, 2));
  SendMessage(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Sel(edit), MAKELONG(0, 6));
  SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // deselects, the caret stays
  EXPECT_EQ(Sel(edit), MAKELONG(6, 6));
  SendMessage(edit, EM_LIMITTEXT, 9, 0);
  SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(K("라마바").c_str()));
  EXPECT_EQ(TextOf(edit), K("가나다라"));  // cut before the character that would pass the limit
  EXPECT_EQ(host.Count(50, EN_MAXTEXT), 1);
  EXPECT_EQ(Sel(edit), MAKELONG(8, 8));
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 9);
}

TEST_F(EditFixture, TextsReadBackAreCutAtCharacterBoundariesAndTerminated) {
  SetText(edit, K("가나다"));
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(CWnd::FromHandle(edit)->GetWindowText(buffer, 4), 2);  // room for 3 bytes: one character
  EXPECT_EQ(std::string(buffer), K("가"));
  EXPECT_EQ(CWnd::FromHandle(edit)->GetWindowText(buffer, 1), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(host.GetDlgItemText(50, buffer, 6), 4);
  EXPECT_EQ(std::string(buffer), K("가나"));
  // The same cut for the data exchange into a record's name field.
  char name[5];
  CDataExchange dx(&host, TRUE);
  DDX_Text(&dx, 50, name, sizeof name);
  EXPECT_FALSE(dx.Failed());
  EXPECT_EQ(std::string(name), K("가나"));
  // A full buffer without its terminator is read no further than its size.
  char full[4] = {'a', 'b', 'c', 'd'};
  CDataExchange into(&host, FALSE);
  DDX_Text(&into, 50, full, sizeof full);
  EXPECT_EQ(TextOf(edit), "abcd");
  // Any window's text, not only an edit's.
  CWnd::FromHandle(host.m_hWnd)->SetWindowText(K("a가").c_str());
  EXPECT_EQ(CWnd::FromHandle(host.m_hWnd)->GetWindowText(buffer, 3), 1);
  EXPECT_EQ(std::string(buffer), "a");
}

TEST_F(EditFixture, TheMousePlacesTheCaretAndDragsASelection) {
  SetText(edit, K("가a나b"));
  const RECT r = ScreenRectOf(edit);
  const int y = (r.top + r.bottom) / 2;
  const int x0 = r.left + 2;  // the text's left margin
  HeadlessClick(x0 + 16 + 2, y);  // just after 가
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(edit), MAKELONG(2, 2));
  HeadlessClick(x0 + 16 + 8 + 10, y);  // inside 나 but past its middle: after it
  HeadlessAdvanceClock(GetDoubleClickTime() + 1);
  EXPECT_EQ(Sel(edit), MAKELONG(5, 5));
  HeadlessMouseMove(x0 + 1, y);
  HeadlessMouseDown(x0 + 1, y);
  HeadlessMouseMove(x0 + 30, y);
  HeadlessMouseUp(x0 + 30, y);
  HeadlessAdvanceClock(GetDoubleClickTime() + 1);
  EXPECT_EQ(Sel(edit), MAKELONG(0, 3));  // 가 and a
  HeadlessKeyDown(VK_SHIFT);
  HeadlessClick(x0 + 60, y);  // Shift extends to the end
  HeadlessKeyUp(VK_SHIFT);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(edit), MAKELONG(0, 6));
  // Where characters are.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(edit, EM_POSFROMCHAR, 3, 0))), 2 + 16 + 8);
  EXPECT_EQ(SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(2 + 16 + 8 + 3, 5)), 3);
}

TEST_F(EditFixture, StylesNoticesAndTheFocus) {
  host.notices.clear();
  Type("7");
  EXPECT_EQ(host.Codes(50), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  SetText(edit, "");  // setting the text is a change too
  EXPECT_EQ(host.Count(50, EN_CHANGE), 2);
  CWnd::FromHandle(edit)->ModifyStyle(0, ES_NUMBER);
  Type("a1b2");
  EXPECT_EQ(TextOf(edit), "12");
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  Type("3");
  Key(VK_BACK);
  EXPECT_EQ(TextOf(edit), "12");
  EXPECT_TRUE(CWnd::FromHandle(edit)->GetStyle() & ES_READONLY);
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  Key(VK_BACK);
  EXPECT_EQ(TextOf(edit), "1");
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  const HWND other = host.Add("Button", "b", BS_PUSHBUTTON | WS_TABSTOP, RECT{10, 50, 60, 70}, 51);
  SetFocus(other);
  SetFocus(edit);
  EXPECT_EQ(host.Count(50, EN_KILLFOCUS), 1);
  EXPECT_GE(host.Count(50, EN_SETFOCUS), 1);
}

TEST_F(EditTest, WithoutAutomaticScrollingTypingStopsAtTheRightEdge) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND edit = host.Add("Edit", "", 0, RECT{10, 10, 10 + 4 + 5 * 8, 30}, 1);  // room for five bytes
  SetFocus(edit);
  Type("abcdefg");
  EXPECT_EQ(TextOf(edit), "abcde");
  EXPECT_EQ(host.Count(1, EN_MAXTEXT), 2);
  // With it, the text scrolls to keep the caret in view.
  const HWND wide = host.Add("Edit", "", ES_AUTOHSCROLL, RECT{10, 40, 10 + 4 + 5 * 8, 60}, 2);
  SetFocus(wide);
  Type("abcdefg");
  EXPECT_EQ(TextOf(wide), "abcdefg");
  const int caretX = LOWORD(static_cast<std::uintptr_t>(SendMessage(wide, EM_POSFROMCHAR, 7, 0)));
  EXPECT_LE(caretX, 2 + 5 * 8);
}

}  // namespace
