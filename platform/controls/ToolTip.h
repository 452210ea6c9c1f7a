// Tool tips ("tooltips_class32", CToolTipCtrl): a small window of text beside the mouse.
//
// A tool is a window (TTF_IDISHWND: its client area) or a rectangle of a window, with a text
// or LPSTR_TEXTCALLBACK: the text is then asked of the tool's window with WM_NOTIFY
// TTN_NEEDTEXT when the tip is about to show. The control sees the mouse through the messages
// its owner relays (RelayEvent) or, for TTF_SUBCLASS tools, by itself. When the mouse rests on
// a tool for the initial delay the tip shows below the cursor; moving to another tool shows
// that one's after the short reshow delay; a click, the mouse leaving the tool, the autopop
// delay or TTM_POP hide it.
#pragma once
#include <string>

#include "platform/window/Wnd.h"

constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr UINT TTS_ALWAYSTIP = 0x01;  // also while the owner is not active
constexpr UINT TTS_NOPREFIX = 0x02;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr DWORD TTDT_AUTOMATIC = 0;
constexpr DWORD TTDT_RESHOW = 1;
constexpr DWORD TTDT_AUTOPOP = 2;
constexpr DWORD TTDT_INITIAL = 3;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_ADDTOOL = WM_USER + 4;
constexpr UINT TTM_DELTOOL = WM_USER + 5;
constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLINFO = WM_USER + 8;
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
constexpr UINT TTM_POP = WM_USER + 28;

constexpr UINT TTN_NEEDTEXT = static_cast<UINT>(-520);  // also TTN_GETDISPINFO
constexpr UINT TTN_SHOW = static_cast<UINT>(-521);
constexpr UINT TTN_POP = static_cast<UINT>(-522);

inline LPSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(-1);

struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;  // the window that holds the tool and answers TTN_NEEDTEXT
  UINT_PTR uId = 0;     // the tool's id, or its window with TTF_IDISHWND
  RECT rect{};          // the tool in hwnd's client coordinates (not with TTF_IDISHWND)
  void* hinst = nullptr;
  LPSTR lpszText = nullptr;  // a text, LPSTR_TEXTCALLBACK, or a string id (MAKEINTRESOURCE)
  LPARAM lParam = 0;
};

// TTN_NEEDTEXT: the answer goes into szText or lpszText (a text, or a string id with hinst).
struct TOOLTIPTEXT {
  NMHDR hdr;  // idFrom: the tool's id
  LPSTR lpszText = nullptr;
  char szText[80] = {};
  void* hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
using NMTTDISPINFO = TOOLTIPTEXT;

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl() override;
  // A tip window owned by the parent's top-level window.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  // A tool of the window: its whole client area (null rectangle, nIDTool 0 is the window
  // itself) or a rectangle of it.
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, const RECT* lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  BOOL AddTool(const TOOLINFO& info);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, const RECT* lpRect);
  int GetToolCount() const;
  void Activate(BOOL bActivate);
  void SetDelayTime(UINT nDelay);  // the initial delay; the others follow it
  void SetDelayTime(DWORD dwDuration, int iTime);
  int GetDelayTime(DWORD dwDuration) const;
  void RelayEvent(MSG* pMsg);
  void Pop();
  // The text showing now (empty when no tip shows).
  std::string GetShownText() const;
};

void RegisterToolTipClass();
// Lets the tip controls watch their TTF_SUBCLASS tools' mouse messages (the queue calls it).
void RelayToSubclassTips(const MSG& msg);
