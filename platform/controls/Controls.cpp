// What the controls share: their parent's colours and background, their font, notices.
#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/controls/ToolTip.h"

// Gives controls one shared way to take colours, background and font, to report to their parent,
// and to handle rows, cells and typed bytes. A control that paints asks ControlColors for a brush,
// hands it to FillControlBackground and selects its font with SelectControlFont, whose answer it
// must select back at the end. Both ways of notifying use SendMessage, so the parent's handler
// runs to its end before the control goes on, and may have destroyed the control by then.
// RegisterControlClasses has to run before a control of these classes is created.
void RegisterControlClasses() {
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterScrollBarClass();
  RegisterProgressClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterHeaderClass();
  RegisterListViewClass();
  RegisterTabClass();
  RegisterTrackBarClass();
  RegisterUpDownClass();
  RegisterToolTipClass();
}

HBRUSH ControlColors(HWND hCtl, HDC hdc, UINT message) {
  const HWND parent = GetParent(hCtl);
  HBRUSH brush = nullptr;
  if (parent != nullptr) brush = reinterpret_cast<HBRUSH>(SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc),
                                                                       reinterpret_cast<LPARAM>(hCtl)));
  // When the parent answers no brush, the default colours are asked for on the parent's behalf, or
  // on the control's own when it has no parent.
  if (brush == nullptr)
    brush = reinterpret_cast<HBRUSH>(DefWindowProc(parent != nullptr ? parent : hCtl, message,
                                                   reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hCtl)));
  return brush;
}

bool IsHollowBrush(HBRUSH brush) {
  const BrushObject* b = FindBrush(brush);
  // A null or unknown handle counts as not hollow, so a caller tests for null itself.
  return b != nullptr && b->style == BS_NULL;
}

void DrawParentBackground(HWND hCtl, HDC hdc) {
  const HWND parent = GetParent(hCtl);
  if (parent == nullptr) return;
  POINT origin{0, 0};
  MapWindowPoints(hCtl, parent, &origin, 1);  // the control's client origin in the parent's
  const int saved = SaveDC(hdc);
  // With the control at (30, 40) in its parent, the origin moves by (-30, -40): what the parent
  // draws at (30, 40) lands on the control's (0, 0).
  OffsetViewportOrgEx(hdc, -origin.x, -origin.y, nullptr);
  SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  RestoreDC(hdc, saved);
}

void FillControlBackground(HWND hCtl, HDC hdc, const RECT& r, HBRUSH brush) {
  if (IsRectEmpty(&r)) return;
  if (brush != nullptr && !IsHollowBrush(brush)) {
    FillRect(hdc, &r, brush);
    return;
  }
  const int saved = SaveDC(hdc);
  // The parent erases as if for its whole area, so the clip keeps that inside r.
  IntersectClipRect(hdc, r.left, r.top, r.right, r.bottom);
  DrawParentBackground(hCtl, hdc);
  RestoreDC(hdc, saved);
}

HGDIOBJ SelectControlFont(HWND hCtl, HDC hdc) {
  WndNode* n = NodeOf(hCtl);
  // A font handle that FindFont does not know falls back to the default GUI font.
  HGDIOBJ font = n != nullptr && n->font != nullptr && FindFont(n->font) != nullptr ? static_cast<HGDIOBJ>(n->font)
                                                                                     : GetStockObject(DEFAULT_GUI_FONT);
  return SelectObject(hdc, font);
}

void NotifyParent(HWND hCtl, UINT code) {
  const HWND parent = GetParent(hCtl);
  if (parent == nullptr) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hCtl)), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(hCtl));
}

LRESULT SendNotify(HWND hCtl, UINT code, NMHDR* hdr) {
  const HWND parent = GetParent(hCtl);
  if (parent == nullptr || hdr == nullptr) return 0;
  hdr->hwndFrom = hCtl;
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hCtl));
  hdr->code = code;
  return SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

RECT ClientRectOf(HWND h) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return RECT{};
  return RECT{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
}

void DrawCellText(HDC hdc, const std::string& text, RECT r, UINT align) {
  if (text.empty() || r.right <= r.left) return;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r,
           align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

int CellTextMargin(HDC hdc, const std::string& text, LONG cellWidth, int wanted) {
  constexpr int kLeast = 2;
  if (text.empty() || wanted <= kLeast) return wanted;
  SIZE extent{};
  GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
  // In a cell of 50 with 6 wanted, a text of 40 gets (50 - 40) / 2 = 5 and a text of 60 gets 2.
  return static_cast<int>(std::clamp<LONG>((cellWidth - extent.cx) / 2, kLeast, wanted));
}

int RowForKey(UINT vk, int current, int count, int page, bool leftRight) {
  if (count <= 0) return -1;
  int to;
  switch (vk) {
    case VK_LEFT:
      if (!leftRight) return -1;
      [[fallthrough]];
    case VK_UP:
      to = current < 0 ? 0 : current - 1;
      break;
    case VK_RIGHT:
      if (!leftRight) return -1;
      [[fallthrough]];
    case VK_DOWN:
      to = current < 0 ? 0 : current + 1;
      break;
    case VK_PRIOR:
      to = current < 0 ? 0 : current - page;
      break;
    case VK_NEXT:
      to = current < 0 ? 0 : current + page;
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = count - 1;
      break;
    default:
      return -1;
  }
  // Row 8 of 10 with a page of 4: Page Down gives 12, cut to 9.
  return std::max(0, std::min(to, count - 1));
}

bool TypedChar(int& lead, BYTE b, std::string& ch) {
  // lead must start at -1, since any value from 0 up is taken as a waiting byte.
  if (lead >= 0) {
    ch = std::string{static_cast<char>(lead), static_cast<char>(b)};
    lead = -1;
    return true;
  }
  if (b >= 0x81 && b <= 0xFE) {
    lead = b;
    return false;
  }
  if (b < 0x20 || b == 0x7F) return false;
  ch = std::string(1, static_cast<char>(b));
  return true;
}
