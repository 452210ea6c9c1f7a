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

class CItemListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CItemListCtrl)

 public:
  static std::string CellText(const CCultureItem* item, int column);
  static int Compare(const CCultureItem* a, const CCultureItem* b, int column);
  // The rows under the key's list number.
  void Fill(const CCultureItemList& list, LPCSTR key, int number = 0);
  void SortByColumn(int nColumn) override;

 private:
  bool m_bStateImages = false;
};

class CProductListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CProductListCtrl)

 public:
  static std::string CellText(const CProduct* product, int column);
  static int Compare(const CProduct* a, const CProduct* b, int column);
  void Fill(const CProductList& list, LPCSTR key);
  void SortByColumn(int nColumn) override;

 private:
  bool m_bStateImages = false;
};

// The list dialogs of items and products (the frame's information menu): the title, and the
// list's three columns from the table.
class CCultureListDlg : public CRecordListDlg {
  DECLARE_DYNAMIC(CCultureListDlg)

 public:
  CCultureListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands, LPCSTR title,
                  const CListColumn* columns);
  BOOL CreateWindowFor(CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  int ProfileSub() override { return 0; }

 private:
  UINT m_nTemplate;
  LPCSTR m_pszTitle;
  const CListColumn* m_pColumns;
};

// A culture list over its list control.
template <class Ctrl>
class CCultureListOf : public CCultureListDlg {
 public:
  using CCultureListDlg::CCultureListDlg;
  Ctrl& List() { return m_list; }

 protected:
  CListCtrlProfile& RecordList() override { return m_list; }

  Ctrl m_list;
};

class CItemListDlg : public CCultureListOf<CItemListCtrl> {
  DECLARE_DYNAMIC(CItemListDlg)

 public:
  static constexpr UINT kListId = 1115;

  explicit CItemListDlg(CWnd* parent = nullptr, LPCSTR key = "IL");
  // Every item some existing nation owns; "문화 아이템이\n없습니다." and false for none.
  bool Fill();
  bool Fill(const CCultureItemList& list);
};

class CProductListDlg : public CCultureListOf<CProductListCtrl> {
  DECLARE_DYNAMIC(CProductListDlg)

 public:
  static constexpr UINT kListId = 1120;

  // All 31 products; "특산품이\n없습니다." and false for none.
  explicit CProductListDlg(CWnd* parent = nullptr, LPCSTR key = "PL");
  bool Fill();
  bool Fill(const CProductList& list);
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
