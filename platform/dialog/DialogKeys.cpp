// The dialog keys, tab order and groups, mnemonics, and the dialog-item helpers.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/dialog/Dialog.h"
#include "platform/Internal.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"

namespace {

// Turns keyboard messages into moves and clicks within a dialog, and finds and sets controls by
// id. IsDialogMessage first asks the control receiving the key, through WM_GETDLGCODE, what it
// keeps for itself, then acts on the key or dispatches the message. Tab, Ctrl+Tab and mnemonics
// search a flat list that Controls builds anew each time, while arrows use the sibling run from
// ControlGroupOf. GoTo passes the focus on through WM_NEXTDLGCTL. No state is kept here between
// calls, and the CWnd members at the end work on m_hWnd through the free functions.
bool ClassIs(const std::string& name, const char* cls) { return strcasecmp(name.c_str(), cls) == 0; }

// With a message the control can answer for that very key; without one it only tells its kind.
UINT DlgCode(HWND h, MSG* pMsg = nullptr) {
  return static_cast<UINT>(SendMessage(h, WM_GETDLGCODE, pMsg != nullptr ? pMsg->wParam : 0, reinterpret_cast<LPARAM>(pMsg)));
}

// Looks at the window's own flags, not its parents'. Controls makes up for that by not entering a
// hidden or disabled control parent.
bool Usable(const WndNode* n) { return n != nullptr && (n->style & WS_VISIBLE) && !(n->style & WS_DISABLED); }

// The dialog's controls in tab order, those of control parents in their place (a control
// parent that is a tab stop itself, as a tab control, comes before its children).
void Controls(const WndNode* parent, std::vector<WndNode*>& out) {
  for (WndNode* c : parent->children) {
    if (!c->IsChild()) continue;
    if (c->exStyle & WS_EX_CONTROLPARENT) {
      if (c->style & WS_TABSTOP) out.push_back(c);
      // The controls on a hidden page may still carry WS_VISIBLE themselves, so leaving out the
      // whole page here is what keeps Tab and mnemonics off them.
      if (Usable(c)) Controls(c, out);
      continue;
    }
    // Hidden and disabled controls are listed too, so that a search can start from one; callers
    // test Usable on what they pick.
    out.push_back(c);
  }
}

// The tab control that Ctrl+Tab turns: the one around the focus, or else the dialog's first.
HWND TabControlFor(HWND root, HWND focus) {
  // Climbs from the focus and stops below the root, so with nested tab controls the innermost one
  // is turned.
  for (WndNode* n = NodeOf(focus); n != nullptr && n->hwnd != root; n = n->parent)
    if (ClassIs(n->className, "SysTabControl32")) return n->hwnd;
  std::vector<WndNode*> all;
  if (WndNode* r = NodeOf(root)) Controls(r, all);
  for (WndNode* c : all)
    if (ClassIs(c->className, "SysTabControl32") && Usable(c)) return c->hwnd;
  return nullptr;
}

// The dialog the keys move around in: a dialog inside another (WS_EX_CONTROLPARENT) belongs to it.
HWND NavigationRoot(HWND hDlg) {
  // From a page inside a tab control this climbs to the dialog around both, so Tab can leave the
  // page. It stops at the first window that is not a child or lacks WS_EX_CONTROLPARENT.
  WndNode* n = NodeOf(hDlg);
  while (n != nullptr && n->IsChild() && (n->exStyle & WS_EX_CONTROLPARENT) && n->parent != nullptr) n = n->parent;
  return n != nullptr ? n->hwnd : hDlg;
}

HWND FocusIn(HWND root) {
  const HWND focus = GetFocus();
  // Null when the focus is elsewhere or on the root itself; tab searches then start at the
  // beginning.
  return focus != nullptr && IsChild(root, focus) ? focus : nullptr;
}

void GoTo(HWND root, HWND target) {
  // The dialog that holds the target gives it the focus (its edit text selected).
  WndNode* n = NodeOf(target);
  // The direct parent is asked, which for a control on a page is the page and not the root.
  HWND dlg = n != nullptr && n->parent != nullptr ? n->parent->hwnd : root;
  SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
  if (GetFocus() != target && IsWindow(target)) SetFocus(target);  // a parent that is no dialog
}

// The mnemonic of a text: the character after a single "&" (lower case), or 0.
int MnemonicOf(const std::string& text) {
  // Stopping one short of the end ignores a trailing "&". In "Save && &Quit" the pair is skipped
  // as a literal "&", and the answer is 'q'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::tolower(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

bool Mnemonic(HWND root, WPARAM ch) {
  // MnemonicOf answers 0 for a text without a mnemonic, so a 0 here would match such controls.
  // From 0x80 up the value may be a byte of a double-byte character.
  if (ch >= 0x80 || ch == 0) return false;
  const int wanted = std::tolower(static_cast<int>(ch));
  WndNode* r = NodeOf(root);
  if (r == nullptr) return false;
  std::vector<WndNode*> all;
  Controls(r, all);
  if (all.empty()) return false;
  const HWND focus = FocusIn(root);
  std::size_t start = 0;
  // The search starts after the focus, so pressing a key that several controls share goes from one
  // to the next.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i]->hwnd == focus) start = i + 1;
  for (std::size_t k = 0; k < all.size(); ++k) {
    // Wraps round and tries the focused control last: with 3 controls and the focus on index 2,
    // start is 3 and the order is 0, 1, 2.
    WndNode* c = all[(start + k) % all.size()];
    if (!Usable(c)) continue;
    // With SS_NOPREFIX an "&" is shown as plain text, so it marks no mnemonic.
    if (ClassIs(c->className, "Static") && (c->style & SS_NOPREFIX)) continue;
    if (MnemonicOf(c->text) != wanted) continue;
    // The handle is taken now because the messages below may destroy the control and leave c
    // pointing at nothing.
    const HWND h = c->hwnd;
    const UINT code = DlgCode(h);
    if (code & DLGC_STATIC) {  // a label: the control after it
      // A label is in the list without being a tab stop, so the search can start from it and finds
      // the next usable tab stop.
      const HWND next = GetNextDlgTabItem(root, h, FALSE);
      if (next != nullptr && next != h) GoTo(root, next);
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      // A push button is clicked without GoTo; check boxes and radio buttons below get the focus
      // first.
      SendMessage(h, BM_CLICK, 0, 0);
    } else if (code & DLGC_BUTTON) {
      GoTo(root, h);
      // Moving the focus runs handlers that may destroy the button.
      if (IsWindow(h)) SendMessage(h, BM_CLICK, 0, 0);
    } else {
      GoTo(root, h);
    }
    return true;
  }
  return false;
}

}  // namespace

// A group runs from a control with WS_GROUP up to the next one that has it. With WS_GROUP on
// siblings 0 and 2 of five, sibling 3 gives 2, 3 and 4. A null or top-level window gives an empty
// list.
std::vector<HWND> ControlGroupOf(HWND hCtl) {
  std::vector<HWND> group;
  WndNode* n = NodeOf(hCtl);
  if (n == nullptr || n->parent == nullptr || !n->IsChild()) return group;
  const auto& siblings = n->parent->children;
  std::size_t index = 0;
  while (index < siblings.size() && siblings[index] != n) ++index;
  // When no earlier sibling has WS_GROUP, the group starts at the first sibling.
  std::size_t first = index;
  while (first > 0 && !(siblings[first]->style & WS_GROUP)) --first;
  std::size_t end = index + 1;
  while (end < siblings.size() && !(siblings[end]->style & WS_GROUP)) ++end;
  for (std::size_t i = first; i < end; ++i)
    if (siblings[i]->IsChild()) group.push_back(siblings[i]->hwnd);
  return group;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  WndNode* d = NodeOf(hDlg);
  if (d == nullptr) return nullptr;
  std::vector<WndNode*> all;
  Controls(d, all);
  const std::size_t count = all.size();
  if (count == 0) return nullptr;
  std::size_t at = count;  // none: start before the first (or after the last)
  // A control that is not in the list leaves at equal to count and is treated like null.
  for (std::size_t i = 0; i < count; ++i)
    if (all[i]->hwnd == hCtl) at = i;
  // Running k up to count comes back to the starting control last, so a lone tab stop finds
  // itself. Going back from index 1 of 4, k = 1 gives (1 + 4 - 1) % 4 = 0; adding count keeps the
  // unsigned sum from going below zero.
  for (std::size_t k = 1; k <= count; ++k) {
    std::size_t i;
    if (at == count)
      i = bPrevious ? count - k : k - 1;
    else
      i = bPrevious ? (at + count - k) % count : (at + k) % count;
    WndNode* c = all[i];
    if (Usable(c) && (c->style & WS_TABSTOP)) return c->hwnd;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (NodeOf(hDlg) == nullptr) return nullptr;
  // Without a starting control inside the dialog there is no group, so the first tab stop is given
  // whatever the direction.
  if (hCtl == nullptr || !IsChild(hDlg, hCtl)) return GetNextDlgTabItem(hDlg, nullptr, FALSE);
  const std::vector<HWND> group = ControlGroupOf(hCtl);
  const std::size_t count = group.size();
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (group[i] == hCtl) at = i;
  // WS_TABSTOP is not asked for, since in a radio group often just one button has it. When no
  // other member is usable the control itself comes back, which the arrow keys take as no move.
  for (std::size_t k = 1; k < count; ++k) {
    const HWND h = group[bPrevious ? (at + count - k) % count : (at + k) % count];
    if (Usable(NodeOf(h))) return h;
  }
  return hCtl;
}

BOOL IsDialogMessage(HWND hDlg, MSG* pMsg) {
  if (pMsg == nullptr || hDlg == nullptr || NodeOf(hDlg) == nullptr) return FALSE;
  // FALSE leaves the message to the caller; from here on the answer is TRUE.
  if (pMsg->hwnd != hDlg && !IsChild(hDlg, pMsg->hwnd)) return FALSE;
  // Moves use the outermost dialog, while Enter and Escape below send their command to hDlg.
  const HWND root = NavigationRoot(hDlg);
  switch (pMsg->message) {
    case WM_KEYDOWN: {
      const UINT code = DlgCode(pMsg->hwnd, pMsg);
      // Breaking out of the switch leads to the translate and dispatch at the end, so the control
      // gets the key as usual.
      if (code & DLGC_WANTALLKEYS) break;
      const HWND focus = FocusIn(root);
      switch (pMsg->wParam) {
        case VK_TAB: {
          // Leaves the inner switch only; the break after it then leads to the normal dispatch.
          if (code & DLGC_WANTTAB) break;
          if (GetKeyState(VK_CONTROL) & 0x8000) {  // Ctrl+Tab turns the tabs
            // The tab control gets the Tab key itself and does the turning. Without a tab control
            // the key is swallowed.
            if (const HWND tabs = TabControlFor(root, focus)) SendMessage(tabs, WM_KEYDOWN, VK_TAB, pMsg->lParam);
            return TRUE;
          }
          const HWND next = GetNextDlgTabItem(root, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
          if (next != nullptr) GoTo(root, next);
          return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          if (focus == nullptr) return TRUE;
          // Left and Up go back, Right and Down go forward.
          const HWND next = GetNextDlgGroupItem(root, focus, pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP);
          if (next == nullptr || next == focus) return TRUE;
          GoTo(root, next);
          WndNode* n = NodeOf(next);
          // Only automatic radio buttons are clicked on arrival; other controls just get the
          // focus.
          if (n != nullptr && (DlgCode(next) & DLGC_RADIOBUTTON) && (n->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessage(next, BM_CLICK, 0, 0);
          return TRUE;
        }
        case VK_RETURN: {
          // IDOK stands when no push button has the focus and the dialog reports no default.
          UINT id = IDOK;
          HWND button = nullptr;
          if (focus != nullptr && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            button = focus;
            id = static_cast<UINT>(GetDlgCtrlID(focus));
          } else {
            const auto def = static_cast<std::uintptr_t>(SendMessage(hDlg, DM_GETDEFID, 0, 0));
            if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
            // The button may be missing; the command is then sent with a null handle, so Enter can
            // still reach OnOK in a dialog without an OK button.
            button = GetDlgItem(hDlg, static_cast<int>(id));
          }
          if (button != nullptr && !IsWindowEnabled(button)) return TRUE;  // a disabled button does nothing
          SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
          return TRUE;
        }
        case VK_ESCAPE: {
          const HWND cancel = GetDlgItem(hDlg, IDCANCEL);
          // A disabled cancel button blocks Escape, while a missing one does not.
          if (cancel != nullptr && !IsWindowEnabled(cancel)) return TRUE;
          SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
          return TRUE;
        }
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      const UINT code = DlgCode(pMsg->hwnd, pMsg);
      // A control that takes characters, such as an edit, gets the letter typed; otherwise the
      // letter is tried as a mnemonic.
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      if (pMsg->wParam == '\t' || pMsg->wParam == '\r' || pMsg->wParam == 0x1B) return TRUE;  // their keys acted
      if (Mnemonic(root, pMsg->wParam)) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      // With Alt held the control is not asked first, so mnemonics work even while the focus is in
      // an edit.
      if (Mnemonic(root, pMsg->wParam)) return TRUE;
      break;
    default:
      break;
  }
  // Translated first, so that the key's character message is queued before the handler runs.
  // Nothing touches the dialog after the dispatch, which may have destroyed it.
  TranslateMessage(pMsg);
  DispatchMessage(pMsg);
  return TRUE;
}

BOOL MapDialogRect(HWND, RECT* lpRect) {
  if (lpRect == nullptr) return FALSE;
  const LONG base = GetDialogBaseUnits();
  // The base is 8 by 16, so 10 units across give 10 * 8 / 4 = 20 pixels and 10 down give 10 * 16 /
  // 8 = 20. The handle is not used, so the dialog's font does not change the scale.
  const int bx = LOWORD(static_cast<std::uintptr_t>(base)), by = HIWORD(static_cast<std::uintptr_t>(base));
  lpRect->left = lpRect->left * bx / 4;
  lpRect->right = lpRect->right * bx / 4;
  lpRect->top = lpRect->top * by / 8;
  lpRect->bottom = lpRect->bottom * by / 8;
  return TRUE;
}

LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(8, 16)); }

// ---------------------------------------------------------------------------------------
// Dialog items.

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  WndNode* n = NodeOf(hDlg);
  if (n == nullptr) return nullptr;
  // Looks at direct children only, so a control on a nested page needs that page's handle. With
  // duplicate ids the first child wins.
  for (WndNode* c : n->children)
    if (c->IsChild() && c->id == static_cast<UINT_PTR>(static_cast<WORD>(nIDDlgItem))) return c->hwnd;
  return nullptr;
}

BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  const HWND h = GetDlgItem(hDlg, nIDDlgItem);
  if (h == nullptr) return FALSE;
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString != nullptr ? lpString : ""));
  return TRUE;
}

UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  if (lpString == nullptr || cchMax <= 0) return 0;
  // Emptied before the lookup, so the caller has a terminated string even when the control is
  // missing.
  lpString[0] = '\0';
  const HWND h = GetDlgItem(hDlg, nIDDlgItem);
  if (h == nullptr) return 0;
  return static_cast<UINT>(SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(cchMax), reinterpret_cast<LPARAM>(lpString)));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // The longest text, "-2147483648", needs 12 bytes with its terminator.
  char text[16];
  if (bSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
  else
    std::snprintf(text, sizeof text, "%u", uValue);
  return SetDlgItemText(hDlg, nIDDlgItem, text);
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Set to FALSE first, so the early returns below all report failure; the 0 they return could
  // otherwise pass for a real value.
  if (lpTranslated != nullptr) *lpTranslated = FALSE;
  const HWND h = GetDlgItem(hDlg, nIDDlgItem);
  if (h == nullptr) return 0;
  const std::string text = CWnd::FromHandle(h) != nullptr ? CWnd::FromHandle(h)->GetWindowText() : std::string();
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // A sign is accepted only for signed reading; otherwise "-5" fails for want of digits.
  if (bSigned && i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t digits = i;
  unsigned long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<unsigned>(text[i++] - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > 0xFFFFFFFFull) return 0;
  }
  if (i == digits) return 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // After the digits only spaces may follow: " 42 " is read as 42, "42x" is refused.
  if (i != text.size()) return 0;
  // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is refused as
  // signed.
  if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (lpTranslated != nullptr) *lpTranslated = TRUE;
  // A negative number comes back as its 32-bit pattern: "-5" gives 0xFFFFFFFB, which the caller
  // casts to int.
  return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  const HWND h = GetDlgItem(hDlg, nIDButton);
  if (h == nullptr) return FALSE;
  SendMessage(h, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  const HWND h = GetDlgItem(hDlg, nIDButton);
  // A missing control answers 0, the same as an unchecked one.
  return h != nullptr ? static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  // Runs over the ids, both ends included, and skips those without a control. A check id outside
  // the range clears the whole group.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (const HWND h = GetDlgItem(hDlg, id)) SendMessage(h, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const HWND h = GetDlgItem(hDlg, nIDDlgItem);
  return h != nullptr ? SendMessage(h, Msg, wParam, lParam) : 0;
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  // 0 means none is checked, so a group using 0 as an id could not be told apart from that.
  return 0;
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  // A null control starts the search at the first tab stop, or at the last when going back.
  return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}
