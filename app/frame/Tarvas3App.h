// The application object: the start-up hooks of the framework's application, the idle loop
// that drives the world one tick a pass, the nine game cursors, the settings and the two
// services the rest of the program asks of the main frame's map panes.
#pragma once
#include <string>
#include <vector>

#include "framework/app/GameApp.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"
#include "world/Values.h"

class CTarvas3Doc;

// What the environment check looks at, and what it found.
struct CEnvironment {
  DWORD platformId = 2;  // 1 the Windows 95 family, 2 the NT family
  DWORD majorVersion = 4;
  int paletteSize = 0;   // SIZEPALETTE
  int colours = -1;      // NUMCOLORS
  int screenWidth = 0;
  int screenHeight = 0;
  unsigned long long totalPhysical = 0;  // bytes
};
struct CEnvironmentVerdict {
  bool pass = true;
  std::vector<std::string> messages;  // in the order shown
};
// The check on given values; "%s" of the messages is the title.
CEnvironmentVerdict JudgeEnvironment(const CEnvironment& environment, const char* title);
// The values of this machine and screen.
CEnvironment ReadEnvironment();

class CTarvas3App : public CGameApp {
  DECLARE_DYNAMIC(CTarvas3App)

 public:
  static constexpr UINT kIconId = 128;
  static constexpr UINT kTemplateId = 128;
  static constexpr int kCursorCount = 9;
  static constexpr const char* kTitle = "tarvas3";

  CTarvas3App();
  ~CTarvas3App() override;

  // The application, when it is this one.
  static CTarvas3App* Instance();

  // The hooks.
  LPCSTR GetWindowClassName() override { return "ZDW95XEN"; }
  LPCSTR GetEUDCFontName() override { return nullptr; }
  void AddDocTemplates() override;
  BOOL CheckEnvironment(CCommandLineInfo& info) override;
  BOOL OnStart() override;
  int OnExit() override;
  // The class library's idle work, then one tick of the world; a pass that ran no step rests
  // until input, a timer or the next display frame.
  BOOL OnIdle(LONG lCount) override;
  BOOL IsIdleMessage(MSG*) override { return TRUE; }

  CTarvas3Doc* FindDocument();

  // Cursors: slot 0 the arrow, 1..8 the edge-scroll cursors (resources 812..819).
  HCURSOR GetCursorHandle(int slot) const { return slot >= 0 && slot < kCursorCount ? m_cursors[slot] : nullptr; }
  HCURSOR SetGameCursor(int slot);
  BOOL IsScrollCursor(HCURSOR cursor = nullptr) const;
  // The direction code (1 left, 2 right, 4 up, 8 down) of the current cursor when it is an
  // edge-scroll cursor, else 0.
  int GetScrollDirection() const;
  static int ScrollDirectionOfSlot(int slot);

  // Help: "ZDW95.hlp" (contents, help on help, a topic) and the guidance "ZDW95T.hlp"; the
  // last topic asked for is kept.
  static void ShowHelpContents();
  static void ShowHelpOnHelp();
  static void ShowHelpContext(DWORD topic);
  static DWORD LastHelpContext() { return s_nLastHelpContext; }
  static void ClearLastHelpContext() { s_nLastHelpContext = 0; }
  static void ShowGuidance();

  // Settings, in the section "Settings" of the program's profile.
  static int GetSettingInt(LPCSTR key, int defaultValue);
  static BOOL WriteSettingInt(LPCSTR key, int value);
  // A window's placement under a short name: "%sPOS" is x × 65536 + y (each cut to 16 bits,
  // read back signed), "%sSZ" width × 65536 + height (read back unsigned), "%sPG" the page.
  // A missing value reads (-1, -1) (the page 0); a null name writes nothing and reads those.
  static void WritePlacementPos(LPCSTR name, POINT point);
  static CPoint GetPlacementPos(LPCSTR name);
  static void WritePlacementSize(LPCSTR name, SIZE size);
  static CSize GetPlacementSize(LPCSTR name);
  static void WritePlacementPage(LPCSTR name, int page);
  static int GetPlacementPage(LPCSTR name);
  // A list's profile: "%s%dW" (name, column) without a sub-index (-1), "%s%d-%dW" (name, sub,
  // column) with one; "SM" for the sort marks the same way; "%sSD" or "%s%dSD" for the sort
  // direction. Defaults -1, 0 and -1; a null name writes nothing.
  static void WriteColumnWidthSetting(LPCSTR name, int sub, int column, int width);
  static int GetColumnWidthSetting(LPCSTR name, int sub, int column);
  static void WriteSortMarkSetting(LPCSTR name, int sub, int column, int value);
  static int GetSortMarkSetting(LPCSTR name, int sub, int column);
  static void WriteSortDirSetting(LPCSTR name, int sub, int value);
  static int GetSortDirSetting(LPCSTR name, int sub);

  // Gives an update hint (hint, tag, record, flags) to every pane of the main frame's map
  // splitter.
  static void UpdatePanes(u32 hint, u32 tag, const void* record, u32 flags);
  // Sends WM_COMMAND with these values to the first pane of the main frame's map splitter
  // (the game's own view commands, such as centring the map on a record); its answer.
  static LRESULT SendCommandToMainView(WPARAM wParam, LPARAM lParam);
 private:
  HCURSOR m_cursors[kCursorCount] = {};
  HCURSOR m_hSavedCursor = nullptr;
  static inline DWORD s_nLastHelpContext = 0;

  DECLARE_MESSAGE_MAP()
};
