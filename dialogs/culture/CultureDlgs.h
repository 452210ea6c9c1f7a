// The windows of the things a city's surroundings and a nation's treasury hold: the facility
// window of a map cell (688, "INS"), the culture-item window (586, "IT") with the item's sound,
// the timed culture-item popup of the events (744), the item and product lists (152 "IL", 180
// "PL") and the product window (587, "PD"). The main frame opens the windows modeless and
// refreshes them; the item and product windows also run modally over another dialog.
#pragma once
#include <string>

#include "app/dialogs/ListBases.h"
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "world/Lists.h"
#include "world/Values.h"
#include "world/map/MapPoint.h"

class CCultureItem;
class CProduct;

// The full-width numeral of n ("０" .. "１０"); plain digits past the table.
std::string FullWidthNumeral(u32 n);
// The technology a facility kind relates to: a name, "――" for downtowns, villages and walls,
// empty for a city and anything else.
const char* FacilityTechnologyName(u32 kind);
// The sound effect of an item code; -1 for a code without one.
int CultureItemSoundOf(u32 code);

class CFacilityDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CFacilityDlg)

 public:
  static constexpr UINT kPictureId = 1200;

  explicit CFacilityDlg(CWnd* parent = nullptr, LPCSTR key = "INS");
  BOOL CreateWindowFor(CWnd* parent);
  // The facility of the cell at the point (flag: redraw at once).
  void SetPosition(const CMapPoint& position, int flag);
  const CMapPoint& Position() const { return m_position; }
  // The cell no longer holds a facility (kinds 1..13): the window closes; else shown again.
  void Refresh();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowFacility();

  CMapPoint m_position;
  CWnd* m_pOwner;
  CDIBStatic m_picture;
  CRect m_pictureArea;
};

// The sound the item window plays: through the game's sound manager; tests script it here.
struct CCultureItemSoundServices {
  bool (*m_effectsOn)();
  bool (*m_play)(int effect);
  bool (*m_playing)(int effect);
  void (*m_stop)(int effect);
  void (*m_pauseMusic)();
  void (*m_resumeMusic)();
};
extern CCultureItemSoundServices g_CultureItemSoundServices;
void ResetCultureItemSoundServices();

class CCultureItemDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CCultureItemDlg)

 public:
  static constexpr UINT kPictureId = 1107;
  static constexpr UINT kTimerId = 403;
  static constexpr UINT kTimerMs = 500;

  // Modeless under the key; modal without one, showing the item.
  explicit CCultureItemDlg(CWnd* owner = nullptr, LPCSTR key = "IT");
  CCultureItemDlg(CCultureItem* item, CWnd* owner);
  ~CCultureItemDlg() override;

  BOOL CreateWindowFor(CWnd* parent);
  void SetItem(CCultureItem* item, int flag);
  CCultureItem* GetRecord() const { return m_pItem; }
  // The effect still remembered as playing; -1 none.
  int PlayingEffect() const { return m_nEffect; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowItem();
  void StartSound();
  // The effect stopped and forgotten, the music resumed.
  void StopSound();

  CCultureItem* m_pItem = nullptr;
  CWnd* m_pOwner;
  CDIBStatic m_picture;
  int m_nEffect = -1;
  UINT_PTR m_nTimer = 0;
};

class CCultureItemPopupDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CCultureItemPopupDlg)

 public:
  static constexpr UINT kPictureId = 380;
  static constexpr UINT kTimerId = 404;

  CCultureItemPopupDlg(CCultureItem* item, const char* text, CWnd* owner);
  // (message speed + 1) × 2800 ms.
  static UINT Interval();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CCultureItem* m_pItem;
  std::string m_strText;
  CDIBStatic m_picture;
  UINT_PTR m_nTimer = 0;
};

// The popup over the main frame; its text on the error stream without one.
int RunCultureItemPopup(CCultureItem* item, const char* text);

// The three columns of records with a name and a technology, each row with its technology's
// state image: CItemListCtrl for culture items, CProductListCtrl for products.
template <class Record, class Records>
class CTechListCtrl : public CListCtrlProfile {
 public:
  static std::string CellText(const Record* record, int column);
  static int Compare(const Record* a, const Record* b, int column);
  void SortByColumn(int nColumn) override;

 protected:
  void FillRows(const Records& list, LPCSTR key, int number, const CListColumn* columns);

  bool m_bStateImages = false;
};

template <>
std::string CTechListCtrl<CCultureItem, CCultureItemList>::CellText(const CCultureItem* item, int column);
template <>
int CTechListCtrl<CCultureItem, CCultureItemList>::Compare(const CCultureItem* a, const CCultureItem* b, int column);
template <>
std::string CTechListCtrl<CProduct, CProductList>::CellText(const CProduct* product, int column);
template <>
int CTechListCtrl<CProduct, CProductList>::Compare(const CProduct* a, const CProduct* b, int column);

class CItemListCtrl : public CTechListCtrl<CCultureItem, CCultureItemList> {
  DECLARE_DYNCREATE(CItemListCtrl)

 public:
  // The rows under the key's list number.
  void Fill(const CCultureItemList& list, LPCSTR key, int number = 0);
};

class CProductListCtrl : public CTechListCtrl<CProduct, CProductList> {
  DECLARE_DYNCREATE(CProductListCtrl)

 public:
  void Fill(const CProductList& list, LPCSTR key);
};

// The list dialogs of items and products (the frame's information menu): the title, the
// list's three columns from the table, and the message for an empty list.
class CCultureListDlg : public CRecordListDlg {
  DECLARE_DYNAMIC(CCultureListDlg)

 public:
  CCultureListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands, LPCSTR title,
                  const CListColumn* columns, LPCSTR emptyText);
  BOOL CreateWindowFor(CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  int ProfileSub() override { return 0; }
  void ShowEmptyText() const;

 private:
  UINT m_nTemplate;
  LPCSTR m_pszTitle;
  const CListColumn* m_pColumns;
  LPCSTR m_pszEmptyText;
};

// A culture list over its list control (in the template's control ListId).
template <class Ctrl, class Records, UINT ListId>
class CCultureListOf : public CCultureListDlg {
 public:
  static constexpr UINT kListId = ListId;

  using CCultureListDlg::CCultureListDlg;
  Ctrl& List() { return m_list; }
  // The message and false for an empty list, the window left as it was.
  bool Fill(const Records& list) {
    if (list.IsEmpty()) {
      ShowEmptyText();
      return false;
    }
    if (m_hWnd != nullptr) m_list.Fill(list, m_pszPlacementKey);
    return true;
  }

 protected:
  CListCtrlProfile& RecordList() override { return m_list; }

  Ctrl m_list;
};

class CItemListDlg : public CCultureListOf<CItemListCtrl, CCultureItemList, 1115> {
  DECLARE_DYNAMIC(CItemListDlg)

 public:
  explicit CItemListDlg(CWnd* parent = nullptr, LPCSTR key = "IL");
  // Every item some existing nation owns; "문화 아이템이\n없습니다." and false for none.
  bool Fill();
  using CCultureListOf::Fill;
};

class CProductListDlg : public CCultureListOf<CProductListCtrl, CProductList, 1120> {
  DECLARE_DYNAMIC(CProductListDlg)

 public:
  // All 31 products; "특산품이\n없습니다." and false for none.
  explicit CProductListDlg(CWnd* parent = nullptr, LPCSTR key = "PL");
  bool Fill();
  using CCultureListOf::Fill;
};

class CProductDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CProductDlg)

 public:
  static constexpr UINT kPictureId = 1198;

  explicit CProductDlg(CWnd* owner = nullptr, LPCSTR key = "PD");
  CProductDlg(CProduct* product, CWnd* owner);
  BOOL CreateWindowFor(CWnd* parent);
  void SetProduct(CProduct* product, int flag);
  CProduct* GetRecord() const { return m_pProduct; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowProduct();

  CProduct* m_pProduct = nullptr;
  CWnd* m_pOwner;
  CDIBStatic m_picture;
};
