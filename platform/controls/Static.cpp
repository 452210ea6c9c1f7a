// The "Static" class and CStatic.
#include "platform/controls/Static.h"

#include <cstdlib>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Look.h"
#include "platform/window/Resource.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlsInternal.h"

namespace {

// Shows text, a filled or outlined rectangle, an etched line, a bitmap or the parent's own
// drawing, chosen by the type bits of the window style. StaticProc creates the state in
// WM_NCCREATE, where a bitmap static may load its picture from its text, and fits the window to
// the picture in WM_CREATE. STM_SETIMAGE later swaps the picture through SetImage, which fits and
// repaints again. Paint reads the style and state afresh each time. The state records whether the
// static or the caller must delete the bitmap.
struct StaticState : WndState {
  HBITMAP image = nullptr;
  bool ownsImage = false;  // loaded from the template's "#id": deleted with the static

  ~StaticState() override {
    if (ownsImage && image != nullptr) DeleteObject(image);
  }
};

DWORD TypeOf(const WndNode* n) { return n->style & SS_TYPEMASK; }

// These types draw only their border, so WM_NCCREATE makes them transparent and what lies behind
// the middle can show.
bool IsOutline(DWORD type) {
  return type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME;
}

// A picture static takes its picture's size (its top-left kept).
void FitToImage(HWND h) {
  WndNode* n = NodeOf(h);
  StaticState* st = StateOf<StaticState>(h);
  // With SS_CENTERIMAGE the window keeps its size, and Paint centres the picture in it instead.
  if (n == nullptr || st == nullptr || st->image == nullptr || (n->style & SS_CENTERIMAGE)) return;
  BITMAP bm;
  if (GetObject(st->image, sizeof bm, &bm) == 0) return;
  // The picture has to fill the client area, so the border's share is added. A 32 pixel bitmap in
  // a window 102 wide with a client width of 100 gives 34.
  const int w = bm.bmWidth + (n->rect.right - n->rect.left) - (n->client.right - n->client.left);
  const int hgt = bm.bmHeight + (n->rect.bottom - n->rect.top) - (n->client.bottom - n->client.top);
  SetWindowPos(h, nullptr, 0, 0, w, hgt, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Paint(HWND h, HDC hdc) {
  WndNode* n = NodeOf(h);
  StaticState* st = StateOf<StaticState>(h);
  if (n == nullptr || st == nullptr) return;
  const DWORD style = n->style;
  const DWORD type = TypeOf(n);
  RECT r{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  const bool disabled = !NodeEnabled(n);
  switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      FillRect(hdc, &r, GetSysColorBrush(type == SS_BLACKRECT ? COLOR_3DDKSHADOW
                                          : type == SS_GRAYRECT ? COLOR_3DSHADOW : COLOR_3DHILIGHT));
      return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      FrameRect(hdc, &r, GetSysColorBrush(type == SS_BLACKFRAME ? COLOR_3DDKSHADOW
                                           : type == SS_GRAYFRAME ? COLOR_3DSHADOW : COLOR_3DHILIGHT));
      return;
    case SS_ETCHEDHORZ:
      // One side of the edge is enough to make a line, so the rest of the rectangle stays
      // unpainted.
      DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP);
      return;
    case SS_ETCHEDVERT:
      DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT);
      return;
    case SS_ETCHEDFRAME:
      DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT);
      return;
    case SS_OWNERDRAW: {
      // Called for its effect on the device context, so that the parent's colours are set before
      // it draws the item; the returned brush isn't used.
      ControlColors(h, hdc, WM_CTLCOLORSTATIC);
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_STATIC;
      dis.CtlID = static_cast<UINT>(n->id);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = disabled ? ODS_DISABLED : 0;
      dis.hwndItem = h;
      dis.hDC = hdc;
      dis.rcItem = r;
      if (const HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, n->id, reinterpret_cast<LPARAM>(&dis));
      return;
    }
    case SS_BITMAP: {
      const HBRUSH brush = ControlColors(h, hdc, WM_CTLCOLORSTATIC);
      // Asking for the colours sends a message to the parent, which may destroy the static or
      // change its picture, so the state is fetched again.
      if ((st = StateOf<StaticState>(h)) == nullptr) return;
      BITMAP bm;
      if (st->image == nullptr || GetObject(st->image, sizeof bm, &bm) == 0) {
        FillControlBackground(h, hdc, r, brush);
        return;
      }
      int x = 0, y = 0;
      if (style & SS_CENTERIMAGE) {
        FillControlBackground(h, hdc, r, brush);
        // A client width of 100 and a bitmap of 32 give x = 34. A bitmap wider than the client
        // gives a negative x and is cut equally on both sides.
        x = (r.right - bm.bmWidth) / 2;
        y = (r.bottom - bm.bmHeight) / 2;
      }
      DrawBitmapState(hdc, st->image, x, y, FALSE);
      return;
    }
    case SS_ICON:
      return;
    default: {
      const HBRUSH brush = ControlColors(h, hdc, WM_CTLCOLORSTATIC);
      // The text is read from the node below, so it must be looked up again after the parent has
      // been asked for colours.
      if ((n = NodeOf(h)) == nullptr) return;
      FillControlBackground(h, hdc, r, brush);
      UINT format = DT_EXPANDTABS;
      switch (type) {
        case SS_CENTER:
          format |= DT_CENTER | DT_WORDBREAK;
          break;
        case SS_RIGHT:
          format |= DT_RIGHT | DT_WORDBREAK;
          break;
        case SS_SIMPLE:
          // Assigns instead of adding, which drops tab expansion: SS_SIMPLE is a single line
          // without wrapping.
          format = DT_SINGLELINE;
          break;
        case SS_LEFTNOWORDWRAP:
          break;
        default:
          format |= DT_WORDBREAK;
          break;
      }
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      // DT_VCENTER works only together with DT_SINGLELINE, so centred text gives up its word
      // wrapping.
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
      const HGDIOBJ font = SelectControlFont(h, hdc);
      DrawTextState(hdc, n->text.data(), static_cast<int>(n->text.size()), &r, format, disabled);
      // The old font goes back so that the control's font isn't left selected in a device context
      // that outlives this call.
      SelectObject(hdc, font);
      return;
    }
  }
}

// Returns the previous bitmap, which is then the caller's to delete. One that the static loaded
// itself is deleted here and null is returned, as its handle would no longer be valid. The new
// bitmap stays the caller's, so it must live as long as the static shows it. Null removes the
// picture and leaves the size as it is.
HBITMAP SetImage(HWND h, HBITMAP image) {
  StaticState* st = StateOf<StaticState>(h);
  if (st == nullptr) return nullptr;
  HBITMAP old = st->image;
  if (st->ownsImage && old != nullptr) {
    DeleteObject(old);
    old = nullptr;
  }
  st->image = image;
  st->ownsImage = false;
  FitToImage(h);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      StaticState* st = MakeState<StaticState>(h);
      WndNode* n = NodeOf(h);
      // The extended styles are added before DefWindowProc so that they are in place for its
      // handling of the message.
      if (IsOutline(TypeOf(n))) n->exStyle |= WS_EX_TRANSPARENT;
      if (n->style & SS_SUNKEN) n->exStyle |= WS_EX_STATICEDGE;
      const LRESULT r = DefWindowProc(h, message, wParam, lParam);
      // A text such as "#130" names bitmap resource 130. The length test passes over a lone "#",
      // and the number ends at the first character that isn't a digit.
      if (TypeOf(n) == SS_BITMAP && n->text.size() > 1 && n->text[0] == '#') {
        const UINT id = static_cast<UINT>(std::strtoul(n->text.c_str() + 1, nullptr, 10));
        st->image = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
        st->ownsImage = st->image != nullptr;
      }
      return r;
    }
    case WM_CREATE:
      FitToImage(h);
      return 0;
    case WM_NCHITTEST: {
      WndNode* n = NodeOf(h);
      // Without SS_NOTIFY the mouse goes through to the window beneath, so the click cases below
      // serve only statics that asked for notices.
      if (n == nullptr || !(n->style & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProc(h, message, wParam, lParam);
    }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Erasing is left out because Paint fills the background itself where a type needs it.
      return 1;
    case WM_SETTEXT:
    case WM_SETFONT: {
      // The default handling comes first so that the repaint uses the new text or font.
      const LRESULT r = DefWindowProc(h, message, wParam, lParam);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      // The notice is the last step, since the parent may destroy the static while handling it.
      if (WndNode* n = NodeOf(h); n != nullptr && (n->style & SS_NOTIFY))
        NotifyParent(h, static_cast<UINT>(wParam != 0 ? STN_ENABLE : STN_DISABLE));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (WndNode* n = NodeOf(h); n != nullptr && (n->style & SS_NOTIFY))
        NotifyParent(h, static_cast<UINT>(message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK));
      return 0;
    case STM_SETIMAGE:
      // Only bitmaps are kept; other image types are ignored and return 0.
      if (wParam != IMAGE_BITMAP) return 0;
      return reinterpret_cast<LRESULT>(SetImage(h, reinterpret_cast<HBITMAP>(lParam)));
    case STM_GETIMAGE: {
      StaticState* st = StateOf<StaticState>(h);
      return st != nullptr && wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(st->image) : 0;
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterStaticClass() {
  RegisterWindowClass(
      WNDCLASSINFO{"Static", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CStatic); }, StaticProc});
}

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Ownership follows SetImage: the caller keeps the bitmap passed in and gets back the one it set
// before, or null.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}
