// The list bases.
#include "app/dialogs/ListBases.h"

#include <algorithm>
#include <cstdio>

#include "app/frame/Tarvas3App.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/TabCtrl.h"
#include "platform/loop/App.h"
#include "platform/loop/Message.h"
#include "platform/window/Input.h"
#include "platform/window/Look.h"
#include "res/Resource.h"

namespace {

// The direction bits of 128 columns exactly fill the four 32-bit words of m_sortDirections. A
// higher limit needs a larger array and more passes in the profile loops, which run to 4.
constexpr int kColumnLimit = 128;
constexpr COLORREF kStateMask = RGB(192, 192, 192);

}  // namespace

// ---- CListCtrlEx ----

IMPLEMENT_DYNCREATE(CListCtrlEx, CListCtrl)

CListCtrlEx::CListCtrlEx()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crTextBk(GetSysColor(COLOR_WINDOW)), m_crBk(GetSysColor(COLOR_WINDOW)) {}

CListCtrlEx::~CListCtrlEx() { m_stateImages.DeleteImageList(); }

// The style decides the check limit: 1 on a single-selection list, -1 (no limit) otherwise. Both
// ways of getting a window, creation and subclassing, must come through here.
void CListCtrlEx::TakeStyle(DWORD style) { m_nMaxChecked = (style & LVS_SINGLESEL) ? 1 : -1; }

BOOL CListCtrlEx::PreCreateWindow(CREATESTRUCT& cs) {
  // The list type is a field of several bits, so it is cleared as a whole before LVS_REPORT goes
  // in. LVS_OWNERDRAWFIXED is what brings the rows to DrawItem.
  cs.style = (cs.style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_OWNERDRAWFIXED;
  TakeStyle(static_cast<DWORD>(cs.style));
  return CListCtrl::PreCreateWindow(cs);
}

void CListCtrlEx::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  // A control from a dialog template already exists when it is subclassed and does not pass
  // PreCreateWindow, so the same style change is made on the live window.
  ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_OWNERDRAWFIXED);
  TakeStyle(GetStyle());
}

BOOL CListCtrlEx::LoadStateImages(UINT nBitmapId) {
  // An earlier load leaves images in the member, so they are dropped before Create. If Create then
  // fails, the member stays empty and DrawItem leaves out the check boxes.
  m_stateImages.DeleteImageList();
  if (!m_stateImages.Create(nBitmapId, 16, 1, kStateMask)) return FALSE;
  SetImageList(&m_stateImages, LVSIL_STATE);
  return TRUE;
}

// With top row 10, 20 rows to a page and item 50, the scroll is 50 - 10 - 10 = 30 rows, which puts
// row 40 on top and the item in the middle. A visible item returns FALSE without moving.
BOOL CListCtrlEx::EnsureVisibleCentered(int nItem) {
  const int top = GetTopIndex(), page = GetCountPerPage();
  if (nItem >= top && nItem < top + page) return FALSE;
  CRect row;
  // Row 0 supplies the height for all rows, which holds because owner-drawn rows have one fixed
  // height. An empty list has no row 0 and ends here.
  if (!GetItemRect(0, &row, LVIR_BOUNDS)) return FALSE;
  Scroll(CSize(0, (nItem - page / 2 - top) * row.Height()));
  return TRUE;
}

// pData may be null. Without a selection it receives 0, so a caller whose rows may carry 0 as data
// must test the returned index instead.
int CListCtrlEx::GetFirstSelectedData(DWORD_PTR* pData) const {
  const int row = GetNextItem(-1, LVNI_SELECTED);
  if (pData != nullptr) *pData = row >= 0 ? GetItemData(row) : 0;
  return row;
}

DWORD_PTR CListCtrlEx::GetDataAtCursor() const {
  const DWORD pos = GetMessagePos();
  // The packed screen coordinates are signed: on a monitor left of or above the primary one they
  // are negative, and without the casts to short they would become large positive numbers.
  CPoint point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
  ScreenToClient(&point);
  const int row = HitTest(point);
  return row >= 0 ? GetItemData(row) : 0;
}

// The state image index lies in bits 12 to 15 of the item state: 0x2000 yields 2, which is
// kChecked. 0 means that the row has no state image.
int CListCtrlEx::StateImage(int nRow) const { return static_cast<int>((GetItemState(nRow, LVIS_STATEIMAGEMASK) >> 12) & 0xF); }

void CListCtrlEx::SetStateImage(int nRow, int nImage) {
  SetItemState(nRow, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(nImage)), LVIS_STATEIMAGEMASK);
}

int CListCtrlEx::CountChecked() const {
  if (SingleSelection()) return static_cast<int>(GetSelectedCount());
  int n = 0;
  for (int i = 0; i < GetItemCount(); ++i)
    if (StateImage(i) == kChecked) ++n;
  return n;
}

// Toggling a selected row gives every selected row the clicked row's new state, while an
// unselected row changes alone. TRUE means the click was handled, even if the limit kept the rows
// as they were.
BOOL CListCtrlEx::ToggleCheck(int nRow) {
  if (SingleSelection() || nRow < 0 || nRow >= GetItemCount()) return FALSE;
  // Only an unchecked row becomes checked; a checked row, and one that has no state image yet,
  // becomes unchecked.
  const int next = StateImage(nRow) == kUnchecked ? kChecked : kUnchecked;
  // The count is taken anew on every call because each row checked in the loop uses up part of the
  // limit. With a limit of 2 and nothing checked, three selected rows end with the first two
  // checked. Unchecking is not limited.
  auto blocked = [this, next] { return m_nMaxChecked != -1 && CountChecked() >= m_nMaxChecked && next == kChecked; };
  if (GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) {
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
      if (!blocked()) SetStateImage(i, next);
  }
  if (!blocked()) SetStateImage(nRow, next);
  return TRUE;
}

// Returns TRUE only when the click was used for a check box; WindowProc then swallows the message,
// so the base class does not change the selection as well.
BOOL CListCtrlEx::ClickCheck(int x, int y, BOOL bAnywhere) {
  if (!m_bCheckMode || SingleSelection()) return FALSE;
  LVHITTESTINFO hit;
  hit.pt = CPoint(x, y);
  const int row = HitTest(&hit);
  if (row < 0 || (hit.flags & LVHT_ONITEM) == 0) return FALSE;
  if (!bAnywhere) {
    CRect icon;
    GetItemRect(row, &icon, LVIR_ICON);
    // State images are drawn left of the icon, so a point from the icon's left edge onwards is an
    // ordinary click. With bAnywhere the whole item counts.
    if (x >= icon.left) return FALSE;
  }
  return ToggleCheck(row);
}

BOOL CListCtrlEx::SortItems(PFNLVCOMPARE pfnCompare, int nColumn) {
  // The compare runs before the flip, so it sees the column's old direction. Afterwards the bit
  // holds the direction for the next sort, which makes repeated clicks on one header alternate.
  const BOOL result = CListCtrl::SortItems(pfnCompare, static_cast<DWORD_PTR>(nColumn));
  FlipColumnDirection(nColumn);
  m_nSortColumn = nColumn;
  return result;
}

BOOL CListCtrlEx::IsColumnDescending(int nColumn) const {
  if (nColumn < 0 || nColumn >= kColumnLimit) return FALSE;
  // Each column has one bit: column 37 is bit 5 of word 1. Columns outside 0 to 127 read as
  // ascending, and SetColumnDescending ignores them.
  return (m_sortDirections[nColumn / 32] >> (nColumn % 32)) & 1u;
}

void CListCtrlEx::SetColumnDescending(int nColumn, BOOL bValue) {
  if (nColumn < 0 || nColumn >= kColumnLimit) return;
  const DWORD bit = 1u << (nColumn % 32);
  m_sortDirections[nColumn / 32] = bValue ? (m_sortDirections[nColumn / 32] | bit) : (m_sortDirections[nColumn / 32] & ~bit);
}

void CListCtrlEx::FlipColumnDirection(int nColumn) { SetColumnDescending(nColumn, !IsColumnDescending(nColumn)); }

// Paints one row back to front: the fill, the check box, the small icon, the text of each column
// and last the focus frame. The fill covers what was there, so it has to come first.
void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const int row = static_cast<int>(lpDrawItemStruct->itemID);
  if (dc == nullptr || row < 0 || row >= GetItemCount()) return;
  const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED | LVIS_CUT | LVIS_STATEIMAGEMASK);
  const bool focus = GetFocus() == this;
  // A drop target looks selected whatever the focus. A selected row is highlighted only while the
  // list has the focus, unless LVS_SHOWSELALWAYS is set.
  const bool selected = (state & LVIS_DROPHILITED) ||
                        ((state & LVIS_SELECTED) && (focus || (GetStyle() & LVS_SHOWSELALWAYS)));
  CRect bounds, label;
  GetItemRect(row, &bounds, LVIR_BOUNDS);
  GetItemRect(row, &label, LVIR_LABEL);
  // The row's fill reaches the control's right border.
  CRect fill = bounds;
  CRect client;
  GetClientRect(&client);
  fill.right = std::max<LONG>(fill.right, client.right);
  dc->FillSolidRect(&fill, selected ? GetSysColor(COLOR_HIGHLIGHT) : m_crTextBk);
  dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_crText);
  dc->SetBkMode(TRANSPARENT);
  const int image = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
  // State images count from 1 and the image list from 0, hence the - 1: kChecked (2) draws the
  // second picture of the bitmap.
  if (image != 0 && m_stateImages.GetSafeHandle() != nullptr)
    m_stateImages.Draw(dc, image - 1, CPoint(bounds.left, bounds.top), ILD_TRANSPARENT);
  if (CImageList* small = GetImageList(LVSIL_SMALL)) {
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (GetItem(&item)) {
      CRect icon;
      GetItemRect(row, &icon, LVIR_ICON);
      small->Draw(dc, item.iImage, CPoint(icon.left, icon.top), (state & LVIS_CUT) ? ILD_BLEND50 : ILD_TRANSPARENT);
    }
  }
  CHeaderCtrl* header = GetHeaderCtrl();
  const int columns = std::min(header != nullptr ? header->GetItemCount() : 1, kColumnLimit);
  for (int c = 0; c < columns; ++c) {
    CRect cell;
    int margin = 6;
    // Column 0 takes the label rectangle, because its subitem bounds would cover the whole row,
    // including the check box and the icon.
    if (c == 0) {
      cell = label;
      margin = 2;
    } else if (!GetSubItemRect(row, c, LVIR_BOUNDS, cell)) {
      continue;
    }
    cell.DeflateRect(margin, 0);
    LVCOLUMN column;
    column.mask = LVCF_FMT;
    UINT align = DT_LEFT;
    if (GetColumn(c, &column)) {
      if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) align = DT_RIGHT;
      if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) align = DT_CENTER;
    }
    const std::string text = GetItemText(row, c);
    // DT_NOPREFIX keeps an ampersand in a record's text visible instead of turning it into an
    // underline.
    dc->DrawText(text.c_str(), static_cast<int>(text.size()), &cell,
                 align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  if ((state & LVIS_FOCUSED) && focus) dc->DrawFocusRect(&bounds);
}

// Cases that break go on to the base class at the end. Those that return either swallow the
// message or have already called the base class, so that it does not run twice.
LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_SETIMAGELIST:
      if (static_cast<int>(wParam) == LVSIL_STATE) {
        int cx = 0, cy = 0;
        m_nStateImageWidth = ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(lParam), &cx, &cy) ? cx : 0;
      }
      break;
    // The colours are copied on their way to the control because DrawItem paints with these
    // members and does not ask the control.
    case LVM_SETTEXTCOLOR: m_crText = static_cast<COLORREF>(lParam); break;
    case LVM_SETTEXTBKCOLOR: m_crTextBk = static_cast<COLORREF>(lParam); break;
    case LVM_SETBKCOLOR: m_crBk = static_cast<COLORREF>(lParam); break;
    case WM_SYSCOLORCHANGE:
      // A change of the system colours also replaces colours that were set by message before.
      m_crText = GetSysColor(COLOR_WINDOWTEXT);
      m_crTextBk = m_crBk = GetSysColor(COLOR_WINDOW);
      break;
    case WM_SIZE: m_nClientWidth = static_cast<short>(LOWORD(lParam)); break;
    case WM_PAINT:
      // The full-row highlight reaches the border.
      if (GetItemCount() > 0) {
        CRect first;
        // When the columns end before the client's right edge, the strip beside them is
        // invalidated before the base class paints, so the fill that DrawItem extends to the
        // border is not clipped away there.
        if (GetItemRect(0, &first, LVIR_BOUNDS) && first.right < m_nClientWidth) {
          CRect client;
          GetClientRect(&client);
          client.left = first.right;
          InvalidateRect(&client, FALSE);
        }
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      CWnd* other = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
      // Focus moving to or from a child of the list, such as a label's edit box, does not count as
      // a change for the rows, so they are not redrawn.
      if (other != nullptr && other->GetParent() == this) break;
      const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
      const int focused = GetNextItem(-1, LVNI_FOCUSED);
      // The redraw follows the base class's handling, so the rows are drawn by the new focus.
      // Selected rows need it only without LVS_SHOWSELALWAYS, since otherwise their colour does
      // not depend on the focus.
      if (focused >= 0) RedrawItems(focused, focused);
      if (!(GetStyle() & LVS_SHOWSELALWAYS))
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) RedrawItems(i, i);
      return result;
    }
    case WM_LBUTTONDOWN:
      if (ClickCheck(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), FALSE)) return 0;
      break;
    case WM_LBUTTONDBLCLK:
      if (ClickCheck(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), TRUE)) return 0;
      break;
    case WM_MOUSEMOVE:
      // While the left button is held on a single-selection list, the selection follows the mouse.
      // Other rows are cleared first; with no row under the mouse nothing stays selected.
      if ((wParam & MK_LBUTTON) && SingleSelection()) {
        const int under = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        for (int i = 0; i < GetItemCount(); ++i)
          if (i != under && (GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) != 0)) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (under >= 0 && !(GetItemState(under, LVIS_SELECTED) & LVIS_SELECTED))
          SetItemState(under, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return 0;
      }
      break;
    case WM_LBUTTONUP: {
      // The base class finishes the click first, so the test below sees the final selection. The
      // parent then gets the same message posted, with coordinates still relative to the list.
      const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
      if (SingleSelection() && GetNextItem(-1, LVNI_SELECTED) >= 0)
        if (CWnd* parent = GetParent()) parent->PostMessage(message, wParam, lParam);
      return result;
    }
    default: break;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}

// ---- CListCtrlProfile ----

IMPLEMENT_DYNAMIC(CListCtrlProfile, CListCtrlEx)

void CListCtrlProfile::InsertProfileColumn(LPCSTR name, int sub, int column, const CListColumn& row) {
  // -1 stands for a width that was not saved, and the table's default is used then.
  const int saved = CTarvas3App::GetColumnWidthSetting(name, sub, column);
  InsertColumn(column, row.title, static_cast<int>(row.format), saved != -1 ? saved : row.width);
}

void CListCtrlProfile::InsertColumns(LPCSTR name, int sub, const CListColumn* table, int count) {
  CHeaderCtrl* header = GetHeaderCtrl();
  // Existing columns are kept, so a second call neither doubles them nor resets widths changed by
  // the user.
  if (header != nullptr && header->GetItemCount() > 0) return;
  for (int i = 0; i < count; ++i) InsertProfileColumn(name, sub, i, table[i]);
}

void CListCtrlProfile::RebuildColumns(LPCSTR name, int sub, const CListColumn* table, const BYTE* order, int count) {
  // Deleting column 0 moves the next one into its place; the loop ends when DeleteColumn fails
  // because none is left.
  while (DeleteColumn(0)) {
  }
  // Saved widths belong to the position i within the set, not to the table row. With order {2, 0},
  // the first column shows table row 2 but takes the width saved for column 0.
  for (int i = 0; i < count; ++i) InsertProfileColumn(name, sub, i, table[order[i]]);
}

void CListCtrlProfile::RestoreSort(int defaultColumn, LPCSTR name, int sub) {
  if (m_nSortColumn != -1) {
    // SortItems flipped the direction after the last sort, so it is flipped back to repeat that
    // sort. For example, a bit of 1 goes to 0, the list sorts by 0, and the flip afterwards leaves
    // 1 again.
    FlipColumnDirection(m_nSortColumn);
    SortByColumn(m_nSortColumn);
    return;
  }
  // The direction words must be loaded before the flip below, which changes a bit in them. They
  // were saved after a sort's flip, so the stored column needs the same turning back.
  for (int i = 0; i < 4; ++i) m_sortDirections[i] = static_cast<DWORD>(CTarvas3App::GetSortMarkSetting(name, sub, i));
  const int stored = CTarvas3App::GetSortDirSetting(name, sub);
  if (stored != -1) {
    FlipColumnDirection(stored);
    SortByColumn(stored);
  } else {
    SortByColumn(defaultColumn);
  }
}

void CListCtrlProfile::SaveProfile(LPCSTR name, int sub) {
  CHeaderCtrl* header = GetHeaderCtrl();
  const int columns = header != nullptr ? header->GetItemCount() : 0;
  for (int c = 0; c < columns; ++c) CTarvas3App::WriteColumnWidthSetting(name, sub, c, GetColumnWidth(c));
  for (int i = 0; i < 4; ++i) CTarvas3App::WriteSortMarkSetting(name, sub, i, static_cast<int>(m_sortDirections[i]));
  // A list that was not sorted saves -1, which RestoreSort answers with the default column.
  CTarvas3App::WriteSortDirSetting(name, sub, m_nSortColumn);
}

// ---- CListDlg ----

IMPLEMENT_DYNAMIC(CListDlg, CTarvas3Dlg)

CListDlg::CListDlg(LPCSTR lpszPlacementKey, UINT nIDTemplate, CWnd* pParent)
    : CTarvas3Dlg(lpszPlacementKey, nIDTemplate, pParent) {
  m_pParentWnd = pParent;
}

CListDlg::CListDlg(BOOL bWithCancel, LPCSTR lpszPlacementKey, UINT nIDTemplate, CWnd* pParent)
    : CTarvas3Dlg(lpszPlacementKey, nIDTemplate, pParent), m_bWithCancel(bWithCancel) {}

// A modal dialog disables its owner while it runs, which is what this test relies on. Without a
// main window the answer is FALSE.
BOOL CListDlg::IsChoiceMode() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr && main->m_hWnd != nullptr && !main->IsWindowEnabled();
}

BOOL CListDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // The platform's windows carry no icons: the application's icon is left out.
  if (!m_bWithCancel) {
    // When the choice must be made, both ways out go: the system menu with its close box, and the
    // Cancel button.
    ModifyStyle(WS_SYSMENU, 0);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
  }
  SetDlgItemText(IDOK, IsChoiceMode() ? "결정" : "상세");
  return TRUE;
}

// Works inwards from the margins. In a client area of 400 by 300 the buttons start at y = 264, and
// the area above them runs from (10, 10) to (390, 254).
void CListDlg::LayoutList(CWnd* pList) {
  CRect client;
  GetClientRect(&client);
  const int buttonsTop = client.bottom - kMargin - kButtonHeight;
  CRect area(client.left + kMargin, client.top + kMargin, client.right - kMargin, buttonsTop - kMargin);
  if (CWnd* tabs = GetDlgItem(IDC_LIST_TABS)) {
    tabs->MoveWindow(area.left, area.top, area.Width(), area.Height(), TRUE);
    CRect display;
    tabs->GetClientRect(&display);
    // With FALSE the tab control turns its own rectangle into the area inside the tabs. The result
    // is in the tab control's coordinates and is mapped to the dialog's, because the list is
    // placed in those.
    tabs->SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(static_cast<RECT*>(&display)));
    tabs->MapWindowPoints(this, &display);
    area = display;
    area.DeflateRect(kMargin, kMargin);
  }
  if (pList != nullptr) pList->MoveWindow(area.left, area.top, area.Width(), area.Height(), TRUE);
  int x = client.right - kMargin;
  struct CPlaced {
    int id;
    int width;
  };
  // Placed from the right edge leftwards: at a client width of 400, help starts at 368, Cancel at
  // 270 and OK at 172. A button that is absent or not allowed is skipped and leaves no gap.
  const CPlaced buttons[] = {{IDC_HELP_BUTTON, 22}, {IDCANCEL, 88}, {IDOK, 88}};
  for (const CPlaced& b : buttons) {
    CWnd* button = GetDlgItem(b.id);
    if (button == nullptr || (b.id == IDCANCEL && !m_bWithCancel)) continue;
    x -= b.width;
    button->MoveWindow(x, buttonsTop, b.width, kButtonHeight, TRUE);
    x -= kMargin;
  }
  InvalidateRect(nullptr, TRUE);
}

// The set number also serves as the settings' sub, so each set has its own widths. shown belongs
// to the caller and must start with a value that is no set, or the first call builds nothing.
void CListCtrlProfile::ShowColumnSet(LPCSTR name, int set, int& shown, const CListColumn* table, const BYTE* order,
                                     int count) {
  if (set == shown) return;
  RebuildColumns(name, set, table, order, count);
  shown = set;
  // The old sort column is a position in the previous set and means nothing in the new one. With
  // -1 here, RestoreSort reads the new set's sort from the settings.
  m_nSortColumn = -1;
}

int CListCtrlProfile::TopRowToKeep(bool keepScroll) { return keepScroll && GetItemCount() > 0 ? GetTopIndex() : 0; }

void CListCtrlProfile::ScrollBackTo(int top) {
  // Row 0 needs no scroll after a refill, and a row beyond the end of a list that has become
  // shorter cannot be reached, so both leave the list where it is.
  if (top <= 0 || top >= GetItemCount()) return;
  CRect r;
  if (GetItemRect(0, &r, LVIR_BOUNDS)) Scroll(CSize(0, (top - GetTopIndex()) * r.Height()));
}

// ---- CRecordListDlg ----

IMPLEMENT_DYNAMIC(CRecordListDlg, CListDlg)

CRecordListDlg::CRecordListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands)
    : CListDlg(key, nIDTemplate, parent), m_nListId(listId), m_commands(commands) {}

CRecordListDlg::CRecordListDlg(bool withCancel, LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId,
                               const Commands& commands)
    : CListDlg(withCancel ? TRUE : FALSE, key, nIDTemplate, parent),
      m_bChoice(true),
      m_nListId(listId),
      m_commands(commands) {}

void CRecordListDlg::OnOK() {
  CListCtrlProfile& list = RecordList();
  DWORD_PTR data = 0;
  // Item data 0 counts as no record, so OK does nothing on such a row or without a selection, and
  // a choice stays open.
  if (list.m_hWnd == nullptr || list.GetFirstSelectedData(&data) < 0 || data == 0) return;
  if (m_bChoice) {
    m_chosen = data;
    EndDialog(IDOK);
    return;
  }
  if (m_commands.open == 0) return;
  // The record travels in lParam of a sent command, so the owner has dealt with it before OnOK
  // returns. The modeless list stays open.
  if (CWnd* owner = GetParent()) owner->SendMessage(WM_COMMAND, m_commands.open, static_cast<LPARAM>(data));
}

void CRecordListDlg::OnCancel() {
  if (m_bChoice) {
    // Without a Cancel button the request is dropped, which also covers Escape and WM_CLOSE, since
    // both end up here.
    if (WithCancel()) {
      m_chosen = 0;
      EndDialog(IDCANCEL);
    }
    return;
  }
  // Posted, not sent, so the owner acts on it after this handler has returned and may then destroy
  // the dialog.
  if (CWnd* owner = GetParent()) owner->PostMessage(WM_COMMAND, m_commands.close, 0);
}

BOOL CRecordListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const bool fromList = header != nullptr && header->idFrom == static_cast<UINT_PTR>(m_nListId);
  if (fromList && header->code == LVN_COLUMNCLICK) {
    RecordList().SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    return TRUE;
  }
  // A double click takes the same path as OK, including its test for a selected record. A modeless
  // list without an open command leaves it to the base class.
  if (fromList && header->code == NM_DBLCLK && (m_bChoice || m_commands.open != 0)) {
    OnOK();
    return TRUE;
  }
  return CListDlg::OnNotify(wParam, lParam, pResult);
}

LRESULT CRecordListDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  if (m_commands.help != 0 && message == WM_COMMAND && LOWORD(wParam) == IDC_HELP_BUTTON &&
      HIWORD(wParam) == BN_CLICKED) {
    CTarvas3App::ShowHelpContext(m_commands.help);
    return 0;
  }
  CListCtrlProfile& list = RecordList();
  // The profile is saved before the base class handles WM_DESTROY, while the list still has its
  // window and columns to read the widths from.
  if (message == WM_DESTROY && list.m_hWnd != nullptr) {
    const int sub = ProfileSub();
    if (sub != kNoProfile) list.SaveProfile(m_pszPlacementKey, sub);
  }
  const LRESULT result = CListDlg::WindowProc(message, wParam, lParam);
  // The base class handles the new size first. The handle test skips sizes that arrive during
  // creation, before the list is attached.
  if (message == WM_SIZE && list.m_hWnd != nullptr) LayoutList(&list);
  return result;
}

// ---- CTabbedListDlg ----

IMPLEMENT_DYNAMIC(CTabbedListDlg, CRecordListDlg)

CTabbedListDlg::CTabbedListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands,
                               LPCSTR listTitle, LPCSTR choiceTitle)
    : CRecordListDlg(key, nIDTemplate, parent, listId, commands),
      m_pszListTitle(listTitle),
      m_pszChoiceTitle(choiceTitle) {}

CTabbedListDlg::CTabbedListDlg(bool withCancel, LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId,
                               const Commands& commands, LPCSTR listTitle, LPCSTR choiceTitle)
    : CRecordListDlg(withCancel, key, nIDTemplate, parent, listId, commands),
      m_pszListTitle(listTitle),
      m_pszChoiceTitle(choiceTitle) {}

BOOL CTabbedListDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  CListCtrlProfile& list = RecordList();
  // From here on the list has a window handle, which the handling of size and destroy in
  // CRecordListDlg waits for.
  list.SubclassDlgItem(m_nListId, this);
  m_tabs.SubclassDlgItem(IDC_LIST_TABS, this);
  ::SetWindowPos(list.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // over the tabs
  SetWindowText(m_bChoice ? m_pszChoiceTitle : m_pszListTitle);
  InsertTabs();
  RestorePlacement(m_bChoice ? TRUE : FALSE);
  // The layout uses the client area, so it comes after the placement has been restored, and after
  // the tabs are in, since their height decides what is left for the list.
  LayoutList(&list);
  if (m_bChoice) {
    SelectTab(0);
  } else {
    const int saved = CTarvas3App::GetPlacementPage(m_pszPlacementKey);
    // A saved page outside the present tabs falls back to 0. This branch only marks the tab; it
    // does not call SelectTab, so nothing is saved or filled here.
    m_nTab = saved >= 0 && saved < m_tabs.GetItemCount() ? saved : 0;
    m_tabs.SetCurSel(m_nTab);
  }
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  // FALSE tells the dialog manager to leave the focus where GotoDlgCtrl put it.
  return FALSE;
}

BOOL CTabbedListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == IDC_LIST_TABS && header->code == TCN_SELCHANGE) {
    // The control has already switched when this notification comes, so GetCurSel gives the new
    // tab, while m_nTab still holds the old one until SelectTab changes it.
    SelectTab(m_tabs.GetCurSel());
    return TRUE;
  }
  return CRecordListDlg::OnNotify(wParam, lParam, pResult);
}

BOOL CTabbedListDlg::SetCurrentPage(int nPage) {
  if (m_hWnd == nullptr || nPage < 0 || nPage >= m_tabs.GetItemCount()) return FALSE;
  SelectTab(nPage);
  return TRUE;
}

void CTabbedListDlg::SelectTab(int tab) {
  if (m_hWnd == nullptr || tab < 0 || tab >= m_tabs.GetItemCount()) return;
  // Setting the tab by code raises no TCN_SELCHANGE, so this does not lead back into OnNotify.
  m_tabs.SetCurSel(tab);
  const int sub = ProfileSub();
  // The save must precede the change of m_nTab and the call of ShowTab: the list still shows the
  // old set's columns, and a ProfileSub that goes by m_nTab still names that set.
  if (sub != kNoProfile) RecordList().SaveProfile(m_pszPlacementKey, sub);
  m_nTab = tab;
  ShowTab(tab);
}
