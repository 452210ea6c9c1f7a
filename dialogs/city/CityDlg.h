// The city window: one city in seven pages. CUserCityDlg (template 153) carries the commands of
// the acting player's own city, CCompCityDlg (155) only shows. The frame keeps at most one and
// gives it the cities to show.
#pragma once
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/controls/TabCtrl.h"
#include "world/Values.h"

class CCity;
class CCityPage;
class CGeneral;
class CGeneralListDlg;
class CNation;
class CUnit;
class CUnitList;
class CUnitListDlg;

// The dialogs the city window's commands open that other subsystems own: the market (mode 1
// sells food, 0 buys it), the stopping of a nation's roads and walls under construction, and
// the moving of generals to other cities (the units it formed). Each answers IDOK or IDCANCEL.
// The defaults are those dialogs; tests set their own.
struct CCityCommandServices {
  int (*m_market)(int mode, CCity* city, bool bonus, CWnd* parent);
  int (*m_roadStop)(CNation* nation, LPCSTR key, CWnd* parent);
  int (*m_wallStop)(CNation* nation, LPCSTR key, CWnd* parent);
  int (*m_moveGenerals)(CCity* city, CUnitList& formed, CWnd* parent);
};
extern CCityCommandServices g_CityCommandServices;
void ResetCityCommandServices();
// The move-unit dialog for the city's generals: IDOK with the units it made in formed.
int RunCityMoveGenerals(CCity* city, CUnitList& formed, CWnd* parent);

class CCityDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CCityDlg)

 public:
  static constexpr int kPageCount = 7;
  static constexpr UINT kTabsId = 1851;

  CCityDlg(UINT nIDTemplate, CWnd* pParent);
  ~CCityDlg() override;

  // The window (hidden until the frame shows it).
  BOOL CreateWindowFor(CWnd* parent);

  int GetCurrentPage() override { return m_nPage; }
  BOOL SetCurrentPage(int nPage) override;
  virtual void SelectPage(int index);
  BOOL Hide() override;
  BOOL Show() override;
  BOOL OnPaletteChange(CWnd* pChanger) override;
  virtual void SetCity(CCity* city, BOOL redraw);
  // The city shown again; a city no longer on the map closes the window.
  void Refresh();

  // The previous or next placed city of the shown city's owner, wrapping; none when the owner
  // holds fewer than two cities.
  CCity* PrevCity() const;
  CCity* NextCity() const;
  void OpenGeneralList();
  void OpenUnitList();

  CCity* GetCity() const { return m_pCity; }
  CCityPage* Page() const { return m_pPage; }
  CGeneralListDlg* GeneralList() const { return m_pGeneralList; }
  CUnitListDlg* UnitList() const { return m_pUnitList; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy();
  void OnClose();
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  void SendToFrame(UINT command, const void* record);
  void EnableItem(int id, bool enable);

  int m_nPage = -1;
  CCityPage* m_pPage = nullptr;
  CCity* m_pCity = nullptr;
  CGeneralListDlg* m_pGeneralList = nullptr;
  CUnitListDlg* m_pUnitList = nullptr;
  CTabCtrl m_tabs;
};

class CCompCityDlg : public CCityDlg {
  DECLARE_DYNAMIC(CCompCityDlg)

 public:
  explicit CCompCityDlg(CWnd* pParent = nullptr);
};

class CUserCityDlg : public CCityDlg {
  DECLARE_DYNAMIC(CUserCityDlg)

 public:
  static constexpr int kUnitButtons = 10;
  static constexpr int kButtonWidth = 45, kButtonHeight = 36;

  explicit CUserCityDlg(CWnd* pParent = nullptr);
  void SetCity(CCity* city, BOOL redraw) override;

  // The commands, as the buttons run them.
  bool Delegate();
  bool ChangeLord();
  bool Trade(int mode);
  bool Banish();
  bool Recruit();
  bool Marry();
  void HoldBanquet();
  bool Abandon();
  void Abdicate();
  void BuildRoads(bool walls);
  void ToggleConscription();
  bool FormUnit(u32 kind);
  bool MoveGenerals();
  bool Sortie();
  bool Disband();
  // The old unit's cargo goes back to the city (each amount at most 50000).
  void ReturnUnitStock(CUnit* old);

  // The stand-by entry of the caravan's leader list: a caravan without a leader.
  static CGeneral* NoLeaderEntry();
  CDIBButton* UnitButton(int i) { return i >= 0 && i < kUnitButtons ? &m_buttons[i] : nullptr; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateUnitButtons();
  void RefreshAll(CNation* nation, CGeneral* person);
  CDIBButton m_buttons[kUnitButtons];
};
