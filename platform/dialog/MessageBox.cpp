// The standard message box.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/loop/App.h"
#include "platform/Codepage.h"
#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Look.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"

namespace {

// Shows a modal notice or question and returns the id of the button that answered it. MessageBox
// keeps the dialog on its stack, built from a template held in memory, and runs DoModal;
// OnInitDialog then measures the text, sizes the window around it and creates the label and the
// buttons for the requested type. A click or a cancel passes through OnButton or OnCancel to
// EndDialog, whose value becomes the result. AfxMessageBox only picks an owner window first.
constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 480;
constexpr UINT kTextId = 0xFFFF;

struct Choice {
  int id;
  const char* utf8;
};

std::vector<Choice> ChoicesOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "확인"}, {IDCANCEL, "취소"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "중단"}, {IDRETRY, "다시 시도"}, {IDIGNORE, "무시"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "예"}, {IDNO, "아니요"}, {IDCANCEL, "취소"}};
    case MB_YESNO:
      return {{IDYES, "예"}, {IDNO, "아니요"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "다시 시도"}, {IDCANCEL, "취소"}};
    default:
      return {{IDOK, "확인"}};
  }
}

class CMessageBoxWnd : public CDialog {
 public:
  CMessageBoxWnd(LPCSTR text, LPCSTR caption, UINT type, CWnd* parent)
      : m_text(text != nullptr ? text : ""), m_caption(caption != nullptr ? caption : ""), m_type(type) {
    // The template points into m_caption, so that string must stay unchanged while the dialog is
    // being created. The 100 by 40 size is provisional: OnInitDialog replaces it once the text is
    // measured.
    m_template = DialogTemplate{kMessageBoxTemplateId, m_caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                0, 0, 0, 100, 40, nullptr, 9, nullptr, 0};
    InitModalIndirect(&m_template, parent);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const std::vector<Choice> choices = ChoicesOf(m_type);
    const bool hasCancel = std::any_of(choices.begin(), choices.end(), [](const Choice& c) { return c.id == IDCANCEL; });
    if (!hasCancel && choices.size() > 1) ModifyStyle(WS_SYSMENU, 0);  // no way to answer without choosing
    const bool icon = (m_type & MB_ICONMASK) != 0;
    CClientDC dc(this);
    RECT text{0, 0, kMaxTextWidth, 0};
    // DT_CALCRECT draws nothing: it fits the rectangle to the wrapped text, so text.right and
    // text.bottom become the measured width and height used below. DT_NOPREFIX keeps an ampersand
    // as a plain character, as SS_NOPREFIX does in the label.
    dc.DrawText(m_text.data(), static_cast<int>(m_text.size()), &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    const int textLeft = kMargin + (icon ? kIcon + kMargin : 0);
    const int bodyHeight = std::max<int>(text.bottom, icon ? kIcon : 0);
    // One gap fewer than there are buttons: three buttons take 3 * 96 - 8 = 280 pixels.
    const int rowWidth = static_cast<int>(choices.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::max<int>(textLeft + text.right + kMargin, rowWidth + 2 * kMargin);
    const int height = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
    RECT window{0, 0, width, height};
    // The layout so far is client area; this adds the frame and caption. The left and top edges
    // turn negative, which is why the size is taken as differences.
    AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    auto* label = new CStatic;
    const int textTop = kMargin + (bodyHeight - text.bottom) / 2;
    label->Create(m_text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                  RECT{textLeft, textTop, textLeft + text.right, textTop + text.bottom}, this, kTextId);
    m_owned.push_back(label);
    // The default-button field starts at bit 8, so 0x100 picks index 1. A box with fewer buttons
    // takes its last one; ChoicesOf never returns an empty list, so size() - 1 cannot wrap.
    const std::size_t def = std::min<std::size_t>((m_type & MB_DEFMASK) >> 8, choices.size() - 1);
    int x = (width - rowWidth) / 2;
    CWnd* focus = nullptr;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      auto* button = new CButton;
      const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
      button->Create(Utf8ToCp949(choices[i].utf8).c_str(), style,
                     RECT{x, height - kMargin - kButtonHeight, x + kButtonWidth, height - kMargin}, this,
                     static_cast<UINT>(choices[i].id));
      m_owned.push_back(button);
      if (i == def) focus = button;
      x += kButtonWidth + kButtonGap;
    }
    SetDefID(static_cast<UINT>(choices[def].id));
    m_okOnly = choices.size() == 1;
    m_hasCancel = hasCancel;
    if (focus != nullptr) GotoDlgCtrl(focus);
    return FALSE;
  }

  // A box with neither a cancel button nor a lone OK, such as yes/no, ignores the request and
  // stays open until a button is chosen.
  void OnCancel() override {
    if (m_hasCancel)
      EndDialog(IDCANCEL);
    else if (m_okOnly)
      EndDialog(IDOK);
  }

  void OnButton(UINT nID) {
    if (nID == static_cast<UINT>(IDCANCEL))
      OnCancel();
    else
      EndDialog(static_cast<int>(nID));
  }

  void OnPaint() {
    CPaintDC dc(this);
    const UINT icon = m_type & MB_ICONMASK;
    if (icon == 0) return;
    const RECT r{kMargin, kMargin, kMargin + kIcon, kMargin + kIcon};
    const char* mark = icon == MB_ICONHAND ? "X" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONEXCLAMATION ? "!" : "i";
    COLORREF fill = RGB(255, 255, 255), ink = RGB(0, 0, 160);
    if (icon == MB_ICONHAND) {
      fill = RGB(200, 0, 0);
      ink = RGB(255, 255, 255);
    } else if (icon == MB_ICONEXCLAMATION) {
      fill = RGB(255, 255, 0);
      ink = RGB(0, 0, 0);
    }
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    if (icon == MB_ICONEXCLAMATION) {  // a triangle, row by row
      // Row y is 2 * ((y + 1) / 2) + 1 pixels wide: 1 at the tip, 31 on the last row, y = 29.
      for (int y = 0; y < kIcon - 2; ++y) {
        const int half = (y + 1) / 2;
        dc.FillSolidRect(r.left + kIcon / 2 - half, r.top + 1 + y, 2 * half + 1, 1, fill);
      }
    } else {
      dc.Ellipse(&r);
    }
    // The old objects go back first because pen and brush are destroyed before dc, which must not
    // still hold them.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    RECT t = r;
    OffsetRect(&t, 0, 3);
    dc.DrawText(mark, 1, &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }

  // The label and buttons were created with new and are deleted here, once the window is gone. The
  // box itself is not deleted, since it lives on MessageBox's stack.
  void PostNcDestroy() override {
    for (CWnd* w : m_owned) delete w;
    m_owned.clear();
  }

  DECLARE_MESSAGE_MAP()

 private:
  std::string m_text;
  std::string m_caption;
  UINT m_type;
  DialogTemplate m_template{};
  std::vector<CWnd*> m_owned;
  bool m_okOnly = false;
  bool m_hasCancel = false;
};

BEGIN_MESSAGE_MAP(CMessageBoxWnd, CDialog)
  ON_COMMAND_RANGE(IDOK, IDNO, OnButton)
  ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  CMessageBoxWnd box(lpText, lpCaption != nullptr ? lpCaption : "tarvas3", uType, CWnd::FromHandle(hWnd));
  const INT_PTR result = box.DoModal();
  return static_cast<int>(result);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType) {
  CWnd* owner = CWnd::GetActiveWindow();
  if (owner == nullptr) owner = AfxGetMainWnd();
  return MessageBox(owner != nullptr ? owner->m_hWnd : nullptr, lpszText, "tarvas3", nType);
}
