// What the menu files share inside the platform: the menus' items, the bar's layout and the
// menu loop's state.
#pragma once
#include <string>
#include <vector>

#include "platform/Internal.h"
#include "platform/menus/Menu.h"

struct MenuItem {
  UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBARBREAK
  UINT id = 0;
  HMENU sub = nullptr;
  std::string text;

  bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
  bool IsPopup() const { return (flags & MF_POPUP) != 0; }
  bool IsEnabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
};

struct MenuData {
  std::vector<MenuItem> items;
  bool popup = false;
  CMenu* attached = nullptr;          // the CMenu holding the handle
  std::unique_ptr<CMenu> wrapper;     // what FromHandle answers when none holds it
};

MenuData* MenuOf(HMENU hMenu);  // null for a handle that names no menu
void DestroyAllMenus();          // the platform's end
// The text's parts: before the tab (the label) and after it (the key shown on the right).
std::string MenuLabel(const std::string& text);
std::string MenuKeyText(const std::string& text);
// The pixels a menu text takes as drawn: "&" marks are not shown, "&&" shows one.
int MenuTextWidth(const std::string& text);
// The item's mnemonic (its "&" letter, lower case), 0 for none.
char MenuMnemonic(const std::string& text);

// The menu bar: the height it takes in a window of that width, and its items' rectangles in
// the band (window coordinates).
int MenuBarHeight(HMENU hMenu, int width);
std::vector<RECT> MenuBarItemRects(HMENU hMenu, const RECT& band);
// Where the window's bar lies, in window coordinates; empty without a bar.
RECT MenuBarBand(const WndNode* node);
// Draws the bar in the band (the loop's selection shown).
void PaintMenuBar(HDC hdc, const WndNode* node, const RECT& band);

// The menu loop, entered from the frame (SC_MOUSEMENU, SC_KEYMENU) and TrackPopupMenu.
void MenuBarLoopByMouse(HWND hWnd, POINT screenPoint);
void MenuBarLoopByKey(HWND hWnd, char mnemonic);  // 0: the first item selected, nothing open
void SystemMenuLoop(HWND hWnd, POINT screenPoint, bool keyboard);
UINT PopupMenuLoop(HMENU hMenu, UINT flags, POINT point, HWND owner);
// The bar item the open loop shows selected in that window's bar, -1 for none; and whether
// its pop-up is open.
int MenuBarSelection(HWND hWnd, bool* pOpen);
void RegisterMenuClass();
// What the headless helpers need: a bar item's place on the screen by its label (with or
// without its "&"), and an open level's item; the number of open levels (the bar counts).
bool MenuBarItemScreenRect(HWND hWnd, const char* label, RECT* screenRect);
bool OpenMenuItemRect(std::size_t depth, const char* label, RECT* screenRect);
std::size_t OpenMenuDepth();
// A label compared as the player reads it: the text before the tab, with or without its "&".
bool MenuLabelMatches(const std::string& text, const char* label);
