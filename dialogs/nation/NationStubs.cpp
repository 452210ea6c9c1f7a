// Stand-ins for the culture-item list and the children window the nation window shows, until
// the culture-item and consort windows are built: the items by name in one column, and no
// children window.
#include "dialogs/nation/NationDlg.h"

#include "turn/save/SaveSlots.h"
#include "world/city/CultureItem.h"

namespace {

class CItemNameList : public CListCtrlProfile {
 public:
  void SortByColumn(int nColumn) override { SortItems(CompareNames, nColumn); }

 private:
  static int CompareNames(LPARAM a, LPARAM b, LPARAM) {
    return CompareNamesIgnoringCase(reinterpret_cast<const CCultureItem*>(a)->Name(),
                                    reinterpret_cast<const CCultureItem*>(b)->Name());
  }
};

constexpr CListColumn kNameColumn = {LVCFMT_LEFT, 240, "이름"};

CListCtrlProfile* NewItemNameList() { return new CItemNameList; }

void FillItemNames(CListCtrlProfile& list, const CCultureItemList& items, LPCSTR key, int number) {
  list.InsertColumns(key, number, &kNameColumn, 1);
  list.DeleteAllItems();
  for (CCultureItem* item : items)
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), item->Name(), 0, 0, 0, reinterpret_cast<LPARAM>(item));
}

CTarvas3Dlg* NoChildrenWindow(CNation*, CWnd*) { return nullptr; }

constexpr CNationDlgServices kDefaults{NewItemNameList, FillItemNames, NoChildrenWindow};

}  // namespace

CNationDlgServices g_NationDlgServices = kDefaults;

void ResetNationDlgServices() { g_NationDlgServices = kDefaults; }
