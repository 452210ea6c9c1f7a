// Hangul through the input method: text input runs only while an edit has the focus; "한"
// composed letter by letter shows at the caret and is replaced by the committed text; at an
// edit's byte limit a syllable goes in whole or not at all and committed text is cut at a
// character boundary; a window that takes no composition gets characters.
#include "platform/controls_fixture.h"
#include "platform/window/Ime.h"

namespace {

using ImeTest = HeadlessTest;

// Code page 949.
constexpr const char* kHieut = "\xA4\xBE";  // ㅎ
constexpr const char* kHa = "\xC7\xCF";     // 하
constexpr const char* kHan = "\xC7\xD1";    // 한
constexpr const char* kGiyeok = "\xA4\xA1";  // ㄱ
constexpr const char* kGuk = "\xB1\xB9";    // 국
constexpr UINT kEdit = 90, kButton = 91;

class ImeEdit : public ImeTest {
 protected:
  CControlHost host;
  HWND edit = nullptr;
  void SetUp() override {
    ImeTest::SetUp();
    ASSERT_TRUE(host.Make());
    edit = host.Add("Edit", "", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, kEdit);
    host.Add("Button", "OK", BS_PUSHBUTTON, RECT{10, 50, 90, 74}, kButton);
  }
  std::string Text() const { return CWnd::FromHandle(edit)->GetWindowText(); }
  std::pair<DWORD, DWORD> Sel() const {
    DWORD a = 0, b = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  void Compose(const char* text) {
    HeadlessCompose(text);
    HeadlessRunUntilIdle();
  }
  void Commit(const char* text) {
    HeadlessCommit(text);
    HeadlessRunUntilIdle();
  }
};

TEST_F(ImeEdit, TextInputRunsOnlyWhileAnEditHasTheFocus) {
  EXPECT_FALSE(HeadlessTextInputRunning());
  SetFocus(edit);
  EXPECT_TRUE(HeadlessTextInputRunning());
  RECT caret;
  ASSERT_TRUE(HeadlessTextInputRect(&caret));
  const RECT box = ScreenRectOf(edit);
  EXPECT_EQ(caret.left, box.left + 1 + 2);  // the border, the margin: the caret at the start
  EXPECT_EQ(caret.bottom - caret.top, 16);
  SetFocus(GetDlgItem(host.m_hWnd, kButton));
  EXPECT_FALSE(HeadlessTextInputRunning());  // keys over anything else never compose
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  SetFocus(edit);
  EXPECT_FALSE(HeadlessTextInputRunning());  // nor in an edit that cannot be typed in
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  SetFocus(host.m_hWnd);
  SetFocus(edit);
  EXPECT_TRUE(HeadlessTextInputRunning());
  DestroyWindow(edit);
  EXPECT_FALSE(HeadlessTextInputRunning());
}

TEST_F(ImeEdit, HanComposedLetterByLetterAndCommittedAtTheLimit) {
  SendMessage(edit, EM_LIMITTEXT, 4, 0);
  SetFocus(edit);
  HeadlessTypeText("ab");
  HeadlessRunUntilIdle();
  const int changes = host.Count(kEdit, EN_CHANGE);
  for (const char* step : {kHieut, kHa, kHan}) {  // ㅎ, 하, 한: the syllable stands at the caret
    SCOPED_TRACE(step);
    Compose(step);
    EXPECT_EQ(Text(), std::string("ab") + step);
    EXPECT_EQ(Sel(), std::make_pair(DWORD{2}, DWORD{4}));  // shown as a block
    RECT caret;
    ASSERT_TRUE(HeadlessTextInputRect(&caret));
    const RECT box = ScreenRectOf(edit);
    EXPECT_EQ(caret.left, box.left + 1 + 2 + 16);  // the candidate window goes under the syllable
  }
  Commit(kHan);
  EXPECT_EQ(Text(), std::string("ab") + kHan);
  EXPECT_EQ(Sel(), std::make_pair(DWORD{4}, DWORD{4}));
  EXPECT_EQ(host.Count(kEdit, EN_CHANGE), changes + 4);
  EXPECT_EQ(host.Count(kEdit, EN_MAXTEXT), 0);
  // The edit is full: the next syllable goes in not at all, its committed text is cut to nothing.
  Compose(kGiyeok);
  EXPECT_EQ(Text(), std::string("ab") + kHan);
  EXPECT_EQ(host.Count(kEdit, EN_MAXTEXT), 1);
  Compose(kGuk);
  Commit(kGuk);
  EXPECT_EQ(Text(), std::string("ab") + kHan);
  EXPECT_EQ(host.Count(kEdit, EN_MAXTEXT), 3);
  EXPECT_EQ(host.Count(kEdit, EN_CHANGE), changes + 4);
}

TEST_F(ImeEdit, CommittedTextPastTheLimitIsCutAtACharacterAndASyllableIsNeverHalved) {
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  SetFocus(edit);
  HeadlessTypeText("abc");
  HeadlessRunUntilIdle();
  Compose(kGuk);
  Commit((std::string(kHan) + kGuk).c_str());  // four bytes into two of room
  EXPECT_EQ(Text(), std::string("abc") + kHan);
  EXPECT_EQ(host.Count(kEdit, EN_MAXTEXT), 1);
  SendMessage(edit, EM_SETSEL, 4, 5);  // room for one byte: never half a syllable
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("d"));
  EXPECT_EQ(Text(), "abcd");
  Compose(kHa);
  EXPECT_EQ(Text(), "abcd");
  Commit(kHa);
  EXPECT_EQ(Text(), "abcd");
}

TEST_F(ImeEdit, AClickTheFocusLeavingOrTheTextSetEndAComposition) {
  SetFocus(edit);
  HeadlessTypeText("xy");
  HeadlessRunUntilIdle();
  Compose(kHa);
  ClickAt(CentreOf(edit));  // the syllable stays as it was typed
  HeadlessRunUntilIdle();
  EXPECT_EQ(Text(), std::string("xy") + kHa);
  EXPECT_TRUE(HeadlessTextInputRunning());
  SendMessage(edit, EM_SETSEL, 0, 0);
  Compose(kHieut);  // a new one starts at the caret
  EXPECT_EQ(Text(), std::string(kHieut) + "xy" + kHa);
  SetFocus(GetDlgItem(host.m_hWnd, kButton));
  EXPECT_EQ(Text(), std::string(kHieut) + "xy" + kHa);
  EXPECT_EQ(Sel().first, Sel().second);  // no block left behind
  SetFocus(edit);
  Compose(kHan);
  CWnd::FromHandle(edit)->SetWindowText("new");
  Compose(kHa);  // the next letter after the text was set: a fresh composition
  EXPECT_EQ(Text(), std::string(kHa) + "new");
}

TEST_F(ImeTest, AWindowThatTakesNoCompositionGetsItsCharacters) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 100, 100}));
  w.SetFocus();
  HeadlessCompose(kHa);
  HeadlessCommit((std::string(kHan) + "!").c_str());
  HeadlessRunUntilIdle();
  EXPECT_EQ(MessagesOf(w.log, {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION, WM_IME_CHAR}),
            (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION, WM_IME_CHAR, WM_IME_CHAR,
                               WM_IME_ENDCOMPOSITION}));
  std::vector<WPARAM> chars;
  for (const Logged& l : w.log)
    if (l.message == WM_CHAR) chars.push_back(l.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{0xC7, 0xD1, '!'}));
  const Logged* composing = nullptr;
  for (const Logged& l : w.log)
    if (l.message == WM_IME_COMPOSITION && composing == nullptr) composing = &l;
  ASSERT_NE(composing, nullptr);
  EXPECT_EQ(composing->wParam, 0xC7CFu);  // the character composed, lead byte high
  EXPECT_EQ(static_cast<DWORD>(composing->lParam), GCS_COMPSTR);
  // Committed text with no composition before is typed characters.
  w.log.clear();
  HeadlessCommit("ok");
  HeadlessRunUntilIdle();
  EXPECT_EQ(MessagesOf(w.log, {WM_IME_COMPOSITION, WM_CHAR}), (std::vector<UINT>{WM_CHAR, WM_CHAR}));
}

}  // namespace
