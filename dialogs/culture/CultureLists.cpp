// The item and product lists with their dialogs, and the product window.
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "dialogs/culture/CultureDlgs.h"
#include "framework/pictures/DIB.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "turn/save/SaveSlots.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/city/Product.h"
#include "world/nation/Nation.h"
#include "world/text/Message.h"

namespace {

// These numbers travel as WM_COMMAND ids. The list dialogs hand over an open id, a close id and a
// help id, in that order, and the product window posts its own close id to its owner.
constexpr UINT kOpenItemWindow = 157;
constexpr UINT kOpenProductWindow = 120;
constexpr UINT kCloseItemList = 135;
constexpr UINT kCloseProductList = 137;
constexpr UINT kCloseProductWindow = 119;
constexpr DWORD kItemHelp = 5050;
constexpr DWORD kProductHelp = 5040;

// Each column table has three entries, and FillRows and OnInitDialog pass a literal 3 with it.
// CellText and Compare pick the field by the same index 0 to 2, so a new or moved column means
// changing all of these together.
constexpr CListColumn kItemColumns[] = {
    {LVCFMT_LEFT, 170, "이름"}, {LVCFMT_CENTER, 72, "상승문화"}, {LVCFMT_CENTER, 54, "상승치"}};
constexpr CListColumn kProductColumns[] = {
    {LVCFMT_LEFT, 86, "이름"}, {LVCFMT_CENTER, 72, "영향문화"}, {LVCFMT_CENTER, 72, "기준가치"}};

CTarvas3Doc* Document() { return g_World.DocumentField(); }

// Pads to two places, so 5 gives " 5" and 12 gives "12"; longer values keep all their digits.
std::string Number2(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d", value);
  return text;
}

// The state image of a technology index: 1..10; the first for an index past the ten.
UINT TechnologyImage(u32 technology) { return technology < CCity::kTechCount ? technology + 1 : 1; }

// The sort callback gets a single extra value, and that carries the column. The list being sorted
// therefore reaches CompareRows through this pointer, which is set only while SortByColumn runs.
thread_local const CListCtrlEx* t_sorting = nullptr;

// Matches the callback form of the list control: a and b are the item data of two rows, which
// FillRows stored as record pointers, so R must be the record type of the list being sorted.
template <class R, class L>
int CompareRows(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  const int result = CTechListCtrl<R, L>::Compare(reinterpret_cast<const R*>(a), reinterpret_cast<const R*>(b),
                                                  static_cast<int>(column));
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

}  // namespace

// ---- CTechListCtrl ----

template <class Record, class Records>
void CTechListCtrl<Record, Records>::FillRows(const Records& list, LPCSTR key, int number, const CListColumn* columns) {
  // The columns come first, because the later SetItemText calls need columns 1 and 2 to exist. The
  // state images are loaded once per control, however often it is refilled.
  InsertColumns(key, number, columns, 3);
  if (!m_bStateImages) {
    LoadStateImages(IDB_TECH_STATES);
    m_bStateImages = true;
  }
  DeleteAllItems();
  for (auto* record : list) {
    // The row keeps the record's address as its item data, not a copy, so the records must outlive
    // the rows; the list passed in may be a local. A technology of 2 selects state image 3, stored
    // as 0x3000 in the state bits, since state image 0 means no image.
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, GetItemCount(), record->Name(),
                               INDEXTOSTATEIMAGEMASK(TechnologyImage(record->Technology())), LVIS_STATEIMAGEMASK, 0,
                               reinterpret_cast<LPARAM>(record));
    // A failed insert leaves no row to write to, so the record is skipped and the filling goes on.
    if (row < 0) continue;
    for (int c = 1; c < 3; ++c) SetItemText(row, c, CellText(record, c).c_str());
  }
  // The sort comes back last, once the rows it has to order are in place.
  RestoreSort(0, key, 0);
}

template <class Record, class Records>
void CTechListCtrl<Record, Records>::SortByColumn(int nColumn) {
  // SortItems calls back before it returns, so the pointer is needed just for this call. Clearing
  // it afterwards keeps it from pointing at a control that may be gone later.
  t_sorting = this;
  SortItems(CompareRows<Record, Records>, nColumn);
  t_sorting = nullptr;
}

// FillRows asks for columns 1 and 2 here; it takes the name for column 0 straight from the record.
// An unknown column or a null item gives empty text.
template <>
std::string CTechListCtrl<CCultureItem, CCultureItemList>::CellText(const CCultureItem* item, int column) {
  if (item == nullptr) return "";
  switch (column) {
    case 0: return item->Name();
    case 1: return TechnologyName(item->Technology());
    case 2: return Number2(item->Amount());
    default: return "";
  }
}

// Gives a negative, zero or positive value in the natural order of the field. A null record comes
// before a real one: null against an item is 0 - 1 = -1, and two nulls are equal. The numbers are
// widened to int before subtracting, so 3 against 5 gives -2 and does not wrap.
template <>
int CTechListCtrl<CCultureItem, CCultureItemList>::Compare(const CCultureItem* a, const CCultureItem* b, int column) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  switch (column) {
    case 0: return CompareNamesIgnoringCase(a->Name(), b->Name());
    case 1: return int{a->Technology()} - int{b->Technology()};
    case 2: return int{a->Amount()} - int{b->Amount()};
    default: return 0;
  }
}

template <>
std::string CTechListCtrl<CProduct, CProductList>::CellText(const CProduct* product, int column) {
  if (product == nullptr) return "";
  switch (column) {
    case 0: return product->Name();
    case 1: return TechnologyName(product->Technology());
    case 2: return Number2(product->BaseValue());
    default: return "";
  }
}

// Follows the same null and sign rules as the item comparison, with the base value in column 2.
template <>
int CTechListCtrl<CProduct, CProductList>::Compare(const CProduct* a, const CProduct* b, int column) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  switch (column) {
    case 0: return CompareNamesIgnoringCase(a->Name(), b->Name());
    case 1: return int{a->Technology()} - int{b->Technology()};
    case 2: return int{a->BaseValue()} - int{b->BaseValue()};
    default: return 0;
  }
}

// These build FillRows and SortByColumn for the two record types. They have to stay below the
// specialisations of CellText and Compare, which C++ requires to be declared before the
// instantiation.
template class CTechListCtrl<CCultureItem, CCultureItemList>;
template class CTechListCtrl<CProduct, CProductList>;

// ---- CItemListCtrl ----

IMPLEMENT_DYNCREATE(CItemListCtrl, CListCtrlProfile)

void CItemListCtrl::Fill(const CCultureItemList& list, LPCSTR key, int number) { FillRows(list, key, number, kItemColumns); }

// ---- CProductListCtrl ----

IMPLEMENT_DYNCREATE(CProductListCtrl, CListCtrlProfile)

void CProductListCtrl::Fill(const CProductList& list, LPCSTR key) { FillRows(list, key, 0, kProductColumns); }

// ---- CCultureListDlg ----

IMPLEMENT_DYNAMIC(CCultureListDlg, CRecordListDlg)

CCultureListDlg::CCultureListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands,
                                 LPCSTR title, const CListColumn* columns, LPCSTR emptyText)
    : CRecordListDlg(key, nIDTemplate, parent, listId, commands),
      m_nTemplate(nIDTemplate),
      m_pszTitle(title),
      m_pColumns(columns),
      m_pszEmptyText(emptyText) {}

void CCultureListDlg::ShowEmptyText() const { GameMessage(m_pszEmptyText); }

BOOL CCultureListDlg::CreateWindowFor(CWnd* parent) { return Create(m_nTemplate, parent); }

BOOL CCultureListDlg::OnInitDialog() {
  // The call names CListDlg and so passes over the direct base, CRecordListDlg. This method
  // attaches the list and adds its columns itself.
  CListDlg::OnInitDialog();
  SetWindowText(m_pszTitle);
  CListCtrlProfile& list = RecordList();
  // The control must be attached to its window before columns can go in. The columns use the
  // placement key with number 0, and the list is laid out only after the window's placement is
  // back.
  list.SubclassDlgItem(m_nListId, this);
  list.InsertColumns(m_pszPlacementKey, 0, m_pColumns, 3);
  RestorePlacement(FALSE);
  LayoutList(&list);
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  // FALSE tells the dialog manager that the focus has been set already; TRUE would move it away
  // from the cancel button.
  return FALSE;
}

// ---- CItemListDlg ----

IMPLEMENT_DYNAMIC(CItemListDlg, CCultureListDlg)

CItemListDlg::CItemListDlg(CWnd* parent, LPCSTR key)
    : CCultureListOf(key, IDD_ITEM_LIST, parent, kListId, {kOpenItemWindow, kCloseItemList, kItemHelp}, "아이템 일람",
                     kItemColumns, "문화 아이템이\n없습니다.") {}

// Gathers the items owned by an existing nation, in the order of their world index, then hands
// them to the overload that takes a list.
bool CItemListDlg::Fill() {
  CCultureItemList items;
  for (u32 i = 0; i < kCultureItemCount; ++i) {
    for (u32 n = 0; n < kNationCount; ++n) {
      const CNation* nation = g_World.Nation(n);
      if (nation->Exists() && nation->OwnsCultureItem(i)) {
        items.AddTail(g_World.CultureItem(i));
        // One owner is enough. Without the break, an item that two nations report as owned would
        // be listed twice.
        break;
      }
    }
  }
  return Fill(items);
}

// ---- CProductListDlg ----

IMPLEMENT_DYNAMIC(CProductListDlg, CCultureListDlg)

CProductListDlg::CProductListDlg(CWnd* parent, LPCSTR key)
    : CCultureListOf(key, IDD_PRODUCT_LIST, parent, kListId, {kOpenProductWindow, kCloseProductList, kProductHelp},
                     "특산품 일람", kProductColumns, "특산품이\n없습니다.") {}

// Unlike the item list, this one has no test of ownership: whatever CollectAll gathers is shown.
bool CProductListDlg::Fill() {
  CProductList products;
  products.CollectAll();
  return Fill(products);
}

// ---- CProductDlg ----

IMPLEMENT_DYNAMIC(CProductDlg, CTarvas3Dlg)

CProductDlg::CProductDlg(CWnd* owner, LPCSTR key) : CTarvas3Dlg(key, IDD_PRODUCT, owner), m_pOwner(owner) {}

// This form passes no placement key, and OnCancel takes a missing key to mean a modal window.
CProductDlg::CProductDlg(CProduct* product, CWnd* owner)
    : CTarvas3Dlg(IDD_PRODUCT, owner), m_pProduct(product), m_pOwner(owner) {}

BOOL CProductDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_PRODUCT, parent); }

BOOL CProductDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_picture.SubclassDlgItem(kPictureId, this);
  // A product given before the window existed is shown now; without one the controls stay as the
  // template has them until SetProduct is called.
  if (m_pProduct != nullptr) ShowProduct();
  RestorePlacement(FALSE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

// The product is stored even without a window, so that OnInitDialog can show it later. A null
// product is stored too, but the window keeps its old contents. A nonzero flag repaints at once
// instead of waiting for the next paint message.
void CProductDlg::SetProduct(CProduct* product, int flag) {
  m_pProduct = product;
  if (m_hWnd == nullptr || product == nullptr) return;
  ShowProduct();
  if (flag != 0) UpdateWindow();
}

// Expects a product and does not test for null; both callers check first.
void CProductDlg::ShowProduct() {
  CProduct* p = m_pProduct;
  char text[96];
  std::snprintf(text, sizeof text, "특산품 정보 : %s", p->Name());
  SetWindowText(text);
  CTarvas3Doc* doc = Document();
  CDIB* image = doc != nullptr ? doc->CreateProductImage(p) : nullptr;
  if (m_picture.m_hWnd != nullptr) {
    // The new image goes to the picture control. With no control to take it, it is released here,
    // or it would leak.
    m_picture.SetImage(image, nullptr, 5);
  } else if (image != nullptr) {
    image->Release();
  }
  const u32 index = g_World.IndexOf(p);
  // Each product has two neighbouring messages: index 0 uses 5268 and 5269, index 3 uses 5274 and
  // 5275. A message that is not found empties its field, so no text of the previous product
  // remains.
  const char* first = MessageText(5268u + 2u * index);
  SetDlgItemText(1217, first != nullptr ? first : "");
  std::snprintf(text, sizeof text, "%d", p->BaseValue());
  SetDlgItemText(1601, text);
  SetDlgItemText(1602, TechnologyName(p->Technology()));
  const char* second = MessageText(5269u + 2u * index);
  SetDlgItemText(1603, second != nullptr ? second : "");
}

// With no placement key the window runs modally and ends itself. Otherwise it stays open and asks
// its owner to close it, sending the product along; the request is posted, so this handler returns
// before the owner acts on it.
void CProductDlg::OnCancel() {
  if (m_pszPlacementKey == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_pOwner != nullptr) m_pOwner->PostMessage(WM_COMMAND, kCloseProductWindow, reinterpret_cast<LPARAM>(m_pProduct));
}

// Closing by the title bar takes the same path as the cancel button, and the base class does not
// see the message.
LRESULT CProductDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}
