// The visual-object control and its window class.
#include "framework/visual/VOCtrl.h"

#include <unordered_map>

namespace {

// The style bits of every "VOCtrl" window, so that an object taking a window over finds them.
std::unordered_map<HWND, DWORD>& ControlStyles() {
  // Entries are keyed by window handle and live from WM_NCCREATE to WM_NCDESTROY, independent of
  // the object attached to the window.
  static std::unordered_map<HWND, DWORD> styles;
  return styles;
}

// RegisterClass uses this address to recognise its own registration.
CWnd* MakeTemplateControl() { return new CVOCtrl; }

}  // namespace

IMPLEMENT_DYNCREATE(CVOCtrl, CVOWindow)

BEGIN_MESSAGE_MAP(CVOCtrl, CVOWindow)
  ON_MESSAGE(WM_NCCREATE, OnNcCreateMessage)
  ON_MESSAGE(WM_NCDESTROY, OnNcDestroyMessage)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CVOCtrl::RegisterClass() {
  if (const WNDCLASSINFO* cls = FindWindowClass(kClassName)) return cls->pfnCreate == &MakeTemplateControl;
  return RegisterWindowClass(WNDCLASSINFO{kClassName, CS_DBLCLKS, CLR_NONE, &MakeTemplateControl, nullptr});
}

void CVOCtrl::PostNcDestroy() {
  // Only the control the class made for a template deletes itself.
  if (m_bAutoDelete && !m_bDeleting) delete this;
}

void CVOCtrl::PreSubclassWindow() {
  // A window taken over had its WM_NCCREATE earlier, under another object, so its id and style
  // bits are fetched here. Without an entry m_dwControlStyle stays as it was.
  m_nWindowId = static_cast<UINT>(GetDlgCtrlID());
  if (auto it = ControlStyles().find(m_hWnd); it != ControlStyles().end()) m_dwControlStyle = it->second;
}

LRESULT CVOCtrl::OnNcCreateMessage(WPARAM wParam, LPARAM lParam) {
  if (const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam)) {
    m_dwControlStyle = static_cast<DWORD>(cs->style) & 0xFFFF;
    // For a child window hMenu holds the control id.
    m_nWindowId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs->hMenu));
    ModifyStyle(0xFFFF, 0);
    // SetControlStyle changes only the member, so an object taking the window over later finds the
    // creation bits.
    ControlStyles()[m_hWnd] = m_dwControlStyle;
  }
  return DefWindowProc(WM_NCCREATE, wParam, lParam);
}

LRESULT CVOCtrl::OnNcDestroyMessage(WPARAM wParam, LPARAM lParam) {
  // The system reuses window handles; an entry left behind would give its bits to an unrelated
  // window.
  ControlStyles().erase(m_hWnd);
  return DefWindowProc(WM_NCDESTROY, wParam, lParam);
}

LRESULT CVOCtrl::AskParent(UINT message, void* pAnswer) {
  // Without a parent the result is 0, which callers treat as no answer. The message is sent, not
  // posted, so pAnswer may point to a caller's local variable.
  const HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  if (parent == nullptr) return 0;
  return ::SendMessage(parent, message, static_cast<WPARAM>(m_nWindowId), reinterpret_cast<LPARAM>(pAnswer));
}

LRESULT CVOCtrl::OnUpdateHint(int nHint, LPARAM a, LPARAM b, LPARAM c) {
  // The hint lives on the stack, so the parent may use its address only while it handles the
  // message.
  VOUPDATEHINT hint{nHint, a, b, c};
  return AskParent(VOCM_UPDATEHINT, &hint);
}

// Rebuilds started inside CVOWindow, after a view move for example, thus reach the parent as a
// hint.
BOOL CVOCtrl::RebuildVOs() { return OnUpdateHint(VOHINT_REBUILD, 0, 0, 0) != 0; }

CDIB* CVOCtrl::GetImage() {
  if (m_dwControlStyle & VOCS_ASKIMAGE) {
    CDIB* image = nullptr;
    // Both a non-zero answer and a pointer are needed; otherwise the base class's image is used.
    if (AskParent(VOCM_GETIMAGE, &image) != 0 && image != nullptr) return image;
  }
  return CVOWindow::GetImage();
}

CVisualObjectList* CVOCtrl::GetVOList() {
  if (m_dwControlStyle & VOCS_ASKVOLIST) {
    CVisualObjectList* list = nullptr;
    if (AskParent(VOCM_GETVOLIST, &list) != 0 && list != nullptr) return list;
  }
  return CVOWindow::GetVOList();
}

void CVOCtrl::NotifyParent(WORD nCode, CPoint point) {
  if (!(m_dwControlStyle & VOCS_NOTIFY) || m_hWnd == nullptr) return;
  const HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return;
  // With the view at (100, 50), client point (10, 5) is image point (110, 55).
  const int x = point.x + m_rcView.left, y = point.y + m_rcView.top;
  LPARAM lParam = 0;
  if (m_dwControlStyle & VOCS_NOTIFYOBJECT) {
    // The object under the mouse in the list the control shows.
    CVisualObjectList* list = GetVOList();
    // FindAt takes the limit by pointer, and null stands for none.
    const int* maxZ = m_nHitTestMaxZ != kNoHitLimit ? &m_nHitTestMaxZ : nullptr;
    lParam = reinterpret_cast<LPARAM>(list != nullptr ? list->FindAt(x, y, maxZ) : nullptr);
  } else {
    // Each coordinate keeps its low 16 bits: (110, 55) is sent as 0x0037006E.
    lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  }
  ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_nWindowId), nCode), lParam);
}

void CVOCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // The parent is told before the base class acts, and its answer is not looked at, so it cannot
  // hold that handling back.
  NotifyParent(VOCN_LBUTTONDOWN, point);
  CVOWindow::OnLButtonDown(nFlags, point);
}

void CVOCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  NotifyParent(VOCN_LBUTTONUP, point);
  CVOWindow::OnLButtonUp(nFlags, point);
}

void CVOCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  NotifyParent(VOCN_RBUTTONDOWN, point);
  CVOWindow::OnRButtonDown(nFlags, point);
}

void CVOCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  NotifyParent(VOCN_LBUTTONDBLCLK, point);
  CVOWindow::OnLButtonDblClk(nFlags, point);
}

void CVOCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  NotifyParent(VOCN_MOUSEMOVE, point);
  CVOWindow::OnMouseMove(nFlags, point);
}
