// Windows: the window tree, window classes and CWnd.
//
// How the platform's window core fits together:
// - Every window is a node of one tree kept by the platform: its handle (HWND), class, style,
//   id, text, rectangle (in its parent's client coordinates; screen coordinates for top-level
//   windows), visibility, enabled state, z order among its siblings, owner, invalid area.
//   Top-level windows hang under the desktop window, which covers the screen.
// - A CWnd object is attached to each window and receives its messages through the virtual
//   WindowProc, which looks the message up in the class's message map (MsgMap.h) and falls
//   back to DefWindowProc, the platform's own behaviour for a message.
// - Windows are created on a CWnd object (CWnd::CreateEx), or by class name with
//   CreateWindowEx: a class registered with a factory makes the object, which then deletes
//   itself when its window is destroyed. Dialog templates create their controls this way.
// - A class may have its own window procedure: the behaviour of its windows (the controls'
//   drawing, input and state, which lives with the window, not with the object). An object's
//   DefWindowProc passes what it does not handle to that procedure, so an object that takes
//   over a window made elsewhere (SubclassWindow) sees every message first and the window keeps
//   its state.
// - Destroying a window sends WM_DESTROY (parent first) and WM_NCDESTROY (children first); after
//   WM_NCDESTROY the object is detached and PostNcDestroy runs, which may delete it. Handles
//   are never reused, so a message to a destroyed window goes nowhere.
// - Commands (WM_COMMAND) go from a control to its parent; CWnd::OnCommand gives the control a
//   look first (OnChildNotify) and then routes through OnCmdMsg, which frames extend.
// - Painting: each window has an invalid area; WM_PAINT comes through the queue when nothing
//   else waits. A window paints only where it shows on the screen: never over its children,
//   nor over windows above it (every window behaves as WS_CLIPCHILDREN | WS_CLIPSIBLINGS).
//   Drawing goes straight into the one 32-bit screen surface (Screen.h), which the backend
//   shows at its next present: during WM_PAINT through the device context of BeginPaint
//   (limited to the invalid area), at any other moment through GetDC (Gdi.h, Dc.h).
// - Messages, timers and the pumps: Message.h, Timer.h, Pump.h; the application: App.h.
#pragma once
#include <string>

#include "platform/Geometry.h"
#include "platform/window/Input.h"
#include "platform/loop/Message.h"
#include "platform/loop/MsgMap.h"
#include "platform/loop/Timer.h"

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;  // tabbing goes into its children
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
// GetWindow.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CYVTHUMB = 9;   // the thumb of a vertical bar: its height
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;  // a caption button
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
int GetSystemMetrics(int nIndex);
constexpr UINT SPI_GETWORKAREA = 0x0030;
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

struct CREATESTRUCT {
  LPVOID lpCreateParams = nullptr;
  HMENU hMenu = nullptr;  // a child window's id
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;  // draws on the client area, limited to rcPaint; EndPaint deletes it
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// Owner-drawn items: what a control asks its parent to draw (WM_DRAWITEM) or to measure
// (WM_MEASUREITEM).
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_HOTLIGHT = 0x0040;
constexpr UINT ODS_INACTIVE = 0x0080;
constexpr UINT ODS_NOACCEL = 0x0100;
constexpr UINT ODS_NOFOCUSRECT = 0x0200;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  UINT_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  UINT_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

class CWnd;
class CMenu;
class CDC;
class CRgn;
class CFont;
class CScrollBar;
class CDataExchange;
struct SCROLLINFO;

using WNDPROC = LRESULT (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A window class: its name, class style, background colour (CLR_NONE: not erased), the
// factory that makes the object of a window created by name (null: only CWnd::CreateEx can use
// it) and the class's window procedure (null: DefWindowProc).
struct WNDCLASSINFO {
  LPCSTR lpszClassName = nullptr;
  UINT style = 0;
  COLORREF crBackground = CLR_NONE;
  CWnd* (*pfnCreate)() = nullptr;
  WNDPROC lpfnWndProc = nullptr;
};
// FALSE when the name is taken (names compare without case) or empty.
BOOL RegisterWindowClass(const WNDCLASSINFO& info);
// The class registered under the name, or null.
const WNDCLASSINFO* FindWindowClass(LPCSTR lpszClassName);
// The class every window gets when none is named: double clicks, no background.
constexpr const char* kDefaultWndClass = "AfxWnd";
// The class library's classes by their attributes: one class is registered for each set of class
// style, cursor, background brush (null: none) and icon, and its name answered ("Afx:..."); the
// pointer stays valid while the platform runs. Null when the platform does not run.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);

// Creates a window by class name; the class's factory makes its object, which deletes itself
// when the window is destroyed. Null on failure.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetDesktopWindow();
HWND GetParent(HWND hWnd);  // the parent of a child window, the owner of a top-level one
HWND GetWindow(HWND hWnd, UINT uCmd);
BOOL IsChild(HWND hWndParent, HWND hWnd);  // hWnd is a descendant of hWndParent
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);  // the window and all its parents are visible
BOOL EnableWindow(HWND hWnd, BOOL bEnable);  // answers whether it was disabled before
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL UpdateWindow(HWND hWnd);
BOOL InvalidateRect(HWND hWnd, const RECT* pRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* pRect);
// The bounds of the area waiting to be painted (client coordinates); FALSE when nothing waits.
BOOL GetUpdateRect(HWND hWnd, RECT* pRect, BOOL bErase);
// BeginPaint sends WM_NCPAINT when the frame wants it and WM_ERASEBKGND (wParam: the paint
// device context) when the invalid area wants erasing, then validates the window.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* pPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* pPaint);
// ScrollWindowEx.
constexpr UINT SW_SCROLLCHILDREN = 0x0001;  // accepted; child windows stay where they are
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
// Moves what the client area shows inside the scroll rectangle (null: all of it) by (dx, dy),
// touching only what lies inside the clip rectangle (null: all of it). The part that did not
// receive pixels which were showing (the uncovered strip, what was hidden before) is the update
// region: given back in hrgnUpdate and prcUpdate, and invalidated with SW_INVALIDATE. Answers
// the update region's kind, ERROR for a bad window.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   RECT* prcUpdate, UINT flags);
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
BOOL BringWindowToTop(HWND hWnd);
// hWndInsertAfter: HWND_TOP, HWND_BOTTOM or the sibling to go under.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
// The deepest visible window there; disabled children, and children that answer WM_NCHITTEST
// with HTTRANSPARENT, are passed over.
HWND WindowFromPoint(POINT point);
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls a window procedure (null: DefWindowProc) for the window.
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window rectangle that gives a client rectangle for a style (frame, caption, edges).
BOOL AdjustWindowRectEx(RECT* lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
// Moves a child window into another parent (its rectangle's numbers kept, now in the new
// parent's client coordinates), at the bottom of its new siblings; answers the old parent.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
// Moving several windows at once: the positions are gathered and applied together by
// EndDeferWindowPos (a failure on the way drops the batch).
using HDWP = struct HDWP__*;
HDWP BeginDeferWindowPos(int nNumWindows);
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL EndDeferWindowPos(HDWP hWinPosInfo);
// Converts points (cPoints of them; 2 for a rectangle) from one window's client coordinates to
// another's; null means the screen.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, POINT* lpPoints, UINT cPoints);
// A child window's id; 0 for a top-level one.
int GetDlgCtrlID(HWND hWnd);

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  HWND m_hWnd = nullptr;

  CWnd();
  ~CWnd() override;  // destroys a window still attached

  static CWnd* FromHandle(HWND hWnd);  // null for a handle that names no window
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // Creation. A null class name means kDefaultWndClass. For a child, nID is its id.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL DestroyWindow();
  virtual void PostNcDestroy();  // deletes the object when the platform made it by class name

  // This object takes over a window made elsewhere (a template's control), its state kept: it
  // sees each message first, and what it passes on reaches the window's class. The object that
  // had the window lets it go (and is deleted when the platform made it). FALSE when this object
  // has a window already or the window does not exist.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // The object has just taken over its window (SubclassWindow); nothing in the base.
  virtual void PreSubclassWindow();
  // Gives the window back to a plain object of its class and answers it.
  HWND UnsubclassWindow();

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Tree.
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  // The window that gets this one's commands and notices: the one set, else the parent.
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd);
  CWnd* GetTopLevelParent() const;  // the top-level window holding this one (itself when top-level)
  class CFrameWnd* GetParentFrame() const;
  CWnd* GetWindow(UINT nCmd) const;
  // The pop-up the window owns that was active last (the topmost visible one); itself when none.
  CWnd* GetLastActivePopup() const;
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  BOOL IsChild(const CWnd* pWnd) const;

  // Style, text.
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  void SetWindowText(LPCSTR lpszString);
  // At most nMaxCount - 1 bytes, cut before a double-byte character that would not fit, and
  // always terminated; answers the bytes copied.
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  std::string GetWindowText() const;
  int GetWindowTextLength() const;
  // WM_SETFONT and WM_GETFONT (every font draws with the program's one font).
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  // Dialog items (children by id).
  void SetDlgItemText(int nID, LPCSTR lpszString);
  int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
  // A number from the item's text (leading and trailing blanks allowed); *lpTrans says whether
  // the text was one, and 0 is answered when not.
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  // Checks one button of the ids first..last and unchecks the others.
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;  // 0 when none is
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

  // Lays the child bars with ids nIDFirst..nIDLast out in the client area (or lpRectClient):
  // each takes its side (WM_SIZEPARENT, frame/ControlBar.h) and the child nIDLeftOver gets the
  // rest. reposQuery moves nothing and gives the rest in lpRectParam; reposExtra keeps the
  // borders lpRectParam names around the rest.
  enum RepositionFlags : UINT { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      RECT* lpRectParam = nullptr, const RECT* lpRectClient = nullptr, BOOL bStretch = TRUE);

  // The menu bar and the system menu (menus/Menu.h).
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  CMenu* GetSystemMenu(BOOL bRevert) const;
  void DrawMenuBar();

  // Data exchange between the controls and the object's members (DataExchange.h): FALSE when
  // a value was refused (the focus is then on its control).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  // Scroll bars: the window's own (SB_HORZ, SB_VERT), or the control GetScrollBarCtrl names
  // for that side, which takes over (a splitter's shared bars).
  virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
  int SetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, UINT nMask = 0x17) const;
  int GetScrollLimit(int nBar) const;  // the largest position: max - max(page - 1, 0)
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos(int nBar) const;
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
  void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
  BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = 0);

  // Geometry.
  void GetWindowRect(RECT* pRect) const;  // screen coordinates
  void GetClientRect(RECT* pRect) const;  // (0, 0, width, height) of the client area
  void ClientToScreen(POINT* pPoint) const;
  void ClientToScreen(RECT* pRect) const;
  void ScreenToClient(POINT* pPoint) const;
  void ScreenToClient(RECT* pRect) const;
  // The window rectangle around a client rectangle, by the window's style: adjustBorder leaves a
  // client edge out, adjustOutside counts everything outside the client area. The window's own
  // scroll bars are not counted (a scroll view adds the ones it needs).
  enum AdjustType : UINT { adjustBorder = 0, adjustOutside = 1 };
  virtual void CalcWindowRect(RECT* lpClientRect, UINT nAdjustType = adjustBorder);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
  void MapWindowPoints(CWnd* pwndTo, POINT* lpPoint, UINT nCount) const;
  void MapWindowPoints(CWnd* pwndTo, RECT* lpRect) const;
  // A null pWndInsertAfter puts the window on top (unless SWP_NOZORDER).
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  BOOL BringWindowToTop();

  // State.
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // Painting and colour.
  // WM_SETREDRAW. What windows draw reaches the screen at its next present only, so a window
  // changed in steps never shows half done: the message is accepted and changes nothing.
  void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(bRedraw)); }
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(const RECT* pRect, BOOL bErase = TRUE);
  void ValidateRect(const RECT* pRect);
  void UpdateWindow();
  HDC BeginPaint(PAINTSTRUCT* pPaint);
  void EndPaint(const PAINTSTRUCT* pPaint);
  // The colour the default WM_ERASEBKGND fills with (CLR_NONE: none); starts as the class's.
  void SetBackgroundColor(COLORREF color);
  COLORREF GetBackgroundColor() const;
  // Fills a client rectangle (null: all of it) on the screen now, where the window shows.
  void FillSolidRect(const RECT* pRect, COLORREF color);
  // Device contexts of the client area and of the whole window (temporary objects, released
  // with ReleaseDC).
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  // ScrollWindowEx with SW_INVALIDATE | SW_ERASE.
  void ScrollWindow(int xAmount, int yAmount, const RECT* lpRect = nullptr, const RECT* lpClipRect = nullptr);
  int ScrollWindowEx(int dx, int dy, const RECT* lpRectScroll, const RECT* lpRectClip, CRgn* prgnUpdate,
                     RECT* lpRectUpdate, UINT flags);

  // Timers.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Modal loops: RunModalLoop pumps messages until EndModalLoop; it answers the result, or -1
  // when the program quits (the quit request is posted again for the loops outside).
  virtual int RunModalLoop(DWORD dwFlags = 0);
  virtual void EndModalLoop(int nResult);
  virtual BOOL ContinueModal();

  // The message being handled, passed to DefWindowProc.
  LRESULT Default();
  // Passes a request about a control (drawing, measuring, colours, scrolling) to that control's
  // OnChildNotify; TRUE when the control took it.
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message map's share of WindowProc: TRUE when a handler took the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A control's look at the notification it sends its parent, before the parent's handlers;
  // also the drawing, measuring, colour and scroll requests the parent passes back to the
  // control (WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*, WM_HSCROLL, WM_VSCROLL), which is how a
  // control class draws its own owner-drawn items.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // Handlers of the base: each passes the message to DefWindowProc.
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);  // ON_WM_ERASEBKGND is in Dc.h
  void OnTimer(UINT_PTR nIDEvent);
  void OnSize(UINT nType, int cx, int cy);
  void OnMove(int x, int y);
  void OnShowWindow(BOOL bShow, UINT nStatus);
  void OnEnable(BOOL bEnable);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  void OnRButtonDblClk(UINT nFlags, CPoint point);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnCaptureChanged(CWnd* pWnd);
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* pFocusWnd);
  // These pass the request back to the control first (ReflectChildNotify).
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);  // ON_WM_CTLCOLOR is in Dc.h
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);  // ON_WM_HSCROLL: controls/ScrollBar.h
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnSysColorChange();
  LRESULT OnNcHitTest(CPoint point);
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  UINT OnGetDlgCode();
  void OnSetFont(CFont* pFont, BOOL bRedraw);

  int m_nModalResult = -1;
  UINT m_nFlags = 0;
  HWND m_hWndOwner = nullptr;
  BOOL m_bAutoDelete = FALSE;  // set for objects that the platform made by class name

  DECLARE_MESSAGE_MAP()

 private:
  friend class CSplitterWnd;  // its panes go with their windows
  friend LRESULT CallWindowProcOf(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);
  friend HWND CreateWindowEx(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, LPVOID);
  friend void DetachDestroyedWindow(CWnd* pWnd);
};

// Modal-loop flags of CWnd::m_nFlags.
constexpr UINT WF_CONTINUEMODAL = 0x0020;
constexpr UINT WF_MODALLOOP = 0x0040;
constexpr DWORD MLF_NOIDLEMSG = 0x0001;  // RunModalLoop sends no WM_KICKIDLE
