// The main frame window: the status bar on top, eleven toolbars in two groups (the strategic
// toolbars 0..6, the war toolbars 7..9 and the floating war command bar 10), the two menus, the
// map splitter and the frame timer. It is also where the program waits: the nested pumps, the
// timed wait and the minimum delay between displays, with the busy flag that tells every
// command handler a wait is in progress.
#pragma once
#include "app/dialogs/StandInDlg.h"
#include "app/frame/Tarvas3Bar.h"
#include "app/map/LargeMapWnd.h"
#include "framework/app/GameFrame.h"
#include "platform/frame/ToolBar.h"
#include "platform/menus/Menu.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CCity;
class CCityDlg;
class CCityListDlg;
class CCultureItem;
class CCultureRankDlg;
class CCursorTipDlg;
class CFacilityDlg;
class CGeneral;
class CGeneralDlg;
class CGeneralListDlg;
class CCultureItemDlg;
class CItemListDlg;
class CMiddleMapDlg;
class CNation;
class CNationDlg;
class CNationListDlg;
class CProduct;
class CProductDlg;
class CProductListDlg;
class CTargetDlg;
class CRoad;
class CWall;
class CSmallMapWnd;
class CUnit;
class CUnitDlg;
class CUnitListDlg;
class CWifeDlg;
class CWifeListDlg;
class CTarvas3Doc;
class CTarvas3View;
class CUnitWindow;
class CWife;

class CTarvas3Frame : public CGameFrame {
  DECLARE_DYNCREATE(CTarvas3Frame)

 public:
  static constexpr int kToolbarCount = 11;
  static constexpr int kCommandBar = 10;
  static constexpr UINT_PTR kFrameTimer = 408;
  static constexpr UINT kFrameTimerMs = 378;

  CTarvas3Frame();
  ~CTarvas3Frame() override;

  // The program's main frame, when the main window is one with a window.
  static CTarvas3Frame* Main();

  // ---- waits ----
  // Dispatches every message waiting in the queue, dropping keyboard and mouse-button input
  // (it goes as WM_NULL) while the frame is busy, and returns 0 once the queue is empty.
  static int PumpPendingMessages();
  // Waits ms milliseconds while dispatching messages, busy meanwhile; the busy flag is cleared
  // at the end. The wait rests on the queue and the clock.
  void WaitPumping(DWORD ms);
  // Raises the pending delay to at least ms; the new pending delay.
  DWORD SetMinimumDelay(DWORD ms);
  // Waits out the pending delay, or with a delay mark the rest of ms since the mark; then
  // clears both.
  void WaitMinimumDelay(DWORD ms);
  DWORD m_dwDelayMark = 0;  // a tick count set where a timed display begins; 0 none
  DWORD GetPendingDelay() const { return m_dwPendingDelay; }
  BOOL IsBusy() const { return m_nBusy != 0; }
  void SetBusy(BOOL busy) { m_nBusy = busy ? 1 : 0; }

  // ---- panes ----
  // The hint to every pane of the map splitter, row by row, then the pending delay waited.
  void UpdatePanes(u32 hint, u32 a, const void* b, u32 c);
  CLargeMapWnd& GetSplitter() { return m_wndSplitter; }
  // Palette fades of pane (0, 0); false when the splitter shows more than one pane or none.
  BOOL FadeIn(int steps, int interval, int flags) { return FadePanes(1, steps, interval, flags); }
  BOOL FadeOut(int steps, int interval, int flags) { return FadePanes(2, steps, interval, flags); }
  BOOL FadePanes(int kind, int steps, int interval, int flags);

  // ---- toolbars, menus, system menu ----
  void HideStrategicToolbars(BOOL delay);
  void ShowStrategicToolbars(BOOL delay);
  void HideWarToolbars(BOOL delay);
  void ShowWarToolbars(BOOL delay);
  BOOL ToggleToolbar(int index);
  CToolBar& GetToolbar(int index) { return m_wndToolBar[index]; }
  BOOL GetSavedToolbarFlag(int index) const { return m_bToolbarSaved[index]; }
  // The room the docked toolbars take: (0, 0, width, height).
  CRect GetToolbarSpace();
  CTarvas3Bar& GetStatusBar() { return m_wndStatusBar; }
  CMenu& GetMainMenu() { return m_menuMain; }
  CMenu& GetWarMenu() { return m_menuWar; }
  void EnableSysCommand(UINT command, BOOL enable);
  void AddSysCommand(UINT command);
  void RemoveSysCommand(UINT value);
  // The outer size recorded when the movie display began, for the size limits.
  void RecordMovieFrameSize();
  DWORD GetTickCounter() const { return m_nTicks; }

  // The map's edge effects: one step of the running map effect, the random sea creatures.
  void StepMapEffects();

  // ---- the modeless windows (FrameWindows.cpp) ----
  // Twenty slots, each created on first use and null when closed. Every operation acts on the
  // main frame and does nothing without one. A record window asked to close for another
  // record than the one it shows stays open; a null record closes whatever it shows.
  static void OpenNationList();
  static void OpenCityList();
  static void OpenGeneralList();
  static void OpenWifeList();
  static void OpenUnitList();
  static void OpenItemList();
  static void OpenProductList();
  static void OpenCultureRanking();
  static void RefreshNationList();
  static void RefreshCityList();
  static void RefreshGeneralList();
  static void RefreshWifeList();
  static void RefreshUnitList();
  static void CloseNationList();
  static void CloseCityList();
  static void CloseGeneralList();
  static void CloseWifeList();
  static void CloseUnitList();
  static void CloseItemList();
  static void CloseProductList();
  static void CloseCultureRanking();

  static void OpenNationWindow(CNation* nation);
  static void RefreshNationWindow(CNation* nation);
  static void CloseNationWindow(CNation* nation);
  // The commanding variant in phase 3 for a city of the acting human nation, else the
  // read-only one; the map marks the city and centres on it.
  static void OpenCityWindow(CCity* city);
  static void OpenUserCityWindow(CCity* city);
  static void OpenCompCityWindow(CCity* city);
  static void RefreshCityWindow(CCity* city);
  static void CloseCityWindow(CCity* city);
  static void OpenGeneralWindow(CGeneral* person);
  static void OpenUserGeneralWindow(CGeneral* person);
  static void OpenCompGeneralWindow(CGeneral* person);
  static void RefreshGeneralWindow(CGeneral* person);
  static void CloseGeneralWindow(CGeneral* person);
  static void OpenWifeWindow(CWife* consort);
  static void RefreshWifeWindow(CWife* consort);
  static void CloseWifeWindow(CWife* consort);
  static void OpenItemWindow(CCultureItem* item);
  static void CloseItemWindow(CCultureItem* item);
  static void OpenProductWindow(CProduct* product);
  static void CloseProductWindow(CProduct* product);
  static void OpenFacilityWindow(const CMapPoint& position);
  static void RefreshFacilityWindow(const CMapPoint& position);
  // A null position closes whatever the window shows.
  static void CloseFacilityWindow(const CMapPoint* position);

  // The window of the unit the unit controller selected, commanding or read-only.
  static void OpenUnitWindow();
  static void CloseUnitWindow();
  static CUnitWindow* UnitWindow();

  static void OpenMiddleMap();
  static void RefreshMiddleMap();
  static void CloseMiddleMap();
  static void OpenSmallMap();
  static void CloseSmallMap();
  // A null text closes the tooltip; the same text keeps it.
  static void ShowTooltip(const char* text);
  static void CloseTooltip();

  // The prompt window; a prompt opened while one is open closes the first.
  // The target bar with its prompt; the road and wall bars lay the course of the record.
  static void OpenTargetPrompt(const char* text);
  static void OpenRoadTargetPrompt(CRoad* road);
  static void OpenWallTargetPrompt(CWall* wall);
  static void OpenNewCityPrompt();
  static void OpenBookmarkPrompt(int index);
  static void ClosePromptWindow();
  static bool IsBookmarkPromptOpen();
  static bool IsNewCityPromptOpen();
  static bool IsPromptOpen();

  // Every window at once.
  static void RefreshInfoWindows(bool mapsToo, CNation* nation = nullptr, CCity* city = nullptr,
                                 CGeneral* person = nullptr, CWife* consort = nullptr,
                                 const CMapPoint& position = CMapPoint());
  // Closes the information windows; with smallMapToo non-zero the small map too.
  static void CloseInfoWindows(int smallMapToo);
  static void HideInfoWindows();
  static void ShowInfoWindows();

  // The slots, for the commands' rules and the tests.
  struct CWindowSlots {
    CMiddleMapDlg* middleMap = nullptr;
    CSmallMapWnd* smallMap = nullptr;
    CCursorTipDlg* tooltip = nullptr;
    CNationListDlg* nationList = nullptr;
    CCityListDlg* cityList = nullptr;
    CGeneralListDlg* generalList = nullptr;
    CWifeListDlg* wifeList = nullptr;
    CUnitListDlg* unitList = nullptr;
    CItemListDlg* itemList = nullptr;
    CProductListDlg* productList = nullptr;
    CCultureRankDlg* cultureRanking = nullptr;
    CNationDlg* nationWindow = nullptr;
    CCityDlg* cityWindow = nullptr;
    CGeneralDlg* generalWindow = nullptr;
    CWifeDlg* wifeWindow = nullptr;
    CCultureItemDlg* itemWindow = nullptr;
    CProductDlg* productWindow = nullptr;
    CFacilityDlg* facilityWindow = nullptr;
    CUnitDlg* unitWindow = nullptr;
    CTargetDlg* prompt = nullptr;
  };
  CWindowSlots& Slots() { return m_slots; }
  // Test hook: sees each hint UpdatePanes passes to the panes, and each command the windows
  // send to pane (0, 0) (hint WM_COMMAND, a the id, b the record).
  static void (*s_paneRecorder)(u32 hint, u32 a, const void* b, u32 c);

  // ---- the commands (FrameCommands.cpp) ----
  // Phase 3 and a human player commands the acting nation.
  static bool IsPlayerCommandPhase();
  // Bookmark i (0..3): two 16-bit values, a cell of the map when set.
  static u16* BookmarkPosition(int i);
  // The common enable rule of the strategic commands for the id whose own rule is given.
  bool UpdateCommand(UINT id, bool rule);
  // The next unit of the acting nation that has not acted ("미행동"); selected when found.
  void SelectNextIdleUnit();
  // Hands the acting nation to the computer after asking.
  void EntrustToComputer();
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  CUnit* m_pLastFoundUnit = nullptr;

  // The bookmark the prompt window sets (0 when the prompt is another), and the city the city
  // window shows (null without one).
  static u32 BookmarkPromptNumber();
  static CCity* CityWindowCity();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CTarvas3Doc* GetDocument();

  // The settings keys of toolbars 0..9.
  static const char* ToolbarKey(int index);

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnTimer(UINT_PTR nIDEvent);
  void OnClose();
  void OnDestroy();
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* pFocusWnd);
  void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  // The game menu's new game, save and load: at a human player's command phase they hand
  // the game to the title, the save phase or the load phase.
  void OnGameNew();
  void OnGameSave();
  void OnGameLoad();

  CMenu m_menuMain;
  CMenu m_menuWar;
  CTarvas3Bar m_wndStatusBar;
  CToolBar m_wndToolBar[kToolbarCount];
  BOOL m_bToolbarSaved[kToolbarCount] = {};
  CLargeMapWnd m_wndSplitter;
  u32 m_nBusy = 0;
  DWORD m_dwPendingDelay = 0;
  DWORD m_nTicks = 0;
  BOOL m_bStrategicHidden = FALSE;
  BOOL m_bWarHidden = FALSE;
  BOOL m_bMaximized = FALSE;
  SIZE m_sizeMovieFrame{0, 0};
  CWindowSlots m_slots;

  // The window commands of the modeless windows (105..377); other messages go on.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DestroyWindowSlots();

  DECLARE_MESSAGE_MAP()
};

// The frame's windows as the map panes use them (FrameWindows.cpp): the frame's own by default;
// tests may replace the entries.
struct CMapWindowServices {
  void (*m_showTooltip)(const char* text);
  void (*m_openCityWindow)(CCity* city);
  void (*m_openFacilityWindow)(const CMapPoint& cell);
  void (*m_openProductWindow)(u32 product);
  int (*m_bookmarkPrompt)();  // the dialog's bookmark number, -1 when it is not the prompt
  bool (*m_newCityPromptOpen)();
  void (*m_closePromptWindow)();
  CCity* (*m_cityWindowCity)();
  void (*m_showCellInfo)(const CMapPoint& cell);
};
extern CMapWindowServices g_MapWindowServices;
void ResetMapWindowServices();
