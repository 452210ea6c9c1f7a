// CWnd: the object side of a window, its window procedure and command routing.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/window/FrameWnd.h"
#include "platform/Internal.h"
#include "platform/window/Wnd.h"

// Ties each CWnd object to its window's node in the platform's tree: most methods look the node up
// by handle and read or change it, or hand m_hWnd to the global function of the same name. A
// message enters WindowProc, goes through OnWndMsg (commands, notifications, then the message map,
// then the control it is about), and what nobody took ends in DefWindowProc, which calls the class
// procedure kept in the node. Object and window point at each other, m_hWnd one way and the node's
// pWnd the other, and both must change together when a window changes objects. m_bAutoDelete says
// whether the object goes when its window does.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Requests a parent passes back to the control they are about when it does not handle them.
bool IsReflected(UINT message) {
  switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return true;
    default:
      // The colour requests are tested as one range, so this relies on their message numbers being
      // consecutive.
      return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  }
}

// Style bits drawn in the frame.
constexpr DWORD kFrameStyles = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL;

// Marks the frame as needing a repaint and draws nothing itself. A handle that names no window is
// ignored.
void FrameChanged(HWND h) {
  if (WndNode* n = NodeOf(h)) {
    n->ncDirty = true;
    State().paintPending = true;
  }
}

}  // namespace

CWnd::CWnd() = default;

// The derived part of the object is already gone here, so virtual calls made while the window is
// destroyed, the message map lookup included, land in CWnd's own versions. A derived class whose
// handlers must see WM_DESTROY has to destroy the window before this destructor runs.
CWnd::~CWnd() {
  if (m_hWnd != nullptr && NodeOf(m_hWnd) != nullptr) {
    // Destroying the window leads to PostNcDestroy, which would delete this object a second time
    // if the flag were still set.
    m_bAutoDelete = FALSE;  // being deleted already
    ::DestroyWindow(m_hWnd);
  }
  m_hWnd = nullptr;
}

// Answers the object attached to the window and makes no temporary one, so the result is also null
// for a window without an object. The caller does not own it.
CWnd* CWnd::FromHandle(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr ? n->pWnd : nullptr;
}

// When m_bAutoDelete is set the object may be gone by the time this returns, so the caller must
// not use it afterwards.
BOOL CWnd::DestroyWindow() { return m_hWnd != nullptr ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::PostNcDestroy() {
  // Nothing may touch the object after this. An override that does not call the base takes over
  // the decision to delete.
  if (m_bAutoDelete) delete this;
}

// Messages.

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return;
  // Handles are gathered first because a handler may destroy or reorder the children while the
  // loop runs. Since handles are not reused, one that died on the way simply receives nothing.
  std::vector<HWND> children;
  for (WndNode* c : n->children) children.push_back(c->hwnd);
  for (HWND c : children) {
    ::SendMessage(c, message, wParam, lParam);
    // The object is looked up after the message was sent, so a child that destroyed itself in its
    // handler is skipped. A child without an object gets the message, but its own children do not.
    if (bDeep)
      if (CWnd* child = FromHandle(c)) child->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The result from OnWndMsg counts only when it answers TRUE; otherwise the default behaviour
  // supplies it.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// The class procedure is read from the node, not from the object, so an object attached by
// SubclassWindow reaches the control's original behaviour without saving a previous procedure. A
// null procedure, or a window that is gone, means the platform's ::DefWindowProc.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WndNode* n = NodeOf(m_hWnd);
  return ::CallWindowProc(n != nullptr ? n->classProc : nullptr, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  // An object holds one window at a time, and the desktop window cannot be taken over.
  if (n == nullptr || m_hWnd != nullptr || n == State().desktop) return FALSE;
  CWnd* old = n->pWnd;
  n->pWnd = this;
  m_hWnd = hWnd;
  if (old != nullptr && old != this) {
    // Must come before the delete: the old object's destructor destroys a window it still holds,
    // which would be the one just taken over.
    old->m_hWnd = nullptr;
    if (old->m_bAutoDelete) delete old;
  }
  // Called last, when both pointers are set and the old object has let go, so an override can
  // already use the window.
  PreSubclassWindow();
  return TRUE;
}

void CWnd::PreSubclassWindow() {}

// Fails when the parent is null, or has no child with that id and an object. On success the
// control's previous object may have been deleted, so pointers obtained earlier from GetDlgItem
// for this id must be fetched again.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  CWnd* item = pParent != nullptr ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
  return item != nullptr && SubclassWindow(item->m_hWnd);
}

HWND CWnd::UnsubclassWindow() {
  const HWND h = m_hWnd;
  WndNode* n = NodeOf(h);
  // Refuses when the window is gone or another object has taken it over since.
  if (n == nullptr || n->pWnd != this) return nullptr;
  const WNDCLASSINFO* cls = FindWindowClass(n->className.c_str());
  // The class's factory gives back the kind of object the window would have had if created by
  // name; a class without one gets a bare CWnd.
  CWnd* plain = cls != nullptr && cls->pfnCreate != nullptr ? cls->pfnCreate() : new CWnd;
  // Nobody else keeps this object, so it has to delete itself with the window.
  plain->m_bAutoDelete = TRUE;
  plain->m_hWnd = h;
  n->pWnd = plain;
  m_hWnd = nullptr;
  return h;
}

// Finds the control a request is about, which each message names differently, and offers it the
// request through OnChildNotify. FALSE means no control was found or it declined, and *pResult is
// then left alone.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  HWND hChild = nullptr;
  switch (message) {
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // A menu item's request has no control behind it, so hChild stays null and the request is
      // not passed back.
      if (d != nullptr && d->CtlType != ODT_MENU) hChild = d->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      // This structure carries no window handle, so the control is found by its id among the
      // direct children.
      const auto* m = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      if (m != nullptr && m->CtlType != ODT_MENU)
        if (CWnd* item = GetDlgItem(static_cast<int>(m->CtlID))) hChild = item->m_hWnd;
      break;
    }
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      if (CWnd* item = GetDlgItem(static_cast<int>(wParam))) hChild = item->m_hWnd;
      break;
    default:
      // Scrolling by the window's own bars comes with a null lParam, which finds no control and
      // ends in FALSE.
      hChild = reinterpret_cast<HWND>(lParam);  // colours and scroll bars name the control
      break;
  }
  CWnd* pChild = FromHandle(hChild);
  // A request naming this very window is not sent back to it.
  if (pChild == nullptr || pChild == this) return FALSE;
  LRESULT result = 0;
  if (!pChild->OnChildNotify(message, wParam, lParam, &result)) return FALSE;
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Commands and notifications branch off before the message map is searched, so a map entry for
  // WM_COMMAND or WM_NOTIFY itself is not consulted here; their handlers are found through
  // OnCmdMsg.
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    // Kept in a local so that *pResult changes only when the notification was handled.
    LRESULT result = 0;
    if (!OnNotify(wParam, lParam, &result)) return FALSE;
    *pResult = result;
    return TRUE;
  }
  const bool ctlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  // The colour messages share the single map entry WM_CTLCOLOR; which one arrived is passed on in
  // call.nID.
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), ctlColor ? WM_CTLCOLOR : message);
  if (entry == nullptr) {
    // A map entry comes first: the control is asked here only when this window has no handler for
    // the request.
    if (IsReflected(message)) {
      LRESULT result = 0;
      if (ReflectChildNotify(message, wParam, lParam, &result)) {
        *pResult = result;
        return TRUE;
      }
    }
    return FALSE;
  }
  AFX_MSG_CALL call;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  // Turns the message into a control kind counted from zero: with the Win32 numbers,
  // WM_CTLCOLORSTATIC gives 0x0138 - 0x0132 = 6.
  if (ctlColor) call.nID = message - WM_CTLCOLORMSGBOX;
  *pResult = entry->pfn(this, call);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the id and the high word the notification code: wParam 0x030003E9 is code
  // 0x0300 from control 1001.
  const UINT nID = LOWORD(wParam);
  int nCode = HIWORD(wParam);
  const HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  if (hWndCtrl == nullptr) {
    // The high word tells a menu item (0) from an accelerator (1); replacing it lets both reach
    // the same command handler.
    nCode = CN_COMMAND;  // a menu item or an accelerator
  } else if (CWnd* pCtrl = FromHandle(hWndCtrl); pCtrl != nullptr && pCtrl != this) {
    // A control that takes its own notification ends the routing, and the parent's handlers do not
    // see it.
    if (pCtrl->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if (pNMHDR == nullptr) return FALSE;
  if (CWnd* pCtrl = FromHandle(pNMHDR->hwndFrom); pCtrl != nullptr && pCtrl != this)
    if (pCtrl->OnChildNotify(WM_NOTIFY, static_cast<WPARAM>(pNMHDR->idFrom), lParam, pResult)) return TRUE;
  // Command routing has one pointer for extras, so the result slot and the header travel together.
  // The struct lives on the stack and is valid during this call only.
  AFX_NOTIFY notify{pResult, pNMHDR};
  // Puts WM_NOTIFY in the high word so that a notification cannot match a WM_COMMAND code, which
  // fits in 16 bits. Code -2 becomes 0x004EFFFE: its low 16 bits are kept, and the handler reads
  // the full code from the header.
  const int nCode = static_cast<int>(MAKELONG(static_cast<WORD>(pNMHDR->code), static_cast<WORD>(WM_NOTIFY)));
  return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), nCode, &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// Tree.

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const {
  // The owner is stored as a handle, so one that has been destroyed is noticed and the parent
  // takes its place.
  if (m_hWndOwner != nullptr && IsWindow(m_hWndOwner)) return FromHandle(m_hWndOwner);
  return FromHandle(::GetParent(m_hWnd));
}

// Null, or an owner that has no window yet, clears the setting and brings the parent back.
void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd != nullptr ? pOwnerWnd->m_hWnd : nullptr; }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return FromHandle(::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetTopLevelParent() const {
  WndNode* top = TopLevelOf(NodeOf(m_hWnd));
  return top != nullptr ? top->pWnd : nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const {
  // The search starts above this window, so a frame does not answer itself. For a top-level window
  // ::GetParent gives the owner, so a dialog owned by a frame finds that frame.
  for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h))
    if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandle(h))) return frame;
  return nullptr;
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetDlgItem(int nID) const {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return nullptr;
  // Looks at direct children only and stops at the first match, so with duplicate ids the earlier
  // sibling wins.
  for (WndNode* c : n->children)
    if (c->IsChild() && c->id == static_cast<UINT_PTR>(nID)) return c->pWnd;
  return nullptr;
}

int CWnd::GetDlgCtrlID() const {
  WndNode* n = NodeOf(m_hWnd);
  return n != nullptr ? static_cast<int>(n->id) : 0;
}

int CWnd::SetDlgCtrlID(int nID) {
  WndNode* n = NodeOf(m_hWnd);
  // A top-level window has no id to set. The 0 answered then looks the same as a previous id of 0.
  if (n == nullptr || !n->IsChild()) return 0;
  const int old = static_cast<int>(n->id);
  n->id = static_cast<UINT_PTR>(nID);
  return old;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd); }

// Style, text.

DWORD CWnd::GetStyle() const {
  WndNode* n = NodeOf(m_hWnd);
  return n != nullptr ? n->style : 0;
}

DWORD CWnd::GetExStyle() const {
  WndNode* n = NodeOf(m_hWnd);
  return n != nullptr ? n->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return FALSE;
  // Bits named in both masks end up set, because adding comes after removing.
  const DWORD style = (n->style & ~dwRemove) | dwAdd;
  // FALSE also means that nothing changed; no message is sent and nFlags is not applied.
  if (style == n->style) return FALSE;
  // The exclusive or leaves the bits that differ: switching WS_VSCROLL marks the frame for
  // repainting, switching WS_TABSTOP does not.
  const bool frame = ((style ^ n->style) & kFrameStyles) != 0;
  STYLESTRUCT change{n->style, style};
  // Stored before the message goes out, so a WM_STYLECHANGED handler that reads the style sees the
  // new one; the old one is in the structure.
  n->style = style;
  if (frame) FrameChanged(m_hWnd);
  ::SendMessage(m_hWnd, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<std::intptr_t>(GWL_STYLE)),
                reinterpret_cast<LPARAM>(&change));
  // The handler may have destroyed the window, so it is checked again, by handle, as the node
  // pointer may be stale by now.
  if (nFlags != 0 && ::IsWindow(m_hWnd))
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return FALSE;
  const DWORD style = (n->exStyle & ~dwRemove) | dwAdd;
  if (style == n->exStyle) return FALSE;
  STYLESTRUCT change{n->exStyle, style};
  n->exStyle = style;
  // Unlike ModifyStyle, a change of any extended bit marks the frame.
  FrameChanged(m_hWnd);
  ::SendMessage(m_hWnd, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<std::intptr_t>(GWL_EXSTYLE)),
                reinterpret_cast<LPARAM>(&change));
  if (nFlags != 0 && ::IsWindow(m_hWnd)) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

void CWnd::SetWindowText(LPCSTR lpszString) {
  ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString != nullptr ? lpszString : ""));
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  if (nMaxCount <= 0 || lpszStringBuf == nullptr) return 0;
  // Leaves the caller a terminated empty string even when the window is gone and nobody answers
  // the message.
  lpszStringBuf[0] = '\0';
  return static_cast<int>(
      ::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpszStringBuf)));
}

std::string CWnd::GetWindowText() const {
  // One byte more than the length for the terminator: a text of 5 bytes gets a buffer of 6, and
  // the resize to the bytes copied brings it back to 5. A missing window gives an empty string.
  std::string text(static_cast<std::size_t>(GetWindowTextLength()) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(text.data(), static_cast<int>(text.size()))));
  return text;
}

int CWnd::GetWindowTextLength() const { return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0)); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? static_cast<HFONT>(*pFont) : nullptr),
                bRedraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

// Geometry.

void CWnd::GetWindowRect(RECT* pRect) const {
  WndNode* n = NodeOf(m_hWnd);
  *pRect = n != nullptr ? NodeScreenRect(n) : RECT{};
}

void CWnd::GetClientRect(RECT* pRect) const {
  // The client rectangle is stored with its own offset, so it is shifted to start at (0, 0): left
  // 3 and right 203 give a width of 200.
  WndNode* n = NodeOf(m_hWnd);
  *pRect = n != nullptr ? RECT{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top} : RECT{};
}

void CWnd::ClientToScreen(POINT* pPoint) const {
  WndNode* n = NodeOf(m_hWnd);
  // Without a window the point stays unchanged; the other three conversions do the same.
  if (n == nullptr) return;
  // This is the client area's place on the screen: with its corner at (104, 123), the client point
  // (10, 20) becomes (114, 143). ScreenToClient subtracts the same corner.
  const RECT c = NodeClientScreenRect(n);
  pPoint->x += c.left;
  pPoint->y += c.top;
}

void CWnd::ClientToScreen(RECT* pRect) const {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return;
  const RECT c = NodeClientScreenRect(n);
  OffsetRect(pRect, c.left, c.top);
}

void CWnd::ScreenToClient(POINT* pPoint) const {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return;
  const RECT c = NodeClientScreenRect(n);
  pPoint->x -= c.left;
  pPoint->y -= c.top;
}

void CWnd::ScreenToClient(RECT* pRect) const {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return;
  const RECT c = NodeClientScreenRect(n);
  OffsetRect(pRect, -c.left, -c.top);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::SetWindowPos(m_hWnd, nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const RECT& rect, BOOL bRepaint) {
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, POINT* lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

// Treats the rectangle as two points, (left, top) and (right, bottom), which relies on RECT
// keeping its members in that order.
void CWnd::MapWindowPoints(CWnd* pwndTo, RECT* lpRect) const {
  ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, reinterpret_cast<POINT*>(lpRect), 2);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  // HWND_TOP is null, so a pWndInsertAffer object without a window also means the top.
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  WndNode* n = NodeOf(m_hWnd);
  // The desktop window has no parent and cannot be centred.
  if (n == nullptr || n->parent == nullptr) return;
  RECT area;  // in the coordinates of the window's rectangle
  if (n->IsChild()) {
    area = RECT{0, 0, n->parent->client.right - n->parent->client.left, n->parent->client.bottom - n->parent->client.top};
  } else {
    // An alternate owner replaces the real one for top-level windows; a child is centred in its
    // parent whatever is passed. An owner that is hidden or missing is replaced by the whole
    // screen.
    WndNode* over = pAlternateOwner != nullptr ? NodeOf(pAlternateOwner->m_hWnd) : NodeOf(n->owner);
    area = over != nullptr && NodeVisible(over) ? NodeScreenRect(over) : RECT{0, 0, State().screenWidth, State().screenHeight};
  }
  const int w = n->rect.right - n->rect.left;
  const int h = n->rect.bottom - n->rect.top;
  // Centres by the sum of the edges: an area from 200 to 800 and a width of 200 give (1000 - 200)
  // / 2 = 400, so the window spans 400 to 600.
  int x = (area.left + area.right - w) / 2;
  int y = (area.top + area.bottom - h) / 2;
  if (!n->IsChild()) {  // stay on the screen
    // The limit at 0 is applied last, so a window larger than the screen keeps its left edge
    // visible: width 1000 on a screen of 800 gives min(x, -200), then 0.
    x = std::max(0, std::min(x, State().screenWidth - w));
    y = std::max(0, std::min(y, State().screenHeight - h));
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }

// State.

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// Painting and colour.

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(const RECT* pRect, BOOL bErase) { ::InvalidateRect(m_hWnd, pRect, bErase); }
void CWnd::ValidateRect(const RECT* pRect) { ::ValidateRect(m_hWnd, pRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
HDC CWnd::BeginPaint(PAINTSTRUCT* pPaint) { return ::BeginPaint(m_hWnd, pPaint); }
void CWnd::EndPaint(const PAINTSTRUCT* pPaint) { ::EndPaint(m_hWnd, pPaint); }

void CWnd::SetBackgroundColor(COLORREF color) {
  // Only stores the colour; what is already on the screen stays until the window is next erased.
  if (WndNode* n = NodeOf(m_hWnd)) n->background = color;
}

COLORREF CWnd::GetBackgroundColor() const {
  WndNode* n = NodeOf(m_hWnd);
  return n != nullptr ? n->background : CLR_NONE;
}

void CWnd::FillSolidRect(const RECT* pRect, COLORREF color) {
  WndNode* n = NodeOf(m_hWnd);
  if (n == nullptr) return;
  RECT limit = pRect != nullptr ? *pRect : RECT{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  const RECT c = NodeClientScreenRect(n);
  // VisibleRects works in screen coordinates. It collects the parts of the window that show inside
  // the limit, and just those are filled, so a fully covered window draws nothing. The invalid
  // area is not changed, so a paint still waiting can draw over the fill.
  OffsetRect(&limit, c.left, c.top);
  std::vector<RECT> rects;
  VisibleRects(n, true, limit, rects);
  ScreenFillRects(rects, color);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

void CWnd::ScrollWindow(int xAmount, int yAmount, const RECT* lpRect, const RECT* lpClipRect) {
  ::ScrollWindowEx(m_hWnd, xAmount, yAmount, lpRect, lpClipRect, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

int CWnd::ScrollWindowEx(int dx, int dy, const RECT* lpRectScroll, const RECT* lpRectClip, CRgn* prgnUpdate,
                         RECT* lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                          prgnUpdate != nullptr ? static_cast<HRGN>(*prgnUpdate) : nullptr, lpRectUpdate, flags);
}

// Timers.

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  // Without this check a null handle would ask for a timer that belongs to no window.
  return m_hWnd != nullptr ? ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_hWnd != nullptr ? ::KillTimer(m_hWnd, nIDEvent) : FALSE; }

// Handlers of the base.

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The base handlers ignore their arguments: Default passes on the message being handled with its
// original parameters. A derived handler that changes an argument before calling the base
// therefore does not change what the default behaviour receives.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSetFont(CFont*, BOOL) { Default(); }

void CWnd::CalcWindowRect(RECT* lpClientRect, UINT nAdjustType) {
  DWORD exStyle = GetExStyle();
  // Works on a copy, so the window's own style is untouched. The FALSE below means that a menu bar
  // is not counted either.
  if (nAdjustType == adjustBorder) exStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle() & ~(WS_HSCROLL | WS_VSCROLL), FALSE, exStyle);
}

// Only pop-ups owned directly by this window count. A disabled one is passed over, such as a
// dialog that has a modal dialog of its own open.
CWnd* CWnd::GetLastActivePopup() const {
  WndNode* n = NodeOf(m_hWnd);
  WndNode* desktop = State().desktop;
  if (n == nullptr || desktop == nullptr) return nullptr;
  // Top-level windows are kept topmost first: the first visible one it owns was active last.
  for (WndNode* t : desktop->children)
    if (t->owner == m_hWnd && NodeVisible(t) && NodeEnabled(t) && t->pWnd != nullptr) return t->pWnd;
  return n->pWnd;
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  if (!PlatformReady()) return nullptr;
  COLORREF background = CLR_NONE;
  LOGBRUSH brush{};
  // Only a solid brush yields a background colour. With a patterned or unreadable brush the colour
  // stays CLR_NONE and the class does not erase.
  if (hbrBackground != nullptr && ::GetObject(hbrBackground, sizeof brush, &brush) == sizeof brush &&
      brush.lbStyle == BS_SOLID)
    background = brush.lbColor;
  char name[96];
  // The name is the key under which equal attribute sets share one class. It holds the brush's
  // colour, not its handle, so two solid brushes of one colour give the same class: style 3 with
  // white starts "Afx:3:" and has "00ffffff" as its third value. Cursor and icon have no field in
  // WNDCLASSINFO and count only here.
  std::snprintf(name, sizeof name, "Afx:%x:%p:%08x:%p", nClassStyle, static_cast<void*>(hCursor),
                static_cast<unsigned>(background), static_cast<void*>(hIcon));
  // Has to come before registering, because a name already taken is refused.
  if (const WNDCLASSINFO* cls = FindWindowClass(name)) return cls->lpszClassName;
  // Registered without a factory, so windows of this class are made on an existing object with
  // CWnd::CreateEx, not by name with CreateWindowEx.
  if (!RegisterWindowClass(WNDCLASSINFO{name, nClassStyle, background, nullptr, nullptr})) return nullptr;
  // Looked up again to answer the registered class's own name pointer, since the local array is
  // gone after the return.
  const WNDCLASSINFO* cls = FindWindowClass(name);
  return cls != nullptr ? cls->lpszClassName : nullptr;
}
