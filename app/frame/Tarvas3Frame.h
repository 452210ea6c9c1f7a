// The main frame window: the status bar on top, eleven toolbars in two groups (the strategic
// toolbars 0..6, the war toolbars 7..9 and the floating war command bar 10), the two menus, the
// map splitter and the frame timer. It is also where the program waits: the nested pumps, the
// timed wait and the minimum delay between displays, with the busy flag that tells every
// command handler a wait is in progress.
#pragma once
#include "app/frame/Tarvas3Bar.h"
#include "app/map/LargeMapWnd.h"
#include "framework/app/GameFrame.h"
#include "platform/frame/ToolBar.h"
#include "platform/menus/Menu.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CCity;
class CGeneral;
class CNation;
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

  // ---- the modeless windows (their own issue) ----
  static void OpenUnitWindow();
  static void CloseUnitWindow();
  static CUnitWindow* UnitWindow();
  static void HideInfoWindows();
  static void ShowInfoWindows();
  static void RefreshInfoWindows(bool mapsToo, CNation* nation = nullptr, CCity* city = nullptr,
                                 CGeneral* person = nullptr, CWife* consort = nullptr,
                                 const CMapPoint& position = CMapPoint());
  // Opens the cursor tip with the text beside the mouse cursor (closing one that shows), and
  // closes it.
  static void ShowTooltip(const char* text);
  static void CloseTooltip();
  static void CloseCityWindow(CCity* city);
  // Closes the information windows; with keepSmallMap 0 the small map too.
  static void CloseInfoWindows(int keepSmallMap);

  // ---- what the map panes ask of the frame's windows (stand-ins in FrameStubs.cpp) ----
  // The cursor tip itself, which ShowTooltip opens through the map's window services.
  static void OpenCursorTip(const char* text);
  // The city window for the city; it centres the first pane on it.
  static void OpenCityWindow(CCity* city);
  static void OpenFacilityWindow(const CMapPoint& cell);
  static void OpenProductWindow(u32 product);
  // The prompt window is the bookmark dialog (its bookmark number) or the new-city dialog.
  static bool IsBookmarkPromptOpen();
  static u32 BookmarkPromptNumber();
  static bool IsNewCityPromptOpen();
  static void ClosePromptWindow();
  // The city the city window shows; null without one.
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

  DECLARE_MESSAGE_MAP()
};

// The frame's windows as the map panes use them, until those windows exist (FrameStubs.cpp);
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
