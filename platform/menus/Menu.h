// Menus: the menu bar of a top-level window, pop-up menus, the system menu, and CMenu.
//
// - A menu is a list of items, each a command (an id and a text), a separator or a pop-up (a
//   sub-menu). A text may carry "&" before its mnemonic and "\t" before the key shown on the
//   right. Items are found by command (searching sub-menus too) or by position.
// - A menu given to a top-level window (SetMenu) is its menu bar, drawn in the frame under the
//   caption, in as many rows as its items need (SM_CYMENU each); it is destroyed with the window.
//   GetSystemMenu gives the window's own copy of the system menu (restore, move, size, minimise,
//   maximise, close), which sends WM_SYSCOMMAND.
// - While a menu is open the program is in a menu loop that takes the mouse and the keyboard:
//   a click on the bar, Alt (pressed and let go) or F10, Alt with a mnemonic, Alt+Space for the
//   system menu, or TrackPopupMenu. Before a pop-up shows its owner gets WM_INITMENUPOPUP (a
//   frame runs the items' update handlers there); each item the loop moves to sends
//   WM_MENUSELECT, and (0, 0xFFFF) with no menu when the loop ends. Arrows, Enter, Escape and
//   mnemonics work as on the desktop. A chosen command is posted as WM_COMMAND to the owner
//   (WM_SYSCOMMAND for the system menu) once the loop has ended.
// - Menu resources are tables in res/ (FindMenuTemplate): items in order, MF_POPUP opening a
//   sub-menu and MF_END closing the level after its item.
#pragma once
#include <string>

#include "platform/Object.h"
#include "platform/window/Resource.h"
#include "platform/window/Wnd.h"

// Menu item flags.
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;  // on the bar: the item starts a new row
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_END = 0x0080;  // templates: the last item of its level
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;
// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
// Menu messages and commands.
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;  // wParam the menu, lParam MAKELPARAM(position, system menu)
constexpr UINT WM_MENUSELECT = 0x011F;     // wParam MAKEWPARAM(command or position, MF_ flags), lParam the menu
constexpr UINT WM_ENTERMENULOOP = 0x0211;  // wParam TRUE for TrackPopupMenu
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;      // lParam: 0 the bar, ' ' the system menu, else a mnemonic

HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);  // and its sub-menus
BOOL IsMenu(HMENU hMenu);
// uIDNewItem is the command, or the sub-menu for MF_POPUP. An item is found by command (in
// sub-menus too) or by position; FALSE when there is none.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);  // a pop-up's sub-menu is destroyed
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);  // a pop-up's sub-menu is kept
// Both answer the item's state before (MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1 without it.
UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Checks one item of first..last (by command or position) and unchecks the others.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags);
// The item's flags; for a pop-up the number of its items in the high byte. -1 without it.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
int GetMenuItemCount(HMENU hMenu);                  // -1 for a bad menu
UINT GetMenuItemID(HMENU hMenu, int nPos);          // 0 a separator, -1 a pop-up or nothing
HMENU GetSubMenu(HMENU hMenu, int nPos);
// The text (cut at a character boundary, always terminated); answers the bytes copied.
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag);
// The menu bar of a top-level window; SetMenu frames it anew (the client area changes).
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);
BOOL DrawMenuBar(HWND hWnd);
// The window's system menu, made on first request; bRevert destroys the copy (null answered).
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
// Opens the pop-up at a screen point and runs its loop; answers the command with
// TPM_RETURNCMD (0 for none), else whether it ran. prcRect is not used.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
// Closes the open menu, as Escape would.
BOOL EndMenu();
// The window whose menu loop runs now; null when no menu is open.
HWND GetMenuLoopOwner();
// A menu resource of res/.
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);

class CMenu : public CObject {
  DECLARE_DYNAMIC(CMenu)

 public:
  HMENU m_hMenu = nullptr;

  CMenu() = default;
  ~CMenu() override;  // destroys the menu it holds
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // The object attached to the menu, or one that lives as long as the menu; null for no menu.
  static CMenu* FromHandle(HMENU hMenu);
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenu(LPCSTR lpszResourceName);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
  std::string GetMenuString(UINT nIDItem, UINT nFlags) const;
  CMenu* GetSubMenu(int nPos) const;
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT* lpRect = nullptr);
};

// Menu resources in res/: a flat list, each MF_POPUP item followed by its sub-menu's items, and
// MF_END on the last item of each level (the top level included).
struct MenuTemplateItem {
  UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_MENUBARBREAK, MF_END
  UINT id;     // the command (0 for pop-ups and separators)
  LPCSTR text;
};
struct MenuTemplate {
  UINT id;
  const MenuTemplateItem* items;
  int itemCount;
};
const MenuTemplate* FindMenuTemplate(UINT id);
// A menu bar built from a template; null when the template is damaged (a level not closed).
HMENU LoadMenuIndirect(const MenuTemplate& menu);

// Message-map entries.
#define ON_WM_INITMENUPOPUP()                                                                        \
  AFX_ENTRY(WM_INITMENUPOPUP, 0, 0, 0,                                                               \
            p_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(c_.wParam)),                     \
                                LOWORD(static_cast<std::uintptr_t>(c_.lParam)),                    \
                                HIWORD(static_cast<std::uintptr_t>(c_.lParam)) != 0);              \
            return 0;)
#define ON_WM_MENUSELECT()                                                                        \
  AFX_ENTRY(WM_MENUSELECT, 0, 0, 0,                                                               \
            p_->OnMenuSelect(LOWORD(c_.wParam), HIWORD(c_.wParam), reinterpret_cast<HMENU>(c_.lParam)); \
            return 0;)

// A menu item's state for its update handler: Enable greys it, SetCheck ticks it, SetText
// renames it. For a pop-up inside a pop-up the handler of its first item decides whether the
// pop-up is enabled.
class CMenuCmdUI : public CCmdUI {
 public:
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;  // the pop-up whose first item this is
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetText(LPCSTR lpszText) override;
};
