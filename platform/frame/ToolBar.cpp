// Toolbars: buttons, their pictures, layout, drawing, the mouse, update handlers, tips and
// fly-by texts.
#include "platform/frame/ToolBar.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/window/Look.h"
#include "platform/window/Resource.h"
#include "platform/frame/FrameInternal.h"

// Runs a bar of picture buttons from one list of buttons and two indexes into it, the hot button
// and the one held down. LayOutButtons works out the rectangles that hit testing, painting and
// tips all read, so a change that moves buttons has to go through it. Pictures are cut from a
// strip at the current image size, which must therefore be set before the bitmap. A click runs
// from OnLButtonDown through the mouse capture to OnLButtonUp, which sends WM_COMMAND to the
// owner. On idle, OnUpdateCmdUI lets command handlers change the button styles through CToolCmdUI.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr int kSeparator = 8;     // a separator's room along the bar
constexpr UINT_PTR kHotTimer = 0xE001;  // watches for the mouse leaving the bar
// In milliseconds: roughly how long a button can stay hot after the mouse has left.
constexpr UINT kHotPoll = 100;
}  // namespace

// A button's state for its update handler.
class CToolCmdUI : public CCmdUI {
 public:
  CToolBar* m_pBar = nullptr;
  void Enable(BOOL bOn = TRUE) override {
    m_bEnableChanged = TRUE;
    const UINT style = m_pBar->GetButtonStyle(static_cast<int>(m_nIndex));
    const UINT next = bOn ? style & ~TBBS_DISABLED : style | TBBS_DISABLED;
    // Giving up the capture makes OnCaptureChanged drop the press, so letting go of the mouse over
    // a button disabled meanwhile sends no command.
    if (!bOn && m_pBar->m_iCapture == static_cast<int>(m_nIndex)) ReleaseCapture();
    m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), next);
  }
  // Both check bits are cleared first, so 1 and 2 exclude each other and any other value means
  // unchecked.
  void SetCheck(int nCheck = 1) override {
    UINT style = m_pBar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    // Stays set afterwards: from the first SetCheck on, OnLButtonUp flips the check itself before
    // it sends the command.
    style |= TBBS_CHECKBOX;
    if (nCheck == 1) style |= TBBS_CHECKED;
    if (nCheck == 2) style |= TBBS_INDETERMINATE;
    m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), style);
  }
  void SetText(LPCSTR) override {}  // buttons have no text
};

CToolBar::CToolBar() { SetBorders(4, 4, 4, 4); }

CToolBar::~CToolBar() {
  // The window goes first, so that no paint can come for pictures already freed.
  DestroyWindow();
  FreeImages();
}

void CToolBar::FreeImages() {
  for (HBITMAP b : m_images) DeleteObject(b);
  // Entries are null for pictures that have not yet been needed in their disabled form.
  for (HBITMAP b : m_disabled)
    if (b != nullptr) DeleteObject(b);
  m_images.clear();
  m_disabled.clear();
}

// Makes the greyed picture on first use and keeps it. The cache owns the bitmap, so a caller must
// not delete it; an image index out of range gives null.
HBITMAP CToolBar::DisabledImage(int image) {
  if (image < 0 || static_cast<std::size_t>(image) >= m_images.size()) return nullptr;
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  // The pictures are drawn onto the face colour, so a change of system colours makes the whole
  // cache stale.
  if (face != m_disabledFace) {
    for (HBITMAP& b : m_disabled)
      if (b != nullptr) DeleteObject(b);
    m_disabled.assign(m_images.size(), nullptr);
    m_disabledFace = face;
  }
  // FreeImages empties the cache but leaves m_disabledFace, so after a new strip the size has to
  // be restored here.
  if (m_disabled.size() != m_images.size()) m_disabled.resize(m_images.size(), nullptr);
  HBITMAP& made = m_disabled[static_cast<std::size_t>(image)];
  if (made == nullptr) {
    made = CreateBitmap(m_sizeImage.cx + 1, m_sizeImage.cy + 1, 1, 32, nullptr);  // the emboss reaches one further
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, made);
    RECT all{0, 0, m_sizeImage.cx + 1, m_sizeImage.cy + 1};
    FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
    DrawBitmapState(dc, m_images[static_cast<std::size_t>(image)], 0, 0, TRUE);
    // A bitmap can be selected into only one device context at a time, so it has to be released
    // here before DoPaint can draw from it.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  return made;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // Set before CreateEx because OnCreate runs inside that call and reads CBRS_TOOLTIPS from it.
  m_dwStyle = dwStyle & CBRS_ALL;
  return CreateEx(0, nullptr, "", (dwStyle & ~CBRS_ALL) | WS_CHILD, 0, 0, 0, 0,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

int CToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_dwStyle & CBRS_TOOLTIPS) m_toolTip.Create(this);
  return 0;
}

void CToolBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
  // Before the window exists there is nothing to change; OnCreate makes the tip window from the
  // style later.
  if (m_hWnd == nullptr) return;
  const DWORD changed = dwOldStyle ^ dwNewStyle;
  if (changed & CBRS_TOOLTIPS) {
    if (dwNewStyle & CBRS_TOOLTIPS)
      m_toolTip.Create(this);
    else
      m_toolTip.DestroyWindow();
  }
  // Has to follow the creation of the tip window, since LayOutButtons is what registers the
  // buttons with it.
  if (changed & (CBRS_TOOLTIPS | CBRS_ALIGN_ANY | CBRS_FLOATING)) LayOutButtons();  // tools, orientation, gripper
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  const ToolBarTemplate* t = FindToolBarTemplate(nIDResource);
  if (t == nullptr) return FALSE;
  m_sizeImage = CSize(t->cxImage, t->cyImage);
  // The 7 extra pixels leave room for the edges and the pressed shift: a 16 by 15 picture gets a
  // button of 23 by 22.
  m_sizeButton = CSize(t->cxImage + 7, t->cyImage + 7);
  // SetBitmap cuts at the size set above. If the bitmap fails to load, the answer is FALSE but the
  // new buttons are already in place.
  if (!SetButtons(t->items, t->itemCount) || !LoadBitmap(nIDResource)) return FALSE;
  return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
  const auto strip = static_cast<HBITMAP>(
      LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  if (strip == nullptr) return FALSE;
  const BOOL ok = SetBitmap(strip);
  // SetBitmap copies the pictures out, so the strip is no longer needed whether it succeeded or
  // not.
  DeleteObject(strip);
  return ok;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
  BITMAP bm;
  // A width of 0 would keep the loop below from ever ending. Failing here, before FreeImages,
  // leaves the old pictures in use.
  if (hbmImageWell == nullptr || GetObject(hbmImageWell, sizeof bm, &bm) == 0 || m_sizeImage.cx <= 0) return FALSE;
  FreeImages();
  HDC src = CreateCompatibleDC(nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  const HGDIOBJ oldSrc = SelectObject(src, hbmImageWell);
  // Only whole pictures are taken: a strip 100 wide at 16 a picture gives 6, and the last 4
  // columns are ignored.
  for (int x = 0; x + m_sizeImage.cx <= bm.bmWidth; x += m_sizeImage.cx) {
    const HBITMAP piece = CreateBitmap(m_sizeImage.cx, m_sizeImage.cy, 1, 32, nullptr);
    const HGDIOBJ oldDst = SelectObject(dst, piece);
    BitBlt(dst, 0, 0, m_sizeImage.cx, m_sizeImage.cy, src, x, 0, SRCCOPY);
    SelectObject(dst, oldDst);
    m_images.push_back(piece);
  }
  SelectObject(src, oldSrc);
  DeleteDC(src);
  DeleteDC(dst);
  Invalidate();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || (nIDCount > 0 && lpIDArray == nullptr)) return FALSE;
  m_buttons.clear();
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    Button b;
    b.id = lpIDArray[i];
    if (b.id == ID_SEPARATOR) {
      b.style = TBBS_SEPARATOR;
    } else {
      // Separators use up no picture: a button, a separator and a button get images 0, none and 1.
      b.image = image++;
    }
    m_buttons.push_back(b);
  }
  // Both indexes pointed into the old list and could lie beyond the end of the new one.
  m_iHot = m_iCapture = -1;
  LayOutButtons();
  return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;  // the images are cut at this size from the next bitmap on
  LayOutButtons();
  // A floating bar's frame is sized around the buttons, so it has to be laid out again at once; a
  // docked bar gets no layout request here.
  if (IsFloating())
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].id : 0;
}

void CToolBar::GetItemRect(int nIndex, RECT* lpRect) const {
  if (lpRect == nullptr) return;
  *lpRect = nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].rect : RECT{};
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Button& b = m_buttons[static_cast<std::size_t>(nIndex)];
  if (b.style == nStyle) return;
  // Only these two bits change the room a button takes; for the others it is enough to repaint
  // that button.
  const bool relayout = ((b.style ^ nStyle) & (TBBS_SEPARATOR | TBBS_HIDDEN)) != 0;
  b.style = nStyle;
  if (relayout)
    LayOutButtons();
  else
    InvalidateButton(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = nStyle = 0;
    iImage = -1;
    return;
  }
  const Button& b = m_buttons[static_cast<std::size_t>(nIndex)];
  nID = b.id;
  nStyle = b.style;
  iImage = b.image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Button& b = m_buttons[static_cast<std::size_t>(nIndex)];
  b.id = nID;
  b.style = nStyle;
  b.image = iImage;
  // Lays out in any case, because a new id or style also changes which tip belongs to the
  // rectangle.
  LayOutButtons();
}

// Disabled buttons are found too, so callers must test TBBS_DISABLED themselves; separators and
// hidden buttons count as empty bar.
int CToolBar::HitTest(CPoint point) const {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const Button& b = m_buttons[i];
    if ((b.style & (TBBS_SEPARATOR | TBBS_HIDDEN)) == 0 && PtInRect(&b.rect, point)) return static_cast<int>(i);
  }
  return -1;
}

// Example: three buttons of 23 by 22 and a separator, lying flat without gripper and with borders
// of 4, take 3 × 23 + 8 + 8 = 85 by 30.
CSize CToolBar::SizeOf(BOOL bHorz, bool gripper) const {
  int along = 0;
  for (const Button& b : m_buttons) {
    if (b.style & TBBS_HIDDEN) continue;
    along += (b.style & TBBS_SEPARATOR) ? kSeparator : (bHorz ? m_sizeButton.cx : m_sizeButton.cy);
  }
  const int grip = gripper ? kGripperSize : 0;
  if (bHorz) return CSize(m_cxLeftBorder + grip + along + m_cxRightBorder, m_cyTopBorder + m_sizeButton.cy + m_cyBottomBorder);
  return CSize(m_cxLeftBorder + m_sizeButton.cx + m_cxRightBorder, m_cyTopBorder + grip + along + m_cyBottomBorder);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = SizeOf(bHorz, m_dwDockStyle != 0 || (m_dwStyle & CBRS_GRIPPER) != 0);
  // 32767 stands for as much room as there is along the bar; the size across it stays as computed.
  if (bStretch) {
    if (bHorz)
      size.cx = 32767;
    else
      size.cy = 32767;
  }
  return size;
}

// The length asked for is not used, so a floating bar is a single row or column and does not wrap.
CSize CToolBar::CalcDynamicLayout(int, DWORD nMode) {
  if (nMode & (LM_HORZDOCK | LM_VERTDOCK)) return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZDOCK) != 0);
  return SizeOf((nMode & LM_HORZ) != 0, false);  // floating: no gripper, its frame is held instead
}

void CToolBar::LayOutButtons() {
  const BOOL horz = IsHorizontal();
  // The rectangle is oversized on purpose: only its left and top are used, so the buttons' places
  // depend on the borders and gripper, not on the window's size.
  CRect inside(0, 0, 32767, 32767);
  CalcInsideRect(inside, horz);
  int at = horz ? inside.left : inside.top;
  for (Button& b : m_buttons) {
    if (b.style & TBBS_HIDDEN) {
      // An empty rectangle keeps a hidden button from being hit or invalidated, and the buttons
      // after it close up.
      b.rect = RECT{};
      continue;
    }
    const int extent = (b.style & TBBS_SEPARATOR) ? kSeparator : (horz ? m_sizeButton.cx : m_sizeButton.cy);
    b.rect = horz ? RECT{at, inside.top, at + extent, inside.top + m_sizeButton.cy}
                  : RECT{inside.left, at, inside.left + m_sizeButton.cx, at + extent};
    at += extent;
  }
  if (m_toolTip.m_hWnd != nullptr) {
    // The tip window was given the old rectangles, so the tools are removed and added anew. The
    // callback text makes it ask through TTN_NEEDTEXT, which OnNotify answers.
    for (const Button& b : m_buttons) m_toolTip.DelTool(this, b.id);
    for (const Button& b : m_buttons)
      if (b.id != ID_SEPARATOR && !(b.style & (TBBS_SEPARATOR | TBBS_HIDDEN))) m_toolTip.AddTool(this, LPSTR_TEXTCALLBACK, &b.rect, b.id);
  }
  Invalidate();
}

void CToolBar::InvalidateButton(int nIndex) {
  if (m_hWnd == nullptr || nIndex < 0 || nIndex >= GetCount()) return;
  InvalidateRect(&m_buttons[static_cast<std::size_t>(nIndex)].rect, FALSE);
}

void CToolBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  LayOutButtons();
}

// A press on a button, even a disabled one, must not start dragging the bar.
BOOL CToolBar::CanDragAt(CPoint point) const { return HitTest(point) < 0 && CControlBar::CanDragAt(point); }

void CToolBar::DoPaint(CDC* pDC) {
  CControlBar::DoPaint(pDC);
  const HDC hdc = pDC->m_hDC;
  const BOOL horz = IsHorizontal();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const Button& b = m_buttons[i];
    if (b.style & TBBS_HIDDEN) continue;
    RECT r = b.rect;
    if (b.style & TBBS_SEPARATOR) {
      RECT line = horz ? RECT{(r.left + r.right) / 2 - 1, r.top + 2, (r.left + r.right) / 2 + 1, r.bottom - 2}
                       : RECT{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
      DrawEdge(hdc, &line, EDGE_ETCHED, horz ? BF_LEFT : BF_TOP);
      continue;
    }
    const int index = static_cast<int>(i);
    const bool disabled = (b.style & TBBS_DISABLED) != 0;
    // A held button looks pressed only while the mouse is over it, which shows whether letting go
    // would send the command.
    const bool pressed = (b.style & TBBS_PRESSED) != 0 || (index == m_iCapture && m_bCaptureInside);
    const bool checked = (b.style & (TBBS_CHECKED | TBBS_INDETERMINATE)) != 0;
    const bool hot = index == m_iHot && !disabled;
    if (checked && !pressed) {
      RECT inner = r;
      InflateRect(&inner, -1, -1);
      FillRect(hdc, &inner, GetSysColorBrush(COLOR_3DLIGHT));
    }
    if (pressed || checked)
      DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (hot)
      DrawEdge(hdc, &r, BDR_RAISEDINNER, BF_RECT);
    if (b.image >= 0 && static_cast<std::size_t>(b.image) < m_images.size()) {
      // Moves the picture one pixel down and right so that it seems to sink with the edge.
      const int shift = pressed || checked ? 1 : 0;
      const int x = r.left + (r.right - r.left - m_sizeImage.cx) / 2 + shift;
      const int y = r.top + (r.bottom - r.top - m_sizeImage.cy) / 2 + shift;
      if (!disabled) {
        DrawBitmapState(hdc, m_images[static_cast<std::size_t>(b.image)], x, y, FALSE);
      } else if (HBITMAP embossed = DisabledImage(b.image)) {
        // Drawn with the plain state, since DisabledImage has already put the embossing into the
        // bitmap.
        DrawBitmapState(hdc, embossed, x, y, FALSE);
      }
    }
  }
}

void CToolBar::SetHot(int nIndex) {
  // Mouse moves and the timer call this over and over; without the test the owner would get the
  // same message string each time.
  if (nIndex == m_iHot) return;
  const int old = m_iHot;
  m_iHot = nIndex;
  InvalidateButton(old);
  InvalidateButton(nIndex);
  if (m_dwStyle & CBRS_FLYBY) {
    if (CWnd* owner = GetOwner()) {
      if (nIndex >= 0)
        owner->SendMessage(WM_SETMESSAGESTRING, m_buttons[static_cast<std::size_t>(nIndex)].id);
      else
        owner->SendMessage(WM_POPMESSAGESTRING);
    }
  }
  // Once the mouse is outside, the bar gets no more moves, so a timer has to notice; it runs only
  // while a button is hot.
  if (nIndex >= 0)
    SetTimer(kHotTimer, kHotPoll);
  else
    KillTimer(kHotTimer);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  const int i = HitTest(point);
  if (i >= 0) {
    // The click is swallowed: passing it to the base class could begin a drag from a disabled
    // button.
    if (m_buttons[static_cast<std::size_t>(i)].style & TBBS_DISABLED) return;
    m_iCapture = i;
    m_bCaptureInside = true;
    // With the capture the bar also gets the release when it happens outside the window.
    SetCapture();
    InvalidateButton(i);
    return;
  }
  CControlBar::OnLButtonDown(nFlags, point);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  // A press comes first, then a drag of the bar, then hot tracking; during the first two the hot
  // button stays as it was.
  if (m_iCapture >= 0) {
    const bool inside = PtInRect(&m_buttons[static_cast<std::size_t>(m_iCapture)].rect, point) != 0;
    if (inside != m_bCaptureInside) {
      m_bCaptureInside = inside;
      InvalidateButton(m_iCapture);
    }
    return;
  }
  if (IsDragging()) {
    CControlBar::OnMouseMove(nFlags, point);
    return;
  }
  const int i = HitTest(point);
  SetHot(i >= 0 && !(m_buttons[static_cast<std::size_t>(i)].style & TBBS_DISABLED) ? i : -1);
  CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_iCapture < 0) {
    CControlBar::OnLButtonUp(nFlags, point);
    return;
  }
  const int i = m_iCapture;
  const bool inside = PtInRect(&m_buttons[static_cast<std::size_t>(i)].rect, point) != 0;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for a lost
  // press.
  m_iCapture = -1;
  m_bCaptureInside = false;
  if (GetCapture() == this) ReleaseCapture();
  InvalidateButton(i);
  Button& b = m_buttons[static_cast<std::size_t>(i)];
  if (!inside || (b.style & TBBS_DISABLED)) return;
  if (b.style & TBBS_CHECKBOX) {
    // Flipped before the command goes out, so the owner's handler already finds the new state.
    b.style ^= TBBS_CHECKED;
    InvalidateButton(i);
  }
  // The owner may rebuild the buttons or destroy the bar while it handles the command, so b and
  // the members are not used after the message is sent.
  const UINT id = b.id;
  if (CWnd* owner = GetOwner())
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

// Losing the capture to another window cancels the press: the button comes up again and no command
// is sent.
void CToolBar::OnCaptureChanged(CWnd* pWnd) {
  if (m_iCapture >= 0 && pWnd != this) {
    const int i = m_iCapture;
    m_iCapture = -1;
    m_bCaptureInside = false;
    InvalidateButton(i);
  }
  CControlBar::OnCaptureChanged(pWnd);
}

void CToolBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHotTimer) {
    CControlBar::OnTimer(nIDEvent);
    return;
  }
  POINT cursor;
  GetCursorPos(&cursor);
  if (WindowFromPoint(cursor) != m_hWnd || m_iCapture >= 0) {
    // While a button is held the hot state is left alone and the timer keeps running, so the check
    // is made again after the release.
    if (m_iCapture < 0) SetHot(-1);
    return;
  }
  CPoint p = cursor;
  ScreenToClient(&p);
  const int i = HitTest(p);
  SetHot(i >= 0 && !(m_buttons[static_cast<std::size_t>(i)].style & TBBS_DISABLED) ? i : -1);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state;
  state.m_pBar = this;
  for (int i = 0; i < GetCount(); ++i) {
    const Button& b = m_buttons[static_cast<std::size_t>(i)];
    // Separators have no command to update; hidden buttons are still updated, so their state is
    // right when they are shown.
    if (b.style & TBBS_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = b.id;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The tip window does not see the bar's mouse messages by itself, so they are passed on before
  // the bar handles them.
  if (m_toolTip.m_hWnd != nullptr && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))) {
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    GetCursorPos(&msg.pt);
    m_toolTip.RelayEvent(&msg);
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

BOOL CToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr != nullptr && hdr->code == TTN_NEEDTEXT && hdr->hwndFrom == m_toolTip.m_hWnd) {
    auto* t = reinterpret_cast<TOOLTIPTEXT*>(lParam);
    std::string tip;
    // Field 1 is what follows the first line break in the command's string: "Open a file\nOpen"
    // gives the tip "Open". Without a string the tip is empty.
    if (const char* text = FindStringResource(static_cast<UINT>(hdr->idFrom))) AfxExtractSubString(tip, text, 1);
    const std::size_t len = FitTextBytes(tip.data(), tip.size(), sizeof t->szText - 1);
    std::memcpy(t->szText, tip.data(), len);
    t->szText[len] = '\0';
    // Points into the structure itself, because the local string is gone by the time the tip
    // window reads the text.
    t->lpszText = t->szText;
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CControlBar::OnNotify(wParam, lParam, pResult);
}
