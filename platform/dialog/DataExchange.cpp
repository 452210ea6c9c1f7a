// Dialog data exchange and its checks.
#include "platform/dialog/DataExchange.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Codepage.h"
#include "platform/dialog/Dialog.h"
#include "platform/Internal.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"

namespace {

// The class library's own messages, written here in UTF-8 and shown in code page 949.
void Refuse(CDataExchange* pDX, const std::string& utf8) {
  // The message box comes first and Fail second, because Fail moves the focus to the refused
  // control and must have the last word on where it stays.
  AfxMessageBox(Utf8ToCp949(utf8).c_str(), MB_ICONEXCLAMATION);
  pDX->Fail();
}

std::string TextOf(HWND h) {
  CWnd* pWnd = CWnd::FromHandle(h);
  return pWnd != nullptr ? pWnd->GetWindowText() : std::string();
}

void SetText(HWND h, const char* text) { SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

// A whole number of the text between lo and hi, blanks around it allowed.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long* out) {
  // Decimal only, and *out is written only on success. With 0 to 255, " 12 " gives 12, while "",
  // "12a", "1 2" and "256" are refused.
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  if (*p == '\0') return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call would
  // refuse a good number.
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  if (*end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Works in long long so that the range check comes before the cast to T: "300" for a BYTE is
// refused instead of being stored as 44. A refused text leaves value as it was.
template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool sayRange) {
  if (pDX->Failed()) return;
  const HWND h = pDX->PrepareEditCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseNumber(TextOf(h), lo, hi, &v)) {
      char message[96];
      if (sayRange)
        std::snprintf(message, sizeof message, "%lld에서 %lld 사이의 정수를 입력하십시오.", lo, hi);
      else
        std::snprintf(message, sizeof message, "정수를 입력하십시오.");
      Refuse(pDX, message);
      return;
    }
    value = static_cast<T>(v);
  } else {
    char text[32];
    // The cast matches %lld for every T and prints a BYTE as a number, not a character.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    SetText(h, text);
  }
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Records the control that Fail and DDV_MaxChars act on later. Each call replaces the last one, so
// a check has to follow the exchange of its own control. For a missing control the exchanges
// return without failing.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  CWnd* item = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
  m_hWndLastControl = item != nullptr ? item->m_hWnd : nullptr;
  m_bEditLastControl = FALSE;
  return m_hWndLastControl;
}

// The edit flag is set after PrepareCtrl, which clears it.
HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  const HWND h = PrepareCtrl(nIDC);
  m_bEditLastControl = h != nullptr;
  return h;
}

// The failure is recorded in both directions, and later exchanges and checks then do nothing. Only
// a save selects the whole text and moves the focus.
void CDataExchange::Fail() {
  m_bFailed = TRUE;
  if (!m_bSaveAndValidate || !IsWindow(m_hWndLastControl)) return;
  if (m_bEditLastControl) SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  if (m_pDlgWnd != nullptr && IsWindow(m_pDlgWnd->m_hWnd))
    m_pDlgWnd->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
  // Covers the case where the dialog message did not bring the focus to the control.
  if (GetFocus() != m_hWndLastControl) SetFocus(m_hWndLastControl);
}

// Attaches once: a control that already has a window is left alone, so repeated exchanges are
// harmless.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (pDX->Failed() || rControl.m_hWnd != nullptr) return;
  const HWND h = pDX->PrepareCtrl(nIDC);
  if (h != nullptr) rControl.SubclassWindow(h);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->Failed()) return;
  const HWND h = pDX->PrepareCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(h, BM_GETCHECK, 0, 0));
  else
    SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// The value is the zero-based place among the radio buttons of the group. With three buttons and
// the second checked, saving gives 1; other controls in between do not advance the count.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->Failed()) return;
  const HWND first = pDX->PrepareCtrl(nIDC);
  if (first == nullptr) return;
  // Stays -1 when no button is checked, and also lets the loop keep only the first checked one.
  if (pDX->m_bSaveAndValidate) value = -1;
  int place = 0;
  bool started = false;
  for (HWND h : ControlGroupOf(first)) {
    started = started || h == first;  // the group counts from the first button named
    if (!started || !(SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (value < 0 && SendMessage(h, BM_GETCHECK, 0, 0) != BST_UNCHECKED) value = place;
    } else {
      // A value that matches no place, such as -1, unchecks the whole group.
      SendMessage(h, BM_SETCHECK, place == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++place;
  }
}

// nMaxLen is the buffer size with the terminator, so a size of 9 holds at most 8 bytes of text.
void DDX_Text(CDataExchange* pDX, int nIDC, char* value, int nMaxLen) {
  if (pDX->Failed() || value == nullptr || nMaxLen <= 0) return;
  const HWND h = pDX->PrepareEditCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value[0] = '\0';
    SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(nMaxLen), reinterpret_cast<LPARAM>(value));
  } else {
    // The buffer may be full without a terminator: never read past it.
    const std::size_t len = strnlen(value, static_cast<std::size_t>(nMaxLen));
    const std::string text(value, len);
    SetText(h, text.c_str());
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
  if (pDX->Failed()) return;
  const HWND h = pDX->PrepareEditCtrl(nIDC);
  if (h == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = TextOf(h);
  else
    SetText(h, value.c_str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeNumber(pDX, nIDC, value, INT_MIN, INT_MAX, false); }
// Parsing as long long lets "-1" be refused here rather than wrap to a huge value.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeNumber(pDX, nIDC, value, 0, UINT_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeNumber(pDX, nIDC, value, LONG_MIN, LONG_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeNumber(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeNumber(pDX, nIDC, value, 0, 255, true); }

// When showing, limits typing in the edit control prepared last; when saving, counts bytes, so a
// Hangul syllable in code page 949 takes two.
void DDV_MaxChars(CDataExchange* pDX, const char* value, int nChars) {
  if (pDX->Failed() || value == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    if (pDX->m_bEditLastControl && IsWindow(pDX->m_hWndLastControl))
      SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    return;
  }
  if (std::strlen(value) > static_cast<std::size_t>(nChars)) {
    char message[96];
    std::snprintf(message, sizeof message, "%d바이트 이내로 입력하십시오.", nChars);
    Refuse(pDX, message);
  }
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) { DDV_MaxChars(pDX, value.c_str(), nChars); }

// Checks only on save, after the exchange has stored the number, so a refused value remains in the
// variable.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  char message[96];
  std::snprintf(message, sizeof message, "%d에서 %d 사이의 정수를 입력하십시오.", minVal, maxVal);
  Refuse(pDX, message);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  char message[96];
  std::snprintf(message, sizeof message, "%u에서 %u 사이의 정수를 입력하십시오.", minVal, maxVal);
  Refuse(pDX, message);
}

// FALSE without a window or after any failure. Values stored before the failure are not rolled
// back.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  if (m_hWnd == nullptr) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.Failed();
}

void CWnd::DoDataExchange(CDataExchange*) {}
