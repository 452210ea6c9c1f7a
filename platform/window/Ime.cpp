// The input method: its events in the queue, the edit that takes text input, input contexts.
#include "platform/window/Ime.h"

#include <cstring>

#include "platform/Internal.h"

namespace {

// Turns composition changes and committed text into events on the input queue, and answers the Imm
// calls from the shared State().textInput. Its composing flag decides which events a change needs,
// and its owner is the edit that takes text. The strings ImmGetCompositionString reads are not set
// here: TakeInput stores them as it takes the event, so they match the message being handled.
void Push(InputEvent::Kind kind, const std::string& text = std::string()) {
  InputEvent ev;
  ev.kind = kind;
  ev.text = text;
  PushInput(ev);
}

}  // namespace

void PushImeEditing(const std::string& text) {
  PlatformState::TextInput& ti = State().textInput;
  // Empty text drops the syllable: an empty composition clears what the edit shows before the end
  // event. Two updates and then empty text queue start, compose, compose, empty compose, end.
  if (text.empty()) {
    if (!ti.composing) return;
    ti.composing = false;
    Push(InputEvent::kImeCompose);
    Push(InputEvent::kImeEnd);
    return;
  }
  if (!ti.composing) Push(InputEvent::kImeStart);
  ti.composing = true;
  Push(InputEvent::kImeCompose, text);
}

void PushImeCommit(const std::string& text) {
  PlatformState::TextInput& ti = State().textInput;
  if (!ti.composing) {  // typed as it is
    // One event per byte, so a double-byte character arrives as two WM_CHAR messages.
    for (char c : text) {
      InputEvent ch;
      ch.kind = InputEvent::kChar;
      ch.vk = static_cast<BYTE>(c);
      PushInput(ch);
    }
    return;
  }
  ti.composing = false;
  Push(InputEvent::kImeResult, text);
  Push(InputEvent::kImeEnd);
}

void TextInputFocus(HWND hEdit, bool on) {
  PlatformState& s = State();
  // When the new edit gains the focus before the old one reports its loss, the late loss must not
  // clear the new owner.
  if (!on && s.textInput.owner != hEdit) return;
  const bool was = s.textInput.owner != nullptr;
  s.textInput.owner = on ? hEdit : nullptr;
  if (!on) s.textInput.composing = false;
  // The backend hears of a change between no owner and some owner; a move straight from one edit
  // to another leaves it running.
  if (was != on && s.backend != nullptr) s.backend->SetTextInput(on);
}

bool TextInputRunning() { return State().textInput.owner != nullptr && NodeOf(State().textInput.owner) != nullptr; }

void TextInputSetCaret(HWND hEdit, const RECT& clientRect) {
  PlatformState& s = State();
  if (s.textInput.owner != hEdit || NodeOf(hEdit) == nullptr) return;
  RECT r = clientRect;
  MapWindowPoints(hEdit, nullptr, reinterpret_cast<POINT*>(&r), 2);
  s.textInput.caret = r;
  if (s.backend != nullptr) s.backend->SetTextInputRect(r);
}

// The context is the window handle itself, so there is nothing to free on release.
HIMC ImmGetContext(HWND hWnd) { return NodeOf(hWnd) != nullptr ? reinterpret_cast<HIMC>(hWnd) : nullptr; }

BOOL ImmReleaseContext(HWND, HIMC hIMC) { return hIMC != nullptr; }

LONG ImmGetCompositionString(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen) {
  if (hIMC == nullptr) return 0;
  const PlatformState::TextInput& ti = State().textInput;
  const std::string* text = dwIndex == GCS_COMPSTR ? &ti.compStr : dwIndex == GCS_RESULTSTR ? &ti.resultStr : nullptr;
  if (text == nullptr) return 0;
  if (lpBuf == nullptr || dwBufLen == 0) return static_cast<LONG>(text->size());
  // The copy gets no terminating zero; the caller must use the returned length.
  const std::size_t n = FitTextBytes(text->data(), text->size(), dwBufLen);
  std::memcpy(lpBuf, text->data(), n);
  return static_cast<LONG>(n);
}

BOOL ImmSetCandidateWindow(HIMC hIMC, const CANDIDATEFORM* lpCandidate) {
  const HWND h = reinterpret_cast<HWND>(hIMC);
  if (lpCandidate == nullptr || NodeOf(h) == nullptr) return FALSE;
  RECT r;
  if (lpCandidate->dwStyle & CFS_EXCLUDE)
    r = lpCandidate->rcArea;
  else
    r = RECT{lpCandidate->ptCurrentPos.x, lpCandidate->ptCurrentPos.y, lpCandidate->ptCurrentPos.x + 1,
             lpCandidate->ptCurrentPos.y + 1};
  TextInputSetCaret(h, r);
  return TRUE;
}
