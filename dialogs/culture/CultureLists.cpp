// The item and product lists with their dialogs, and the product window.
#include <cstdio>
#include <type_traits>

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

constexpr UINT kOpenItemWindow = 157;
constexpr UINT kOpenProductWindow = 120;
constexpr UINT kCloseItemList = 135;
constexpr UINT kCloseProductList = 137;
constexpr UINT kCloseProductWindow = 119;
constexpr DWORD kItemHelp = 5050;
constexpr DWORD kProductHelp = 5040;

constexpr CListColumn kItemColumns[] = {
    {LVCFMT_LEFT, 170, "이름"}, {LVCFMT_CENTER, 72, "상승문화"}, {LVCFMT_CENTER, 54, "상승치"}};
constexpr CListColumn kProductColumns[] = {
    {LVCFMT_LEFT, 86, "이름"}, {LVCFMT_CENTER, 72, "영향문화"}, {LVCFMT_CENTER, 72, "기준가치"}};

CTarvas3Doc* Document() { return g_World.DocumentField(); }

std::string Number2(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d", value);
  return text;
}

// The state image of a technology index: 1..10; the first for an index past the ten.
UINT TechnologyImage(u32 technology) { return technology < CCity::kTechCount ? technology + 1 : 1; }

thread_local const CListCtrlEx* t_sorting = nullptr;

template <class R>
int CompareRows(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  int result = 0;
  if constexpr (std::is_same_v<R, CCultureItem>) {
    result = CItemListCtrl::Compare(reinterpret_cast<const R*>(a), reinterpret_cast<const R*>(b), static_cast<int>(column));
  } else {
    result = CProductListCtrl::Compare(reinterpret_cast<const R*>(a), reinterpret_cast<const R*>(b), static_cast<int>(column));
  }
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

template <class Ctrl, class List>
void FillRows(Ctrl& ctrl, const List& list, LPCSTR key, int number, const CListColumn* columns, bool& images) {
  ctrl.InsertColumns(key, number, columns, 3);
  if (!images) {
    ctrl.LoadStateImages(IDB_TECH_STATES);
    images = true;
  }
  ctrl.DeleteAllItems();
  for (auto* record : list) {
    const int row = ctrl.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, ctrl.GetItemCount(), record->Name(),
                                    INDEXTOSTATEIMAGEMASK(TechnologyImage(record->Technology())), LVIS_STATEIMAGEMASK, 0,
                                    reinterpret_cast<LPARAM>(record));
    if (row < 0) continue;
    for (int c = 1; c < 3; ++c) ctrl.SetItemText(row, c, Ctrl::CellText(record, c).c_str());
  }
  ctrl.RestoreSort(0, key, 0);
}

}  // namespace

// ---- CItemListCtrl ----

IMPLEMENT_DYNCREATE(CItemListCtrl, CListCtrlProfile)

std::string CItemListCtrl::CellText(const CCultureItem* item, int column) {
  if (item == nullptr) return "";
  switch (column) {
    case 0: return item->Name();
    case 1: return TechnologyName(item->Technology());
    case 2: return Number2(item->Amount());
    default: return "";
  }
}

int CItemListCtrl::Compare(const CCultureItem* a, const CCultureItem* b, int column) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  switch (column) {
    case 0: return CompareNamesIgnoringCase(a->Name(), b->Name());
    case 1: return int{a->Technology()} - int{b->Technology()};
    case 2: return int{a->Amount()} - int{b->Amount()};
    default: return 0;
  }
}

void CItemListCtrl::Fill(const CCultureItemList& list, LPCSTR key, int number) {
  FillRows(*this, list, key, number, kItemColumns, m_bStateImages);
}

void CItemListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  SortItems(CompareRows<CCultureItem>, nColumn);
  t_sorting = nullptr;
}

// ---- CProductListCtrl ----

IMPLEMENT_DYNCREATE(CProductListCtrl, CListCtrlProfile)

std::string CProductListCtrl::CellText(const CProduct* product, int column) {
  if (product == nullptr) return "";
  switch (column) {
    case 0: return product->Name();
    case 1: return TechnologyName(product->Technology());
    case 2: return Number2(product->BaseValue());
    default: return "";
  }
}

int CProductListCtrl::Compare(const CProduct* a, const CProduct* b, int column) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  switch (column) {
    case 0: return CompareNamesIgnoringCase(a->Name(), b->Name());
    case 1: return int{a->Technology()} - int{b->Technology()};
    case 2: return int{a->BaseValue()} - int{b->BaseValue()};
    default: return 0;
  }
}

void CProductListCtrl::Fill(const CProductList& list, LPCSTR key) {
  FillRows(*this, list, key, 0, kProductColumns, m_bStateImages);
}

void CProductListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  SortItems(CompareRows<CProduct>, nColumn);
  t_sorting = nullptr;
}

// ---- CCultureListDlg ----

IMPLEMENT_DYNAMIC(CCultureListDlg, CRecordListDlg)

CCultureListDlg::CCultureListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands,
                                 LPCSTR title, const CListColumn* columns)
    : CRecordListDlg(key, nIDTemplate, parent, listId, commands),
      m_nTemplate(nIDTemplate),
      m_pszTitle(title),
      m_pColumns(columns) {}

BOOL CCultureListDlg::CreateWindowFor(CWnd* parent) { return Create(m_nTemplate, parent); }

BOOL CCultureListDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  SetWindowText(m_pszTitle);
  CListCtrlProfile& list = RecordList();
  list.SubclassDlgItem(m_nListId, this);
  list.InsertColumns(m_pszPlacementKey, 0, m_pColumns, 3);
  RestorePlacement(FALSE);
  LayoutList(&list);
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  return FALSE;
}

// ---- CItemListDlg ----

IMPLEMENT_DYNAMIC(CItemListDlg, CCultureListDlg)

CItemListDlg::CItemListDlg(CWnd* parent, LPCSTR key)
    : CCultureListOf(key, IDD_ITEM_LIST, parent, kListId, {kOpenItemWindow, kCloseItemList, kItemHelp}, "아이템 일람",
                     kItemColumns) {}

bool CItemListDlg::Fill() {
  CCultureItemList items;
  for (u32 i = 0; i < kCultureItemCount; ++i) {
    for (u32 n = 0; n < kNationCount; ++n) {
      const CNation* nation = g_World.Nation(n);
      if (nation->Exists() && nation->OwnsCultureItem(i)) {
        items.AddTail(g_World.CultureItem(i));
        break;
      }
    }
  }
  return Fill(items);
}

bool CItemListDlg::Fill(const CCultureItemList& list) {
  if (list.IsEmpty()) {
    GameMessage("문화 아이템이\n없습니다.");
    return false;
  }
  if (m_hWnd != nullptr) m_list.Fill(list, m_pszPlacementKey);
  return true;
}

// ---- CProductListDlg ----

IMPLEMENT_DYNAMIC(CProductListDlg, CCultureListDlg)

CProductListDlg::CProductListDlg(CWnd* parent, LPCSTR key)
    : CCultureListOf(key, IDD_PRODUCT_LIST, parent, kListId, {kOpenProductWindow, kCloseProductList, kProductHelp},
                     "특산품 일람", kProductColumns) {}

bool CProductListDlg::Fill() {
  CProductList products;
  products.CollectAll();
  return Fill(products);
}

bool CProductListDlg::Fill(const CProductList& list) {
  if (list.IsEmpty()) {
    GameMessage("특산품이\n없습니다.");
    return false;
  }
  if (m_hWnd != nullptr) m_list.Fill(list, m_pszPlacementKey);
  return true;
}

// ---- CProductDlg ----

IMPLEMENT_DYNAMIC(CProductDlg, CTarvas3Dlg)

CProductDlg::CProductDlg(CWnd* owner, LPCSTR key) : CTarvas3Dlg(key, IDD_PRODUCT, owner), m_pOwner(owner) {}

CProductDlg::CProductDlg(CProduct* product, CWnd* owner)
    : CTarvas3Dlg(IDD_PRODUCT, owner), m_pProduct(product), m_pOwner(owner) {}

BOOL CProductDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_PRODUCT, parent); }

BOOL CProductDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_picture.SubclassDlgItem(kPictureId, this);
  if (m_pProduct != nullptr) ShowProduct();
  RestorePlacement(FALSE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

void CProductDlg::SetProduct(CProduct* product, int flag) {
  m_pProduct = product;
  if (m_hWnd == nullptr || product == nullptr) return;
  ShowProduct();
  if (flag != 0) UpdateWindow();
}

void CProductDlg::ShowProduct() {
  CProduct* p = m_pProduct;
  char text[96];
  std::snprintf(text, sizeof text, "특산품 정보 : %s", p->Name());
  SetWindowText(text);
  CTarvas3Doc* doc = Document();
  CDIB* image = doc != nullptr ? doc->CreateProductImage(p) : nullptr;
  if (m_picture.m_hWnd != nullptr) {
    m_picture.SetImage(image, nullptr, 5);
  } else if (image != nullptr) {
    image->Release();
  }
  const u32 index = g_World.IndexOf(p);
  const char* first = MessageText(5268u + 2u * index);
  SetDlgItemText(1217, first != nullptr ? first : "");
  std::snprintf(text, sizeof text, "%d", p->BaseValue());
  SetDlgItemText(1601, text);
  SetDlgItemText(1602, TechnologyName(p->Technology()));
  const char* second = MessageText(5269u + 2u * index);
  SetDlgItemText(1603, second != nullptr ? second : "");
}

void CProductDlg::OnCancel() {
  if (m_pszPlacementKey == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_pOwner != nullptr) m_pOwner->PostMessage(WM_COMMAND, kCloseProductWindow, reinterpret_cast<LPARAM>(m_pProduct));
}

LRESULT CProductDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}
