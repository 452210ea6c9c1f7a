// The battle's windows: the information window with its two pages and the gate panel, the
// command menu and the dispatch of the player's commands, the target prompt, the corps list,
// the corps selection (delegation and betrayal), the war situation and the facing dialog.
#pragma once
#include "app/boxes/MessageBoxDlg.h"
#include "app/dialogs/ListBases.h"
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "battle/commands/WarOrderQueue.h"
#include "platform/controls/TabCtrl.h"
#include "platform/menus/Menu.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"

class CDIB;
class CWarArmy;
class CWarCorps;
class CWarCorpsList;
class CWarFieldObject;
class CWarInstallation;
class CVOWindow;

// The war commands: window command 1000 + n; bit n - 1 of a command mask.
enum WarMenuCommand : u32 {
  kWarMove = 1,
  kWarAttack = 2,
  kWarAllOut = 3,
  kWarCharge = 4,
  kWarFireAttack = 5,
  kWarArrows = 6,
  kWarFireArrows = 7,
  kWarStones = 8,
  kWarCannon = 9,
  kWarFlame = 10,
  kWarAssassinate = 11,
  kWarInfo = 12,
  kWarConfusion = 13,
  kWarAmbush = 14,
  kWarBetrayal = 15,
  kWarEncourage = 16,
  kWarGate = 17,
  kWarTurn = 18,
  kWarWait = 19,
  kWarRetreat = 20,
  kWarReinforce = 21,
};
constexpr UINT kWarCommandBase = 1000;
constexpr UINT kWarSelectCorps = 1064;
constexpr u32 WarCommandBit(u32 n) { return 1u << (n - 1); }
// What the map offers on the current corps itself, on another corps and on an installation.
constexpr u32 kOwnCorpsCommands = 0x60800;
constexpr u32 kOtherCorpsCommands = 0xFFF;
constexpr u32 kInstallationCommands = 0xBD2;

// The menu text of command n (empty for 0, 1 and beyond 21).
const char* WarCommandText(u32 n);
// The commands the current corps may use on the object; 0 for none or while the battle does
// not wait for a command.
u32 AvailableCommands(CWarFieldObject* object);

// Whether the corps may use the commands that need no target.
BOOL CanCommandWait(CWarCorps* corps);
BOOL CanCommandEncourage(CWarCorps* corps);
BOOL CanCommandConfusion(CWarCorps* corps);
BOOL CanCommandBetrayal(CWarCorps* corps);
BOOL CanCommandReinforce(CWarCorps* corps);
BOOL CanCommandRetreat(CWarCorps* corps);
BOOL CanCommandAmbush(CWarCorps* corps);
BOOL CanCommandGate(CWarCorps* corps);

// Completes a command with a chosen target (13, 15, 21) or cancels the choice (0).
void IssueCommand(CWarCorps* corps, u32 command);

// The main frame's battle commands: posted to the information window, "위임(&C)" runs the
// delegation. TRUE when the id is one of them (handled or its state set).
BOOL HandleWarFrameCommand(UINT nID, int nCode, void* pExtra);

// The corps page.
class CWarInfoCorps : public CTarvas3Page {
  DECLARE_DYNCREATE(CWarInfoCorps)

 public:
  static constexpr UINT kTemplate = 678;
  CWarInfoCorps();
  ~CWarInfoCorps() override;
  void ShowCorps(CWarCorps* corps);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CGaugeCtrl m_morale;
  CGaugeCtrl m_strength;
  CGaugeCtrl m_soldiers;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CDIB* m_picture = nullptr;
};

// The general page.
class CWarInfoGeneral : public CTarvas3Page {
  DECLARE_DYNCREATE(CWarInfoGeneral)

 public:
  static constexpr UINT kTemplate = 679;
  CWarInfoGeneral();
  ~CWarInfoGeneral() override;
  void ShowGeneral(CWarCorps* corps);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static constexpr int kPictures = 15;
  CDIB* m_pictures[kPictures] = {};
};

// The gate or palace panel.
class CWarGateDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 313;
  CWarGateDlg();
  void ShowInstallation(CWarInstallation* installation);
  void OnOK() override;
  void OnCancel() override { OnOK(); }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnClose();
};

// The war-situation window: both sides' main generals with their soldiers and food.
class CWarSituationDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 684;
  CWarSituationDlg();
  ~CWarSituationDlg() override;
  // Fills in the soldiers and the food.
  virtual void Refresh();
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL OnInitDialog() override;

 private:
  CDIB* m_faces[2] = {};
};

// The report list of battle corps: 28 fields in six layouts.
class CWarCorpsListCtrl : public CListCtrlProfile {
 public:
  static constexpr int kFields = 28;
  CWarCorpsListCtrl();
  // The layout, then the rows of the list (or of the battle).
  void Fill(int kind, const CWarCorpsList* list, LPCSTR profile, int number);
  void SetKind(int kind, LPCSTR profile, int number);
  int Kind() const { return m_kind; }
  void SortByColumn(int nColumn) override;
  void CheckAll(BOOL on);
  void ApplyDelegation();
  CWarCorps* CorpsAt(int item) const;
  // The field shown in the column of the current layout; -1 for none.
  int FieldOfColumn(int column) const;

  // The text of the field for the corps.
  static void FieldText(int field, const CWarCorps* corps, char* text, std::size_t size);
  // The sort key of a minus that of b, by the field's rule (names byte by byte, A..Z as a..z).
  static int CompareKeys(const CWarCorps* a, const CWarCorps* b, int field);

 private:
  int m_kind = -1;
  bool m_imagesLoaded = false;
};

// The corps list window ("부대 일람").
class CWarCorpsListDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 683;
  CWarCorpsListDlg();
  void Refill();
  void OnOK() override;
  void OnCancel() override { ShowWindow(SW_HIDE); }
  CWarCorpsListCtrl& List() { return m_list; }
  CTabCtrl& Tabs() { return m_tabs; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  CTabCtrl m_tabs;
  CWarCorpsListCtrl m_list;
};

// The corps selection: 26 the delegation of the player's corps, 15 the betrayal choice.
class CWarCorpsSelectDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 413;
  static constexpr int kDelegation = 26;
  static constexpr int kBetrayal = 15;
  CWarCorpsSelectDlg();
  INT_PTR Run(int mode);
  int Mode() const { return m_mode; }
  CWarCorpsListCtrl& List() { return m_list; }
  CTabCtrl& Tabs() { return m_tabs; }
  void OnOK() override;
  void OnCancel() override;
  // The tab's index and its army; the saved bits; the select-all bits.
  int CurrentTab() const { return m_tab; }
  u32 SavedBits() const { return m_saved; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnSelectAll();
  void OnHelp();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CWarArmy* TabArmy(int tab) const;
  void FillTab(int tab);
  void UpdateSelectAll(int all);  // -1: by the ticks
  int m_mode = kDelegation;
  int m_tab = -1;
  u32 m_selectAll = 0;
  u32 m_saved = 0;
  std::vector<CWarArmy*> m_armies;
  CTabCtrl m_tabs;
  CWarCorpsListCtrl m_list;
};

// The facing choice: the field round the corps, the corps turning toward the mouse.
class CWarDirectionDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 314;
  static constexpr UINT_PTR kTimerId = 0x19971020;
  static constexpr int kWidth = 192;
  static constexpr int kHeight = 128;
  CWarDirectionDlg();
  ~CWarDirectionDlg() override;
  // 0..3 the direction the corps faces after its move; 4 when cancelled.
  static u8 ChooseDirection(CWarCorps* corps);
  virtual u8 Run(CWarCorps* corps, const CMapPoint& cell);
  // The direction of a point of the picture: the quadrant round (96, 80).
  static u8 QuadrantDirection(int x, int y);
  u8 Chosen() const { return m_chosen; }
  CDIB* Picture() const { return m_picture; }
  const CRect& Excerpt() const { return m_excerpt; }
  // The pointer over the picture at (x, y) of the picture; a click picks, a right click cancels.
  void PointerAt(int x, int y);
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL OnInitDialog() override;

 private:
  void Turn(u8 direction);
  void BuildScene();
  CRect m_excerpt;
  CMapPoint m_cell;
  u8 m_chosen = 4;
  CWarCorps* m_corps = nullptr;
  CDIB* m_picture = nullptr;
  bool m_inside = false;
};

// The target prompt: message 3158 (confusion) or 3159 (reinforcement) and "중지".
class CWarTargetPromptDlg : public CMessageBoxDlg {
 public:
  CWarTargetPromptDlg(const char* text);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

 protected:
  BOOL OnInitDialog() override;
};

// The battle information window. The object exists for every battle and owns the order
// queue; its window is created only when the battle is shown.
class CWarInfoDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 311;

  CWarInfoDlg(CWnd* pParent = nullptr);
  ~CWarInfoDlg() override;

  CWarOrderQueue& Queue() { return m_queue; }
  virtual CWarSituationDlg& SituationDlg() { return m_situation; }
  CWarCorpsListDlg& CorpsListDlg() { return m_corpsList; }
  CWarGateDlg& GateDlg() { return m_gate; }
  virtual CWarDirectionDlg& DirectionDlg() { return m_direction; }
  CWarTargetPromptDlg* TargetPrompt() const { return m_prompt; }
  CWarInfoCorps* CorpsPage() const { return m_corpsPage; }
  CWarInfoGeneral* GeneralPage() const { return m_generalPage; }
  CTabCtrl& Tabs() { return m_tabs; }
  CWarCorps* ShownObject() const { return m_shown; }
  CWarFieldObject*& SelectedField() { return m_selected; }
  CWarFieldObject* Selected() const { return m_selected; }
  // The free castle cells the player picked for a reinforcement, first first.
  CMapPointList& ChosenCells() { return m_chosenCells; }

  bool HasWindow() const { return m_hWnd != nullptr; }
  // The window with its children.
  void DestroyWindows();
  virtual bool IsSituationVisible() const;
  bool IsCorpsListVisible() const;
  int GetCurrentPage() override;
  BOOL SetCurrentPage(int nPage) override;
  virtual void ShowObject(CWarFieldObject* object, BOOL show = FALSE);
  void ShowPage(int page);
  // The window, its gate panel and its corps list are hidden (a corps was commanded).
  void HideWindows();
  // Every battle window hidden: the display leaves the battle.
  void HideBattleWindows();
  void ShowCommandMenu(u32 mask, POINT screen);
  BOOL ShowTargetPrompt(u32 command);
  void DestroyTargetPrompt();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy();
  void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void Dispatch(u32 n, LPARAM p);
  void QueueCommand(u32 n, WarOrderArg argument);
  void ShowSelected(LPARAM p);
  void SelectCorps(CWarCorps* given);
  CWarOrderQueue m_queue;
  CMenu m_menu;
  CWarGateDlg m_gate;
  CWarDirectionDlg m_direction;
  CWarCorpsListDlg m_corpsList;
  CWarSituationDlg m_situation;
  CWarTargetPromptDlg* m_prompt = nullptr;
  CTabCtrl m_tabs;
  CWarInfoCorps* m_corpsPage = nullptr;
  CWarInfoGeneral* m_generalPage = nullptr;
  CWarCorps* m_shown = nullptr;
  CWarFieldObject* m_selected = nullptr;
  CMapPointList m_chosenCells;
};

// The battle command toolbar shown or hidden.
void ShowBattleCommandBar(bool show);
// The battle command toolbar's caption, and its floating frame's (with that frame's parent when
// it is not the main frame) while it floats.
void SetBattleCommandBarCaption(const char* text);
// The battle view scrolls so that the object (or the midpoint toward the second) is centred.
void ScrollBattleViewTo(const CWarFieldObject* object, const CWarFieldObject* second = nullptr);
