// The "Edit" class (one line) and CEdit.
#include "platform/controls/Edit.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/Font.h"
#include "platform/window/Ime.h"
#include "platform/window/Look.h"
#include "platform/Platform.h"
#include "platform/controls/ControlsInternal.h"

namespace {

// Runs a one-line text field: EditProc turns window messages into changes of the window's text and
// of an EditState that holds byte offsets into it. Typed, composed and EM_REPLACESEL text goes in
// through Replace, and removals go through DeleteRange; both then scroll, redraw and notify the
// parent. Characters take one or two bytes, so caret, anchor and first have to stay at character
// starts. A composition runs from its start message through Compose to its end message, or is cut
// short by FinishComposition. The parent may destroy the window during a notification, so a state
// pointer must be looked up again after one.
constexpr std::size_t kDefaultLimit = 32767;
// Set by EM_LIMITTEXT with 0; larger requests are cut to it.
constexpr std::size_t kNoLimit = 0x7FFFFFFE;
constexpr int kMargin = 2;
constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT kBlinkTime = 530;

// The text itself is the window's text; the edit keeps where the caret and selection are.
struct EditState : WndState {
  std::size_t caret = 0;   // the active end of the selection (a byte offset at a character start)
  std::size_t anchor = 0;  // its other end
  std::size_t first = 0;   // the first character shown
  // Counted in bytes, so a two-byte character uses up two.
  std::size_t limit = kDefaultLimit;
  int lead = -1;           // a lead byte waiting for its trail byte
  // With 0 the text shows as it is; another value is drawn for each character while the stored
  // text stays as typed.
  char password = 0;
  bool modified = false;
  bool focus = false;
  // Flipped by the blink timer. Moving the caret sets it again, so the caret shows at its new
  // place at once.
  bool caretOn = true;
  bool selecting = false;  // the mouse drags a selection
  // The input method's syllable being composed stands in the text at [compStart, compStart +
  // compLen), selected so that it shows as a block; committed text replaces it.
  bool composing = false;
  std::size_t compStart = 0;
  std::size_t compLen = 0;
};

bool IsLead(BYTE b) { return b >= 0x81 && b <= 0xFE; }
// Trail bytes overlap both the letters and the lead bytes, so a byte alone does not tell whether a
// character starts there. That is why Snap walks from the start of the text.
bool IsTrail(BYTE b) { return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE); }

// Needs a live window, as the node is used without a test. The reference is to the window's own
// text, so changing it changes what the window holds.
std::string& TextOf(HWND h) { return NodeOf(h)->text; }

int CharBytesAt(const std::string& t, std::size_t pos) {
  if (pos >= t.size()) return 0;
  // The minimum of 1 keeps loops built on NextChar moving forward. No more than the bytes left are
  // offered, so a lone last byte is not read past.
  return std::max(1, FontCharBytes(t.data() + pos, static_cast<int>(std::min<std::size_t>(t.size() - pos, 2))));
}

std::size_t NextChar(const std::string& t, std::size_t pos) { return std::min(t.size(), pos + CharBytesAt(t, pos)); }

// The start of the character that holds byte pos (pos itself at a character start).
std::size_t Snap(const std::string& t, std::size_t pos) {
  if (pos >= t.size()) return t.size();
  std::size_t at = 0;
  while (at < t.size()) {
    const std::size_t next = NextChar(t, at);
    // With a two-byte character followed by "a", pos 1 gives 0 and pos 2 gives 2.
    if (next > pos) return at;
    at = next;
  }
  return t.size();
}

std::size_t PrevChar(const std::string& t, std::size_t pos) {
  if (pos == 0) return 0;
  // Byte pos - 1 belongs to the character before, be it that character's first or second byte, so
  // snapping it finds the start.
  return Snap(t, pos - 1);
}

bool IsSpace(const std::string& t, std::size_t pos) { return pos < t.size() && t[pos] == ' '; }

// Skips the rest of the word, then the spaces after it: in "ab  cd", 0 leads to 4.
std::size_t NextWord(const std::string& t, std::size_t pos) {
  while (pos < t.size() && !IsSpace(t, pos)) pos = NextChar(t, pos);
  while (pos < t.size() && IsSpace(t, pos)) pos = NextChar(t, pos);
  return pos;
}

// Skips spaces first and then the word before them: in "ab  cd", 6 leads to 4, and 4 leads to 0.
std::size_t PrevWord(const std::string& t, std::size_t pos) {
  while (pos > 0 && IsSpace(t, PrevChar(t, pos))) pos = PrevChar(t, pos);
  while (pos > 0 && !IsSpace(t, PrevChar(t, pos))) pos = PrevChar(t, pos);
  return pos;
}

DWORD StyleOf(HWND h) { return NodeOf(h)->style; }

RECT ClientOf(HWND h) {
  WndNode* n = NodeOf(h);
  return RECT{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
}

// What the edit shows: the text, or a password character for each character.
std::string Shown(HWND h, const EditState& st) {
  const std::string& t = TextOf(h);
  if (st.password == 0) return t;
  std::string shown;
  for (std::size_t at = 0; at < t.size(); at = NextChar(t, at)) shown += st.password;
  return shown;
}

// Shown bytes for the text bytes [0, pos).
std::size_t ShownOffset(HWND h, const EditState& st, std::size_t pos) {
  if (st.password == 0) return pos;
  const std::string& t = TextOf(h);
  std::size_t count = 0;
  // Counts characters instead of bytes: among two-byte characters, pos 4 gives 2.
  for (std::size_t at = 0; at < pos && at < t.size(); at = NextChar(t, at)) ++count;
  return count;
}

// Measures what is on the screen, so under a password character the widths are those of the
// characters shown in its place. An empty or reversed range is 0 wide.
int WidthBetween(HWND h, const EditState& st, std::size_t from, std::size_t to) {
  if (to <= from) return 0;
  const std::string shown = Shown(h, st);
  const std::size_t a = ShownOffset(h, st, from), b = ShownOffset(h, st, to);
  return FontTextWidth(shown.data() + a, static_cast<int>(b - a));
}

int TextWidth(HWND h) {
  const RECT r = ClientOf(h);
  return std::max(0, static_cast<int>(r.right - r.left) - 2 * kMargin);
}

// Where the shown text starts (x of the first shown character), by the alignment.
int TextLeft(HWND h, const EditState& st) {
  const DWORD style = StyleOf(h);
  const int room = TextWidth(h);
  const int all = WidthBetween(h, st, st.first, TextOf(h).size());
  // Alignment counts only while the text is unscrolled and fits; otherwise it starts at the left
  // margin. With a room of 100 and a text of 40, centred text starts at 2 + 30 = 32 and
  // right-aligned text at 2 + 60 = 62.
  if (st.first == 0 && all < room) {
    if (style & ES_CENTER) return kMargin + (room - all) / 2;
    if (style & ES_RIGHT) return kMargin + room - all;
  }
  return kMargin;
}

int TextTop(HWND h) {
  const RECT r = ClientOf(h);
  return std::max(0, static_cast<int>(r.bottom - r.top - kFontHeight) / 2);
}

int XOf(HWND h, const EditState& st, std::size_t pos) {
  // A position scrolled off at the left gets an x left of the text's start, which may be negative.
  if (pos < st.first) return TextLeft(h, st) - WidthBetween(h, st, pos, st.first);
  return TextLeft(h, st) + WidthBetween(h, st, st.first, pos);
}

// The character boundary nearest to x.
std::size_t PosFromX(HWND h, const EditState& st, int x) {
  const std::string& t = TextOf(h);
  int pen = TextLeft(h, st);
  std::size_t at = st.first;
  if (x < pen) {
    // Walks back into the part scrolled off, so a drag past the left edge can reach hidden
    // characters; far enough left it ends at 0.
    while (at > 0 && x < pen) {
      const std::size_t prev = PrevChar(t, at);
      const int w = WidthBetween(h, st, prev, at);
      if (x >= pen - w / 2) return at;
      pen -= w;
      at = prev;
    }
    return at;
  }
  while (at < t.size()) {
    const std::size_t next = NextChar(t, at);
    const int w = WidthBetween(h, st, at, next);
    // The middle of the character decides: with the pen at 10 and a width of 8, x = 13 stays
    // before it and x = 14 goes past it.
    if (x < pen + w / 2) return at;
    pen += w;
    at = next;
  }
  return t.size();
}

// Settles first after the text, the caret or the width has changed. The order matters: first
// returns to a character start inside the text, goes back to the caret if that lies before it,
// moves on until the caret fits, and at last moves back to use up free room.
void ScrollToCaret(HWND h, EditState& st) {
  const std::string& t = TextOf(h);
  // Without ES_AUTOHSCROLL the field stays at its start, which is why Replace refuses typed text
  // that would be too wide.
  if (!(StyleOf(h) & ES_AUTOHSCROLL)) {
    st.first = 0;
    return;
  }
  st.first = std::min(Snap(t, st.first), t.size());
  if (st.caret < st.first) st.first = st.caret;
  const int room = TextWidth(h);
  while (st.first < st.caret && WidthBetween(h, st, st.first, st.caret) > room) st.first = NextChar(t, st.first);
  // Show as much text as fits once the caret is in view: no empty room at the right.
  while (st.first > 0 && WidthBetween(h, st, PrevChar(t, st.first), t.size()) <= room) st.first = PrevChar(t, st.first);
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// The candidate window of the input method goes under the caret (or the syllable composed).
void PlaceCandidate(HWND h, const EditState& st) {
  if (!st.focus) return;
  const std::size_t from = st.composing && st.compLen > 0 ? st.compStart : st.caret;
  // The rectangle is at least one pixel wide, even where it starts at the caret.
  const int x0 = XOf(h, st, from), x1 = std::max(XOf(h, st, st.caret), x0 + 1);
  const int y = TextTop(h);
  TextInputSetCaret(h, RECT{x0, y, x1, y + kFontHeight});
}

void Notify(HWND h, int code) { NotifyParent(h, static_cast<UINT>(code)); }

void Changed(HWND h) {
  Notify(h, EN_UPDATE);
  // The EN_UPDATE handler may have destroyed the window, so EN_CHANGE goes out only if it still
  // exists.
  if (IsWindow(h)) Notify(h, EN_CHANGE);
}

std::size_t SelStart(const EditState& st) { return std::min(st.caret, st.anchor); }
std::size_t SelEnd(const EditState& st) { return std::max(st.caret, st.anchor); }

void Paint(HWND h, HDC hdc) {
  WndNode* n = NodeOf(h);
  EditState* st = StateOf<EditState>(h);
  if (n == nullptr || st == nullptr) return;
  const bool disabled = !NodeEnabled(n);
  const bool readOnly = (n->style & ES_READONLY) != 0;
  const HBRUSH brush = ControlColors(h, hdc, readOnly || disabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  // Asking for the colours runs the parent's code, which may destroy this window, so the state is
  // fetched again before use.
  if ((st = StateOf<EditState>(h)) == nullptr) return;
  const RECT client = ClientOf(h);
  FillControlBackground(h, hdc, client, brush);
  const HGDIOBJ font = SelectControlFont(h, hdc);
  const int saved = SaveDC(hdc);
  // Keeps a character that is only partly in view from running into the side margins.
  IntersectClipRect(hdc, kMargin, 0, client.right - kMargin, client.bottom);
  if (disabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  const std::string shown = Shown(h, *st);
  const std::string& t = TextOf(h);
  const int y = TextTop(h);
  // Without the focus a selection is kept but not shown, unless ES_NOHIDESEL asks for it.
  const bool showSel = (st->focus || (n->style & ES_NOHIDESEL)) && st->caret != st->anchor;
  // Both ends are raised to first, so the part scrolled off is not drawn. With first at 2 and a
  // selection from 0 to 5, the three runs are nothing, 2 to 5 highlighted, and 5 to the end. With
  // no selection to show, both ends are the text's end and the first run draws it all.
  const std::size_t s0 = showSel ? std::max(SelStart(*st), st->first) : t.size();
  const std::size_t s1 = showSel ? std::max(SelEnd(*st), st->first) : t.size();
  const auto run = [&](std::size_t from, std::size_t to, bool selected) {
    if (to <= from) return;
    const std::size_t a = ShownOffset(h, *st, from), b = ShownOffset(h, *st, to);
    const int x = XOf(h, *st, from);
    if (selected) {
      const COLORREF fg = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      const COLORREF bg = SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
      const int mode = SetBkMode(hdc, OPAQUE);
      TextOut(hdc, x, y, shown.data() + a, static_cast<int>(b - a));
      SetBkMode(hdc, mode);
      SetBkColor(hdc, bg);
      SetTextColor(hdc, fg);
    } else {
      TextOut(hdc, x, y, shown.data() + a, static_cast<int>(b - a));
    }
  };
  run(st->first, s0, false);
  run(s0, s1, true);
  run(s1, t.size(), false);
  if (st->focus && st->caretOn) {
    const int x = XOf(h, *st, st->caret);
    RECT caret{x, y, x + 1, y + kFontHeight};
    FillRect(hdc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  RestoreDC(hdc, saved);
  // The state was saved with the control's font already selected, so the earlier font needs this
  // step of its own.
  SelectObject(hdc, font);
}

// Replaces the selection by text (cut to the limit at a character boundary); the caret goes
// after it. typed: the text comes from the keyboard, whole or not at all.
bool Replace(HWND h, const std::string& text, bool typed) {
  EditState* st = StateOf<EditState>(h);
  if (st == nullptr) return false;
  std::string& t = TextOf(h);
  const std::size_t s0 = SelStart(*st), s1 = SelEnd(*st);
  // keep is what stays around the selection. With a limit of 10, a text of 9 and 2 selected, keep
  // is 7 and room is 3. If the limit is below keep, room is 0 instead of wrapping round.
  const std::size_t keep = t.size() - (s1 - s0);
  const std::size_t room = st->limit > keep ? st->limit - keep : 0;
  const std::size_t take = FitTextBytes(text.data(), text.size(), room);
  std::string insert = text.substr(0, take);
  const DWORD style = StyleOf(h);
  for (char& c : insert) {
    if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  bool refused = typed && take < text.size();
  // Tries the width on a copy, so that a refused character leaves text, caret and selection
  // untouched. Only typed text is held to the field's width.
  if (typed && !refused && !(style & ES_AUTOHSCROLL)) {
    const std::string after = t.substr(0, s0) + insert + t.substr(s1);
    refused = FontTextWidth(after.data(), static_cast<int>(after.size())) > TextWidth(h);
  }
  if (refused) {  // a typed character goes in whole or not at all
    Notify(h, EN_MAXTEXT);
    return false;
  }
  const bool cut = insert.size() < text.size();
  // Nothing goes in and nothing comes out, so the modified mark stays and no change is reported.
  if (insert.empty() && s0 == s1) {
    if (cut) Notify(h, EN_MAXTEXT);
    return false;
  }
  t.replace(s0, s1 - s0, insert);
  // Caret, scrolling and redrawing are settled before Changed, because the parent's handler may
  // read the edit, change it again or destroy it; st is not used after that.
  st->caret = st->anchor = s0 + insert.size();
  st->modified = true;
  ScrollToCaret(h, *st);
  PlaceCandidate(h, *st);
  Redraw(h);
  Changed(h);
  if (cut && IsWindow(h)) Notify(h, EN_MAXTEXT);
  return true;
}

// An empty range returns without a notice, so Delete at the end and Backspace at the start do
// nothing. Both ends must be character starts within the text.
void DeleteRange(HWND h, std::size_t from, std::size_t to) {
  EditState* st = StateOf<EditState>(h);
  if (st == nullptr || to <= from) return;
  TextOf(h).erase(from, to - from);
  st->caret = st->anchor = from;
  st->modified = true;
  ScrollToCaret(h, *st);
  Redraw(h);
  Changed(h);
}

// With extend the anchor stays and the selection stretches from it to pos; without it the
// selection closes at pos, which must be a character start within the text.
void MoveCaret(HWND h, std::size_t pos, bool extend) {
  EditState* st = StateOf<EditState>(h);
  if (st == nullptr) return;
  st->caret = pos;
  if (!extend) st->anchor = pos;
  st->caretOn = true;
  ScrollToCaret(h, *st);
  PlaceCandidate(h, *st);
  Redraw(h);
}

// Ends a composition where it stands: the syllable stays as typed, and the input method starts
// afresh (a click, the focus leaving, the text or selection set from outside).
void FinishComposition(HWND h, EditState& st) {
  if (!st.composing) return;
  st.composing = false;
  st.compLen = 0;
  // The syllable is already part of the text, so closing its selection is enough to keep it.
  st.anchor = st.caret;
  // WM_KILLFOCUS clears focus before it calls here, so the text input is not started again in an
  // edit that is losing the focus.
  if (TextInputRunning() && st.focus) {
    TextInputFocus(h, false);
    TextInputFocus(h, true);
  }
  Redraw(h);
}

std::string CompositionString(HWND h, DWORD kind) {
  const HIMC imc = ImmGetContext(h);
  // The first call passes no buffer and gets the length in bytes; a negative answer, an error,
  // counts as an empty string.
  std::string text(static_cast<std::size_t>(std::max<LONG>(0, ImmGetCompositionString(imc, kind, nullptr, 0))), '\0');
  if (!text.empty()) text.resize(static_cast<std::size_t>(ImmGetCompositionString(imc, kind, text.data(), static_cast<DWORD>(text.size()))));
  ImmReleaseContext(h, imc);
  return text;
}

// A change of the composition: the syllable goes in whole or not at all (EN_MAXTEXT at the
// limit); committed text goes in cut at a character boundary.
void Compose(HWND h, LPARAM flags) {
  EditState* st = StateOf<EditState>(h);
  if (st == nullptr || !st->composing) return;
  const bool result = (static_cast<DWORD>(flags) & GCS_RESULTSTR) != 0;
  const std::string text = CompositionString(h, result ? GCS_RESULTSTR : GCS_COMPSTR);
  // Selects the syllable of the last change again so that the new one takes its place. On the
  // first change compLen is 0, and the user's own selection is what gets replaced.
  if (st->compLen > 0) {
    st->anchor = st->compStart;
    st->caret = st->compStart + st->compLen;
  }
  const std::size_t before = TextOf(h).size();
  const std::size_t s0 = SelStart(*st);
  const std::size_t removed = SelEnd(*st) - s0;
  // An emptied syllable has nothing to put in, so the block standing there is taken out.
  if (text.empty() && removed > 0) {
    DeleteRange(h, s0, s0 + removed);
  } else if (!text.empty()) {
    bool digits = true;
    for (char c : text) digits = digits && c >= '0' && c <= '9';
    if ((StyleOf(h) & ES_NUMBER) && !digits) return;
    Replace(h, text, !result);
  }
  // DeleteRange and Replace notify the parent, which may have destroyed the window.
  if ((st = StateOf<EditState>(h)) == nullptr) return;
  const std::size_t after = TextOf(h).size();
  if (result) {
    // Committed text is ordinary text from here on; a syllable that follows in the same
    // composition starts behind it.
    st->compLen = 0;
    st->compStart = st->caret;
  } else {
    st->compStart = s0;
    // With 10 bytes of which 2 are the old syllable, a new one of 2 leaves 10, and 10 + 2 - 10 =
    // 2. A refused one also leaves 10, and an emptied one leaves 8, which gives 0. Adding before
    // subtracting keeps the unsigned value from wrapping.
    st->compLen = after + removed - before;  // what stands there now: the new syllable, or the old one kept
    if (st->compLen > 0) st->anchor = st->compStart;  // the syllable shows as a block
  }
  PlaceCandidate(h, *st);
  Redraw(h);
}

void KeyDown(HWND h, UINT vk) {
  EditState* st = StateOf<EditState>(h);
  if (st == nullptr) return;
  const std::string& t = TextOf(h);
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool hasSel = st->caret != st->anchor;
  switch (vk) {
    case VK_LEFT:
      // A plain arrow closes a selection at the side it points to instead of moving on from the
      // caret. Ctrl moves by words from the caret, and Shift keeps the anchor.
      if (!shift && hasSel && !ctrl)
        MoveCaret(h, SelStart(*st), false);
      else
        MoveCaret(h, ctrl ? PrevWord(t, st->caret) : PrevChar(t, st->caret), shift);
      break;
    case VK_RIGHT:
      if (!shift && hasSel && !ctrl)
        MoveCaret(h, SelEnd(*st), false);
      else
        MoveCaret(h, ctrl ? NextWord(t, st->caret) : NextChar(t, st->caret), shift);
      break;
    case VK_HOME:
      MoveCaret(h, 0, shift);
      break;
    case VK_END:
      MoveCaret(h, t.size(), shift);
      break;
    case VK_DELETE:
      if (StyleOf(h) & ES_READONLY) break;
      if (hasSel)
        DeleteRange(h, SelStart(*st), SelEnd(*st));
      else
        DeleteRange(h, st->caret, NextChar(t, st->caret));
      break;
    default:
      break;
  }
}

void Char(HWND h, BYTE b) {
  EditState* st = StateOf<EditState>(h);
  if (st == nullptr) return;
  const bool readOnly = (StyleOf(h) & ES_READONLY) != 0;
  // A valid trail byte completes the character, which goes in as one piece. Any other byte drops
  // the waiting lead and is then handled below in its own right, so a Backspace still deletes.
  if (st->lead >= 0) {
    const BYTE lead = static_cast<BYTE>(st->lead);
    st->lead = -1;
    if (IsTrail(b)) {
      if (!readOnly) Replace(h, std::string{static_cast<char>(lead), static_cast<char>(b)}, true);
      return;
    }
  }
  if (b == '\b') {
    if (readOnly) return;
    if (st->caret != st->anchor)
      DeleteRange(h, SelStart(*st), SelEnd(*st));
    else
      DeleteRange(h, PrevChar(TextOf(h), st->caret), st->caret);
    return;
  }
  // Keys such as Enter, Tab and Escape also come as control characters and must not land in the
  // text.
  if (b < 0x20 || b == 0x7F) return;
  if (IsLead(b)) {
    st->lead = b;
    return;
  }
  if (readOnly) return;
  if ((StyleOf(h) & ES_NUMBER) && (b < '0' || b > '9')) return;
  Replace(h, std::string(1, static_cast<char>(b)), true);
}

void SetSel(HWND h, long long start, long long end) {
  EditState* st = StateOf<EditState>(h);
  if (st == nullptr) return;
  const std::string& t = TextOf(h);
  // A negative or too large value means the end of the text; any other goes back to the start of
  // its character. So (0, -1) selects everything, with the caret at the end.
  const auto at = [&](long long v) { return v < 0 || static_cast<std::size_t>(v) > t.size() ? t.size() : Snap(t, static_cast<std::size_t>(v)); };
  // A negative start drops the selection and leaves the caret where it is.
  if (start < 0) {
    st->anchor = st->caret;
  } else {
    st->anchor = at(start);
    st->caret = at(end);
  }
  ScrollToCaret(h, *st);
  Redraw(h);
}

LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      EditState* st = MakeState<EditState>(h);
      WndNode* n = NodeOf(h);
      if (n->style & ES_PASSWORD) st->password = '*';
      return DefWindowProc(h, message, wParam, lParam);
    }
    case WM_GETDLGCODE:
      // Keeps arrows and characters for the edit instead of the dialog's keyboard navigation, and
      // tells the dialog that EM_SETSEL is understood.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so nothing is erased beforehand.
      return 1;
    case WM_SETTEXT: {
      EditState* st = StateOf<EditState>(h);
      // Must come before the text changes, while the composition's offsets still fit it.
      if (st != nullptr) FinishComposition(h, *st);
      DefWindowProc(h, message, wParam, lParam);
      if (st != nullptr) {
        // The old offsets may lie beyond the new text, so they go back to 0. The new text counts
        // as unmodified, yet the parent still gets EN_UPDATE and EN_CHANGE.
        st->caret = st->anchor = st->first = 0;
        st->lead = -1;
        st->modified = false;
      }
      Redraw(h);
      Changed(h);
      return TRUE;
    }
    case WM_SETFONT:
    case WM_ENABLE:
    case WM_SIZE: {
      const LRESULT r = DefWindowProc(h, message, wParam, lParam);
      // The width of the field or of the text may have changed, and with it how much of the text
      // fits.
      if (EditState* st = StateOf<EditState>(h)) ScrollToCaret(h, *st);
      Redraw(h);
      return r;
    }
    case WM_SETFOCUS: {
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr) return 0;
      st->focus = true;
      st->caretOn = true;
      // Without a desktop no timer is set, and the caret stays on.
      if (!PlatformIsHeadless()) SetTimer(h, kBlinkTimer, kBlinkTime, nullptr);
      if (!(StyleOf(h) & ES_READONLY)) TextInputFocus(h, true);  // the desktop's text input runs while here
      PlaceCandidate(h, *st);
      Redraw(h);
      Notify(h, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr) return 0;
      st->focus = false;
      FinishComposition(h, *st);
      st->lead = -1;
      TextInputFocus(h, false);
      KillTimer(h, kBlinkTimer);
      // A drag cannot go on without the focus, so the mouse is let go as well.
      if (st->selecting && GetCapture() == h) ReleaseCapture();
      Redraw(h);
      Notify(h, EN_KILLFOCUS);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kBlinkTimer)
        if (EditState* st = StateOf<EditState>(h)) {
          st->caretOn = !st->caretOn;
          Redraw(h);
        }
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      EditState* st = StateOf<EditState>(h);
      // Taking the focus runs other handlers, which may destroy the edit or move the focus on; the
      // click then has no effect.
      if (st == nullptr || GetFocus() != h) return 0;
      FinishComposition(h, *st);
      const std::size_t pos = PosFromX(h, *st, GET_X_LPARAM(lParam));
      MoveCaret(h, pos, (wParam & MK_SHIFT) != 0);
      if ((st = StateOf<EditState>(h)) == nullptr) return 0;
      // Together with the capture this lets moves outside the window go on extending the selection
      // until the button comes up.
      st->selecting = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE: {
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr || !st->selecting || GetCapture() != h) return 0;
      const std::string& t = TextOf(h);
      const int x = GET_X_LPARAM(lParam);
      std::size_t pos = PosFromX(h, *st, x);
      const RECT r = ClientOf(h);
      // Past the right margin each move takes the caret at least one character further, and
      // MoveCaret scrolls the text after it.
      if (x >= r.right - kMargin && pos < t.size()) pos = NextChar(t, std::max(pos, st->caret));  // drags the text along
      if (pos != st->caret) MoveCaret(h, pos, true);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr || !st->selecting) return 0;
      // Cleared before the release, so that a WM_CAPTURECHANGED coming from it finds nothing left
      // to do.
      st->selecting = false;
      if (message == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
      return 0;
    }
    case WM_LBUTTONDBLCLK: {  // the word under the mouse
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr) return 0;
      const std::string& t = TextOf(h);
      const std::size_t pos = PosFromX(h, *st, GET_X_LPARAM(lParam));
      // Both ends spread from the click to the nearest spaces: in "ab cd", position 4 gives 3 to
      // 5.
      std::size_t a = pos, b = pos;
      while (a > 0 && !IsSpace(t, PrevChar(t, a))) a = PrevChar(t, a);
      while (b < t.size() && !IsSpace(t, b)) b = NextChar(t, b);
      st->anchor = a;
      MoveCaret(h, b, true);
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(h, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      // Closes the syllable's selection first, so that the typed character goes behind it instead
      // of replacing it.
      if (EditState* st = StateOf<EditState>(h)) FinishComposition(h, *st);
      Char(h, static_cast<BYTE>(wParam));
      return 0;
    case WM_IME_STARTCOMPOSITION:
      // In a read-only edit composing is not set here, and Compose returns early without it.
      if (EditState* st = StateOf<EditState>(h); st != nullptr && !(StyleOf(h) & ES_READONLY)) {
        st->composing = true;
        st->compStart = SelStart(*st);
        st->compLen = 0;
      }
      return 0;
    case WM_IME_COMPOSITION:
      Compose(h, lParam);
      return 0;
    case WM_IME_ENDCOMPOSITION:
      if (EditState* st = StateOf<EditState>(h); st != nullptr && st->composing) {
        st->composing = false;
        st->compLen = 0;
        st->anchor = st->caret;
        Redraw(h);
      }
      return 0;
    case WM_CLEAR:
      if (EditState* st = StateOf<EditState>(h); st != nullptr && !(StyleOf(h) & ES_READONLY))
        DeleteRange(h, SelStart(*st), SelEnd(*st));
      return 0;
    case EM_GETSEL: {
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr) return 0;
      // The pointers get the full offsets, while the packed answer has 16 bits for each end: an
      // offset of 70000 comes back there as 65535.
      const auto s0 = static_cast<DWORD>(SelStart(*st)), s1 = static_cast<DWORD>(SelEnd(*st));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = s0;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = s1;
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(s0, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(s1, 0xFFFF))));
    }
    case EM_SETSEL:
      if (EditState* st = StateOf<EditState>(h)) FinishComposition(h, *st);
      SetSel(h, static_cast<long long>(static_cast<std::intptr_t>(wParam)), static_cast<long long>(lParam));
      return 0;
    case EM_SCROLLCARET:
      if (EditState* st = StateOf<EditState>(h)) {
        ScrollToCaret(h, *st);
        Redraw(h);
      }
      return TRUE;
    case EM_REPLACESEL:
      if (EditState* st = StateOf<EditState>(h)) FinishComposition(h, *st);
      Replace(h, lParam != 0 ? std::string(reinterpret_cast<LPCSTR>(lParam)) : std::string(), false);
      return 0;
    case EM_LIMITTEXT:
      // Text already in the edit is not cut; the limit counts when Replace next puts text in.
      if (EditState* st = StateOf<EditState>(h)) st->limit = wParam == 0 ? kNoLimit : std::min<std::size_t>(wParam, kNoLimit);
      return 0;
    case EM_GETLIMITTEXT: {
      EditState* st = StateOf<EditState>(h);
      return st != nullptr ? static_cast<LRESULT>(st->limit) : 0;
    }
    case EM_SETREADONLY: {
      WndNode* n = NodeOf(h);
      if (wParam != 0)
        n->style |= ES_READONLY;
      else
        n->style &= ~ES_READONLY;
      Redraw(h);
      return TRUE;
    }
    case EM_GETMODIFY: {
      EditState* st = StateOf<EditState>(h);
      return st != nullptr && st->modified;
    }
    case EM_SETMODIFY:
      if (EditState* st = StateOf<EditState>(h)) st->modified = wParam != 0;
      return 0;
    case EM_SETPASSWORDCHAR:
      if (EditState* st = StateOf<EditState>(h)) {
        st->password = static_cast<char>(wParam);
        // The characters shown change width, so the scroll position is worked out afresh.
        ScrollToCaret(h, *st);
        Redraw(h);
      }
      return 0;
    case EM_GETPASSWORDCHAR: {
      EditState* st = StateOf<EditState>(h);
      return st != nullptr ? static_cast<BYTE>(st->password) : 0;
    }
    case EM_LINELENGTH:
      return static_cast<LRESULT>(TextOf(h).size());
    case EM_GETLINECOUNT:
      return 1;
    case EM_LINEINDEX:
      return wParam == 0 || static_cast<std::intptr_t>(wParam) == -1 ? 0 : -1;
    case EM_GETLINE: {
      if (wParam != 0 || lParam == 0) return 0;
      auto* buffer = reinterpret_cast<char*>(lParam);
      WORD size;
      // The caller puts the buffer's size into its first two bytes, where the text will go, so it
      // is read before the copy. The text is cut between characters and gets no closing zero.
      std::memcpy(&size, buffer, sizeof size);
      const std::string& t = TextOf(h);
      const std::size_t n = FitTextBytes(t.data(), t.size(), size);
      std::memcpy(buffer, t.data(), n);
      return static_cast<LRESULT>(n);
    }
    case EM_CANUNDO:
    case EM_UNDO:
    case EM_EMPTYUNDOBUFFER:
      return FALSE;
    case EM_GETRECT: {
      if (lParam == 0) return 0;
      const RECT c = ClientOf(h);
      *reinterpret_cast<RECT*>(lParam) = RECT{kMargin, TextTop(h), c.right - kMargin, TextTop(h) + kFontHeight};
      return 0;
    }
    case EM_POSFROMCHAR: {
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr) return -1;
      const std::string& t = TextOf(h);
      // The text's size itself is allowed and gives the x behind the last character.
      if (wParam > t.size()) return -1;
      const int x = XOf(h, *st, Snap(t, wParam));
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(TextTop(h))));
    }
    case EM_CHARFROMPOS: {
      EditState* st = StateOf<EditState>(h);
      if (st == nullptr) return -1;
      // The low word carries the offset; the high word, for the line, stays 0.
      return static_cast<LRESULT>(PosFromX(h, *st, GET_X_LPARAM(lParam)) & 0xFFFF);
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterEditClass() {
  // CS_DBLCLKS makes the double-click message arrive, which selects a word.
  RegisterWindowClass(WNDCLASSINFO{"Edit", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CEdit); }, EditProc});
}

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  // Asks through pointers, since the packed answer of the other GetSel holds only 16 bits for each
  // end.
  DWORD s0 = 0, s1 = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s0), reinterpret_cast<LPARAM>(&s1));
  nStartChar = static_cast<int>(s0);
  nEndChar = static_cast<int>(s1);
}
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  // The halves are read as signed, so 0xFFFF becomes -1: as the start it drops the selection, as
  // the end it means the end of the text.
  SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}
// The last argument has no effect: EM_SETSEL brings the caret into view in either case.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(nStartChar)), nEndChar);
}
// bCanUndo is passed on but changes nothing, as the edit answers FALSE to EM_CANUNDO and EM_UNDO.
void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
void CEdit::SetLimitText(UINT nMax) { ::SendMessage(m_hWnd, EM_LIMITTEXT, nMax, 0); }
void CEdit::LimitText(int nChars) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, bReadOnly, 0)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { ::SendMessage(m_hWnd, EM_SETMODIFY, bModified, 0); }
void CEdit::SetPasswordChar(char ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, static_cast<BYTE>(ch), 0); }
char CEdit::GetPasswordChar() const { return static_cast<char>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
int CEdit::LineLength(int nLine) const {
  // With a single line nLine makes no difference; the answer is the whole text's length in bytes.
  return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(static_cast<std::intptr_t>(nLine)), 0));
}
CPoint CEdit::PosFromChar(UINT nChar) const {
  const auto r = static_cast<std::uintptr_t>(::SendMessage(m_hWnd, EM_POSFROMCHAR, nChar, 0));
  // The casts to short bring back a negative x for a character scrolled off at the left.
  return CPoint(static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)));
}
int CEdit::CharFromPos(CPoint pt) const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
}
void CEdit::Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
