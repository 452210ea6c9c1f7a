// Dialogs: the dialog class, creation from templates, the modal loop around them.
#include "platform/dialog/Dialog.h"

#include <algorithm>
#include <strings.h>

#include "platform/loop/App.h"
#include "platform/gdi/Dc.h"
#include "platform/Internal.h"
#include "platform/window/Look.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/controls/Edit.h"

namespace {

// Turns dialog templates into windows with controls and runs them, modal or modeless.
// CreateDialogWindow picks where the dialog comes from, has it built, sends WM_INITDIALOG and
// settles the first focus; DoModal wraps this in disabling the owner, the modal loop and the
// clean-up. DefDlgProc is the window procedure of the dialog class and keeps a DialogState per
// window from WM_NCCREATE on, holding the default button's id, the remembered focus and the font.
// Focus changes come in through DialogFocusChanged, which moves the default look between push
// buttons.
DialogBuilder g_builder = nullptr;

// What the dialog class keeps for a dialog.
struct DialogState : WndState {
  // Zero means no default: DM_GETDEFID then answers 0, and the template builder may still fill it
  // in.
  UINT defId = 0;           // the default button (DM_SETDEFID, or the template's default push button)
  // The control may have been destroyed, hidden or disabled since, so readers test IsChild and
  // Usable before giving it the focus.
  HWND focusSave = nullptr;  // the control that had the focus when the dialog lost it
  HFONT font = nullptr;      // the template's font, the dialog's own

  // The state owns the font, so the controls that were sent it by WM_SETFONT can use it only as
  // long as the dialog's state lives.
  ~DialogState() override {
    if (font != nullptr) DeleteObject(font);
  }
};

// The class name must match exactly, so a dialog whose template names its own class does not count
// here and takes no part in the focus memory or the default look.
bool IsDialogNode(const WndNode* n) { return n != nullptr && n->classProc != nullptr && n->className == kDialogWndClass; }

// Asks without a message (lParam 0), so the answer tells what kind of control it is, not whether
// it wants a certain key.
UINT DlgCode(HWND h) { return static_cast<UINT>(SendMessage(h, WM_GETDLGCODE, 0, 0)); }

// Focus to a control the way the dialog keys give it: an edit's text comes selected.
void DlgSetFocus(HWND h) {
  if (h == nullptr) return;
  // 0 to -1 selects the whole text; controls that don't report DLGC_HASSETSEL are not sent the
  // message.
  if (DlgCode(h) & DLGC_HASSETSEL) SendMessage(h, EM_SETSEL, 0, -1);
  SetFocus(h);
}

bool Usable(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr && NodeVisible(n) && NodeEnabled(n);
}

// Push buttons of the dialog and its control parents.
void CollectPushButtons(HWND parent, std::vector<HWND>& out) {
  WndNode* p = NodeOf(parent);
  if (p == nullptr) return;
  std::vector<HWND> children;
  // Handles are copied first because DlgCode sends messages, and a handler may change the child
  // list during the walk. Each handle is then looked up anew.
  for (WndNode* c : p->children) children.push_back(c->hwnd);
  for (HWND c : children) {
    WndNode* n = NodeOf(c);
    if (n == nullptr || !n->IsChild()) continue;
    if (n->exStyle & WS_EX_CONTROLPARENT) {
      CollectPushButtons(c, out);
      continue;
    }
    if (DlgCode(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) out.push_back(c);
  }
}

// The default look goes to the focused push button, else to the dialog's default button.
void RestyleDefault(HWND hDlg, HWND focus) {
  // Finds the one button that should look default, then corrects the buttons that differ. With OK
  // (id 1) as the default, focus on Cancel makes Cancel look default and OK plain; focus on an
  // edit gives the look back to OK.
  if (NodeOf(hDlg) == nullptr) return;
  HWND target = nullptr;
  if (focus != nullptr && IsChild(hDlg, focus) && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    target = focus;
  } else {
    const auto def = static_cast<std::uintptr_t>(SendMessage(hDlg, DM_GETDEFID, 0, 0));
    // Without the DC_HASDEFID mark the answer holds no id, so target stays null and every button
    // found ends up plain.
    if (HIWORD(def) == DC_HASDEFID) target = GetDlgItem(hDlg, LOWORD(def));
  }
  std::vector<HWND> buttons;
  CollectPushButtons(hDlg, buttons);
  for (HWND b : buttons) {
    if (!IsWindow(b)) continue;
    const UINT code = DlgCode(b);
    // A style is sent only where the present look is wrong, so buttons already right are left
    // alone. The loop retests IsWindow because these messages can run code that destroys windows.
    if (b != target && (code & DLGC_DEFPUSHBUTTON)) SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (b == target && (code & DLGC_UNDEFPUSHBUTTON)) SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// The first dialog holding the window (itself included), or null.
HWND DialogOf(HWND h) {
  // Climbs from child to parent, so for a dialog nested in another the inner one is found. A
  // window without a parent ends the climb and is not tested itself.
  for (WndNode* n = NodeOf(h); n != nullptr && n->parent != nullptr; n = n->IsChild() ? n->parent : nullptr)
    if (IsDialogNode(n)) return n->hwnd;
  return nullptr;
}

// The top-level dialog holding the focus remembers it, to give it back when it is active again.
void KeepFocusOfDialog(HWND focus) {
  // Climbs out of all child windows to the top-level one. Nothing is stored when that window
  // itself has the focus or is not of the dialog class.
  WndNode* n = NodeOf(focus);
  while (n != nullptr && n->IsChild() && n->parent != nullptr) n = n->parent;
  if (n == nullptr || n->hwnd == focus || !IsDialogNode(n)) return;
  if (DialogState* st = StateOf<DialogState>(n->hwnd)) st->focusSave = focus;
}

HWND FirstTabItem(HWND hDlg) { return GetNextDlgTabItem(hDlg, nullptr, FALSE); }

LRESULT DefDlgProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // The state must exist before the default handling goes on, since the other cases look it
      // up.
      MakeState<DialogState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_ERASEBKGND: {
      const HDC hdc = reinterpret_cast<HDC>(wParam);
      // The dialog is asked for its brush by message, so a handler can colour the background; a
      // null answer falls back to the 3-D face colour.
      HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(h)));
      if (brush == nullptr) brush = GetSysColorBrush(COLOR_3DFACE);
      WndNode* n = NodeOf(h);
      // The node is looked up after the message, which may have destroyed the window. A hollow
      // brush paints nothing, yet 1 still reports the erasing as done.
      if (n == nullptr || IsHollowBrush(brush)) return 1;
      RECT client{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
      FillRect(hdc, &client, brush);
      return 1;
    }
    case DM_GETDEFID: {
      DialogState* st = StateOf<DialogState>(h);
      // The id goes in the low word and the mark in the high word: id 1 gives 0x534B0001. The mark
      // lets callers tell an answer from 0.
      if (st != nullptr && st->defId != 0) return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->defId), DC_HASDEFID));
      return 0;
    }
    case DM_SETDEFID:
      if (DialogState* st = StateOf<DialogState>(h)) st->defId = static_cast<UINT>(wParam);
      // The look is brought up to date at once; a focused push button still keeps it over the new
      // default.
      RestyleDefault(h, GetFocus());
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND focus = GetFocus();
      if (focus != nullptr && !IsChild(h, focus)) focus = nullptr;
      // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam is the
      // direction, 0 for next and nonzero for previous.
      HWND target = LOWORD(static_cast<std::uintptr_t>(lParam)) != 0 ? reinterpret_cast<HWND>(wParam)
                                                                      : GetNextDlgTabItem(h, focus, wParam != 0);
      // Handles outside this dialog are ignored, so the message cannot pull the focus into another
      // window.
      if (target != nullptr && (target == h || IsChild(h, target))) DlgSetFocus(target);
      return 0;
    }
    case WM_ACTIVATE: {
      DialogState* st = StateOf<DialogState>(h);
      if (st == nullptr) return 0;
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Losing activation saves the control in focus, which the activation below and WM_SETFOCUS
        // give back.
        if (focus != nullptr && IsChild(h, focus)) st->focusSave = focus;
        return 0;
      }
      if (HIWORD(wParam) != 0) return 0;  // minimised
      const HWND focus = GetFocus();
      // A control of the dialog already has the focus, so it is left where it is. Focus on the
      // dialog itself goes on to the search below.
      if (focus != nullptr && (focus == h || IsChild(h, focus)) && focus != h) return 0;
      HWND target = st->focusSave != nullptr && IsChild(h, st->focusSave) && Usable(st->focusSave) ? st->focusSave
                                                                                                   : FirstTabItem(h);
      // Plain SetFocus rather than DlgSetFocus, so coming back to an edit does not select its
      // whole text anew.
      if (target != nullptr)
        SetFocus(target);
      else if (focus != h)
        SetFocus(h);
      return 0;
    }
    case WM_SETFOCUS: {  // the dialog itself: the focus goes on to a control
      DialogState* st = StateOf<DialogState>(h);
      if (st == nullptr) return 0;
      HWND target = st->focusSave != nullptr && IsChild(h, st->focusSave) && Usable(st->focusSave) ? st->focusSave
                                                                                                   : FirstTabItem(h);
      // With no usable tab stop target is null and the dialog keeps the focus itself.
      if (target != nullptr) DlgSetFocus(target);
      return 0;
    }
    case WM_CLOSE: {
      const HWND cancel = GetDlgItem(h, IDCANCEL);
      if (cancel != nullptr && !IsWindowEnabled(cancel)) return 0;
      // Posted, not sent, so the cancel command runs after this message is finished. Without a
      // cancel button it goes out all the same, with a null control handle.
      PostMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterDialogClass() {
  // Must run before a dialog of this class is created. CS_DBLCLKS lets the dialog receive
  // double-click messages.
  RegisterWindowClass(WNDCLASSINFO{kDialogWndClass, CS_DBLCLKS, RGB(192, 192, 192), nullptr, DefDlgProc});
}

void DialogFocusChanged(HWND hOldFocus, HWND hNewFocus) {
  // Both dialogs are found before any restyling. The one losing the focus gets null, so its own
  // default button looks default again; a move within one dialog needs a single pass.
  const HWND oldDlg = hOldFocus != nullptr ? DialogOf(hOldFocus) : nullptr;
  const HWND newDlg = hNewFocus != nullptr ? DialogOf(hNewFocus) : nullptr;
  if (newDlg != nullptr) RestyleDefault(newDlg, hNewFocus);
  if (oldDlg != nullptr && oldDlg != newDlg) RestyleDefault(oldDlg, nullptr);
}

void SetDialogBuilder(DialogBuilder pfnBuilder) { g_builder = pfnBuilder; }

// Works in a fixed order: styles, size and place, the window, its font, the controls, then
// centring and keeping it on the screen. A failure on the way destroys what was made.
BOOL BuildDialogFromTemplate(CDialog& dialog, const DialogTemplate& t, CWnd* pParentWnd) {
  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  // A dialog used as a page has no caption, and WS_EX_CONTROLPARENT makes its controls count in
  // the tab order of the dialog around it.
  if (style & DS_CONTROL) {
    exStyle |= WS_EX_CONTROLPARENT;
    style &= ~(WS_CAPTION | WS_SYSMENU);
  }
  RECT client{0, 0, t.cx, t.cy};
  // Template sizes are dialog units: 200 by 100 becomes 400 by 200 pixels with the 8 by 16 base.
  MapDialogRect(nullptr, &client);
  RECT window = client;
  // The template gives the client area, so the frame and caption are added around it here.
  AdjustWindowRectEx(&window, style, FALSE, exStyle);
  const int w = window.right - window.left, h = window.bottom - window.top;
  RECT at{t.x, t.y, t.x, t.y};
  MapDialogRect(nullptr, &at);
  const HWND hParent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
  int x = at.left, y = at.top;
  // Child dialogs are already placed relative to their parent, and DS_ABSALIGN asks for screen
  // coordinates, so neither is shifted.
  if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && hParent != nullptr) {
    POINT origin{0, 0};
    MapWindowPoints(hParent, nullptr, &origin, 1);  // relative to the owner's client area
    x += origin.x;
    y += origin.y;
  }
  if (!dialog.CreateEx(exStyle, t.className != nullptr ? t.className : kDialogWndClass, t.caption != nullptr ? t.caption : "",
                       style, x, y, w, h, hParent, nullptr))
    return FALSE;
  const HWND hDlg = dialog.m_hWnd;
  DialogState* st = StateOf<DialogState>(hDlg);
  LOGFONT lf;
  // Points to pixels at 96 per inch, in whole numbers: 9 points give 12, 10 points give 13. The
  // minus sign asks for character height rather than cell height.
  lf.lfHeight = -static_cast<LONG>((t.pointSize != 0 ? t.pointSize : 9) * 96 / 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = HANGUL_CHARSET;
  for (int i = 0; t.fontFace != nullptr && t.fontFace[i] != '\0' && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = t.fontFace[i];
  const HFONT font = CreateFontIndirect(&lf);
  if (st != nullptr)
    st->font = font;
  else
    DeleteObject(font);  // a dialog of another class: the stock font serves
  SendMessage(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(st != nullptr ? font : nullptr), FALSE);
  for (int i = 0; i < t.itemCount; ++i) {
    const DialogItemTemplate& item = t.items[i];
    RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(nullptr, &r);
    DWORD itemStyle = item.style | WS_CHILD;
    DWORD itemEx = item.exStyle;
    // Edits with a border get the sunken client edge of the 3-D look.
    if (item.className != nullptr && strcasecmp(item.className, "Edit") == 0 && (itemStyle & WS_BORDER)) {
      itemStyle &= ~WS_BORDER;
      itemEx |= WS_EX_CLIENTEDGE;
    }
    // The id is cut to a word, so IDC_STATIC (-1) is kept as 65535; GetDlgItem cuts its argument
    // the same way.
    const HWND c = CreateWindowEx(itemEx, item.className, item.text, itemStyle, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, hDlg,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(item.id))), nullptr);
    // Creating a control can run code that destroys the dialog, so DestroyWindow is called only
    // while the window still exists.
    if (c == nullptr || !IsWindow(hDlg)) {
      if (IsWindow(hDlg)) dialog.DestroyWindow();
      return FALSE;
    }
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(st != nullptr ? font : nullptr), FALSE);
    // The first default push button in template order wins; later ones don't replace it.
    if (st != nullptr && st->defId == 0 && (DlgCode(c) & DLGC_DEFPUSHBUTTON)) st->defId = static_cast<WORD>(item.id);
  }
  if (style & DS_CENTER) dialog.CenterWindow();
  if (!(style & WS_CHILD)) {  // kept on the screen
    RECT wr;
    dialog.GetWindowRect(&wr);
    // Example: a dialog 300 wide at left 600 on a screen 800 wide moves to 500. One wider than the
    // screen gives a negative limit, and max puts it at 0 so its left edge stays in view.
    const int sx = std::max(0, std::min<int>(wr.left, GetSystemMetrics(SM_CXSCREEN) - (wr.right - wr.left)));
    const int sy = std::max(0, std::min<int>(wr.top, GetSystemMetrics(SM_CYSCREEN) - (wr.bottom - wr.top)));
    if (sx != wr.left || sy != wr.top) dialog.SetWindowPos(nullptr, sx, sy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BOOL CDialog::PreCreateWindow(CREATESTRUCT& cs) {
  // Shown after WM_INITDIALOG, not while it is being built.
  m_bShowAfterInit = (cs.style & WS_VISIBLE) != 0;
  // Create shows the dialog later if the template had WS_VISIBLE; DoModal shows it without asking.
  cs.style &= ~static_cast<LONG>(WS_VISIBLE);
  if (cs.lpszClass == nullptr) cs.lpszClass = kDialogWndClass;
  return TRUE;
}

BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd) {
  BOOL made = FALSE;
  // A template given directly comes before the builder, and the builder before the template looked
  // up by id.
  if (m_lpDialogTemplate != nullptr) {
    made = BuildDialogFromTemplate(*this, *m_lpDialogTemplate, pParentWnd);
  } else if (g_builder != nullptr) {
    made = g_builder(*this, m_nIDTemplate, pParentWnd);
  } else if (const DialogTemplate* t = FindDialogTemplate(m_nIDTemplate)) {
    made = BuildDialogFromTemplate(*this, *t, pParentWnd);
  }
  // A builder may fail after making the window, or report success without one; both count as
  // failure, and a leftover window is destroyed.
  if (!made || m_hWnd == nullptr) {
    if (m_hWnd != nullptr) DestroyWindow();
    return FALSE;
  }
  // Kept in a local because OnInitDialog may destroy the dialog, and IsWindow needs the old handle
  // afterwards.
  const HWND h = m_hWnd;
  const LRESULT focusFirst = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabItem(h)), 0);
  if (!IsWindow(h)) return FALSE;
  if (focusFirst != 0) {
    // The first tab stop is searched again, as OnInitDialog may have hidden, disabled or added
    // controls.
    if (const HWND first = FirstTabItem(h))
      DlgSetFocus(first);
  }
  return IsWindow(h);
}

INT_PTR CDialog::DoModal() {
  CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  CWnd* pOwner = pParent != nullptr && pParent->m_hWnd != nullptr ? pParent->GetTopLevelParent() : nullptr;
  const HWND hOwner = pOwner != nullptr ? pOwner->m_hWnd : nullptr;
  bool enableOwner = false;
  // Only an owner that was enabled is disabled and later enabled again, so a dialog opened over an
  // already disabled owner leaves that state to whoever set it.
  if (hOwner != nullptr && ::IsWindowEnabled(hOwner)) {
    KeepFocusOfDialog(::GetFocus());  // the owner loses it with its disabling; it comes back with the activation
    ::EnableWindow(hOwner, FALSE);
    enableOwner = true;
  }
  m_nModalResult = -1;
  // Set before the window is made, so that EndDialog called from OnInitDialog goes through
  // EndModalLoop; ContinueModal then decides whether the dialog is shown at all.
  m_nFlags |= WF_CONTINUEMODAL;
  if (CreateDialogWindow(pParent != nullptr && pParent->m_hWnd != nullptr ? pParent : nullptr) && ContinueModal()) {
    ShowWindow(SW_SHOW);
    RunModalLoop(0);
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  const HWND h = m_hWnd;
  if (h != nullptr)
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  // The owner is enabled before the dialog is destroyed, since a disabled window cannot take over
  // activation and another one might come to the front.
  if (enableOwner && IsWindow(hOwner)) ::EnableWindow(hOwner, TRUE);
  // Activation is handed to the owner only when the dialog has it or no window does, so another
  // active window is not disturbed.
  if (h != nullptr && IsWindow(hOwner) && (::GetActiveWindow() == h || ::GetActiveWindow() == nullptr))
    ::SetActiveWindow(hOwner);
  if (h != nullptr) DestroyWindow();
  return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  m_pParentWnd = pParentWnd;
  if (!CreateDialogWindow(pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd())) return FALSE;
  if (m_bShowAfterInit) ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == nullptr) return FALSE;
  // Only the pointer is kept, so the template must stay alive until the window has been created.
  m_lpDialogTemplate = lpDialogTemplate;
  return Create(lpDialogTemplate->id, pParentWnd);
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == nullptr) return FALSE;
  m_lpDialogTemplate = lpDialogTemplate;
  m_nIDTemplate = lpDialogTemplate->id;
  // A null parent leaves the one given to the constructor in place.
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  return TRUE;
}

void CDialog::EndDialog(int nResult) {
  // Outside a modal run the result is just stored; a modeless dialog is neither hidden nor
  // destroyed here.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
    EndModalLoop(nResult);
  else
    m_nModalResult = nResult;
}

BOOL CDialog::OnInitDialog() {
  // An override that doesn't call this one must fill the controls itself.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// Takes nothing from the controls, so the members keep their values from before.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Only keyboard messages go through the dialog keys; the rest return FALSE and take the normal
  // way.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) return IsDialogMessage(m_hWnd, pMsg);
  return FALSE;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // TRUE in lParam marks wParam as a handle rather than a direction.
  if (pWndCtrl != nullptr) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(RECT* lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
