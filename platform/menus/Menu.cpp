// Menus: their items, the functions over them, the system menu, CMenu and menu resources.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/Codepage.h"
#include "platform/menus/MenuInternal.h"

// Keeps menus in one table from handle to MenuData and builds the menu functions, the resource
// loader and CMenu on it. The editing calls find an item through FindItem, by position in one menu
// or by command through its pop-ups too, and have RefreshAfterChange lay out the windows that show
// a changed bar. Destroying a menu destroys the pop-ups still in it; RemoveMenu takes one out
// alive. A CMenu is either attached, and then destroys the menu along with itself, or is a wrapper
// that the MenuData owns and that dies with the menu.
IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// Never destroyed: menus held by objects that outlive the program's end are still found.
std::unordered_map<std::uintptr_t, std::unique_ptr<MenuData>>& Menus() {
  static auto* menus = new std::unordered_map<std::uintptr_t, std::unique_ptr<MenuData>>;
  return *menus;
}
std::uintptr_t g_nextMenu = 0x100000;  // apart from child ids, never reused

HMENU NewMenu(bool popup) {
  const HMENU h = reinterpret_cast<HMENU>(g_nextMenu++);
  auto data = std::make_unique<MenuData>();
  data->popup = popup;
  Menus().emplace(reinterpret_cast<std::uintptr_t>(h), std::move(data));
  return h;
}

// The item by command (searched depth first, sub-menus too) or by position; *pOwner is the
// menu that holds it.
MenuItem* FindItem(HMENU hMenu, UINT uItem, UINT flags, HMENU* pOwner = nullptr, int* pPos = nullptr, int depth = 0) {
  MenuData* m = MenuOf(hMenu);
  // The depth limit ends the search when a menu has been hung somewhere below itself; depths 0 to
  // 16 are looked at.
  if (m == nullptr || depth > 16) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (uItem >= m->items.size()) return nullptr;
    if (pOwner != nullptr) *pOwner = hMenu;
    if (pPos != nullptr) *pPos = static_cast<int>(uItem);
    return &m->items[uItem];
  }
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& item = m->items[i];
    // Pop-ups and separators are never found by command, so a caller that means one has to pass
    // MF_BYPOSITION.
    if (!item.IsPopup() && !item.IsSeparator() && item.id == uItem) {
      if (pOwner != nullptr) *pOwner = hMenu;
      if (pPos != nullptr) *pPos = static_cast<int>(i);
      return &item;
    }
    if (item.IsPopup())
      if (MenuItem* found = FindItem(item.sub, uItem, flags, pOwner, pPos, depth + 1)) return found;
  }
  return nullptr;
}

// The item an Append, Insert or Modify describes; false when the description is bad.
bool MakeItem(UINT flags, UINT_PTR idOrMenu, LPCSTR text, MenuItem* out) {
  MenuItem item;
  // Only bits that describe the item are kept. MF_BYPOSITION steers the call and must not end up
  // in the stored state.
  item.flags = flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
  if (item.IsPopup()) {
    item.sub = reinterpret_cast<HMENU>(idOrMenu);
    if (MenuOf(item.sub) == nullptr) return false;
    // A menu made by CreateMenu turns into a pop-up once it hangs under an item, and
    // RefreshAfterChange stops treating it as a bar.
    MenuOf(item.sub)->popup = true;
  } else if (!item.IsSeparator()) {
    item.id = static_cast<UINT>(idOrMenu);
  }
  if (!item.IsSeparator() && text != nullptr) item.text = text;
  *out = std::move(item);
  return true;
}

// A window's frame is laid out again when its bar changes.
void BarChanged(HMENU hMenu) {
  PlatformState& s = State();
  if (s.desktop == nullptr) return;
  // The windows are gathered first, because DrawMenuBar can move a window's frame and run its
  // handlers, which may change the list of children being walked.
  std::vector<HWND> framed;
  for (WndNode* t : s.desktop->children)
    if (t->menu == hMenu) framed.push_back(t->hwnd);
  for (HWND h : framed) DrawMenuBar(h);
}

void RefreshAfterChange(HMENU hMenu) {
  // A pop-up takes no room in a window's frame, so only a change to a bar calls for a new layout.
  if (MenuData* m = MenuOf(hMenu); m != nullptr && !m->popup) BarChanged(hMenu);
}

// The standard system menu, in the desktop's words.
HMENU MakeSystemMenu() {
  const HMENU h = NewMenu(true);
  const struct {
    WPARAM command;
    const char* utf8;
  } items[] = {{SC_RESTORE, "화면 복귀(&R)"}, {SC_MOVE, "이동(&M)"},     {SC_SIZE, "크기변경(&S)"}, {SC_MINIMIZE, "최소화(&N)"},
               {SC_MAXIMIZE, "최대화(&X)"},   {0, nullptr},           {SC_CLOSE, "창닫기(&C)\tAlt+F4"}};
  for (const auto& item : items) {
    if (item.utf8 == nullptr)
      AppendMenu(h, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenu(h, MF_STRING, item.command, Utf8ToCp949(item.utf8).c_str());
  }
  return h;
}

}  // namespace

MenuData* MenuOf(HMENU hMenu) {
  if (hMenu == nullptr) return nullptr;
  auto it = Menus().find(reinterpret_cast<std::uintptr_t>(hMenu));
  return it == Menus().end() ? nullptr : it->second.get();
}

void DestroyAllMenus() {
  // The CMenu objects lose their handles first, so that their destructors, whenever they run, do
  // not try to destroy a menu that is gone.
  for (auto& [handle, data] : Menus()) {
    if (data->attached != nullptr) data->attached->m_hMenu = nullptr;
    if (data->wrapper) data->wrapper->m_hMenu = nullptr;
  }
  // The entries are moved out before they die, so code that runs during their destruction meets an
  // empty table and not one half cleared.
  auto menus = std::move(Menus());
  Menus().clear();
  menus.clear();
}

// The part before the tab is the label, the part after it the key text: "창닫기(&C)\tAlt+F4" gives
// "창닫기(&C)" here and "Alt+F4" from MenuKeyText. Without a tab the whole text is the label.
std::string MenuLabel(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string MenuKeyText(const std::string& text) {
  const std::size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

char MenuMnemonic(const std::string& text) {
  // Stops one byte before the end, so a lone "&" at the very end counts for nothing and text[i +
  // 1] always exists.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && c <= 0xFE) {  // a double-byte character: its trail byte is no "&"
      ++i;
      continue;
    }
    if (c != '&') continue;
    const char next = text[i + 1];
    // "&&" stands for a plain ampersand. Both bytes are skipped, so "A&&B &Cut" gives 'c' and not
    // 'b'.
    if (next == '&') {
      ++i;
      continue;
    }
    return next >= 'A' && next <= 'Z' ? static_cast<char>(next - 'A' + 'a') : next;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------

HMENU CreateMenu() { return PlatformReady() ? NewMenu(false) : nullptr; }

HMENU CreatePopupMenu() { return PlatformReady() ? NewMenu(true) : nullptr; }

BOOL DestroyMenu(HMENU hMenu) {
  auto it = Menus().find(reinterpret_cast<std::uintptr_t>(hMenu));
  if (hMenu == nullptr || it == Menus().end()) return FALSE;
  // The data leaves the table before anything else happens, so a nested call for the same handle
  // finds nothing and returns FALSE. It lives on in this local until the function ends, which
  // keeps the item list valid for the loop below.
  std::unique_ptr<MenuData> data = std::move(it->second);
  Menus().erase(it);
  if (data->attached != nullptr) data->attached->m_hMenu = nullptr;
  if (data->wrapper) data->wrapper->m_hMenu = nullptr;
  for (const MenuItem& item : data->items)
    if (item.IsPopup()) DestroyMenu(item.sub);
  if (PlatformReady() && State().desktop != nullptr) {
    // Windows that used the menu as their bar are collected first and then lose it through
    // SetMenu, which lays their frames out again. A system menu has no place in the frame, so
    // clearing its handle is enough.
    std::vector<HWND> framed;
    for (WndNode* t : State().desktop->children) {
      if (t->menu == hMenu) framed.push_back(t->hwnd);
      if (t->sysMenu == hMenu) t->sysMenu = nullptr;
    }
    for (HWND h : framed) SetMenu(h, nullptr);
  }
  return TRUE;
}

BOOL IsMenu(HMENU hMenu) { return MenuOf(hMenu) != nullptr; }

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuData* m = MenuOf(hMenu);
  MenuItem item;
  // The item is built and checked before the menu is touched, so a bad description leaves the menu
  // as it was.
  if (m == nullptr || !MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  m->items.push_back(std::move(item));
  RefreshAfterChange(hMenu);
  return TRUE;
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuData* m = MenuOf(hMenu);
  MenuItem item;
  if (m == nullptr || !MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  HMENU owner = hMenu;
  // Starts as "append". A position inside the menu replaces it; by command, -1 keeps it, and
  // another value must be found, which may move owner to a nested pop-up. Inserting before a
  // command that is third in a pop-up puts the new item into that pop-up at index 2.
  int pos = static_cast<int>(m->items.size());
  if (uFlags & MF_BYPOSITION) {
    if (uPosition < m->items.size()) pos = static_cast<int>(uPosition);  // beyond the end: appended
  } else if (uPosition != static_cast<UINT>(-1)) {
    if (FindItem(hMenu, uPosition, MF_BYCOMMAND, &owner, &pos) == nullptr) return FALSE;
  }
  MenuData* target = MenuOf(owner);
  target->items.insert(target->items.begin() + pos, std::move(item));
  RefreshAfterChange(owner);
  return TRUE;
}

BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  HMENU owner = nullptr;
  MenuItem* old = FindItem(hMenu, uPosition, uFlags, &owner);
  MenuItem item;
  if (old == nullptr || !MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  // Noted before the item is overwritten. The replaced pop-up is destroyed, unless the new
  // description names the same one, which then stays in use.
  const HMENU oldSub = old->IsPopup() && old->sub != item.sub ? old->sub : nullptr;
  *old = std::move(item);
  if (oldSub != nullptr) DestroyMenu(oldSub);
  RefreshAfterChange(owner);
  return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  HMENU owner = nullptr;
  int pos = -1;
  if (FindItem(hMenu, uPosition, uFlags, &owner, &pos) == nullptr) return FALSE;
  MenuData* m = MenuOf(owner);
  // Only the item goes. A pop-up it held stays alive, and whoever removed it now has to destroy it
  // or hang it elsewhere.
  m->items.erase(m->items.begin() + pos);
  RefreshAfterChange(owner);
  return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  HMENU owner = nullptr;
  MenuItem* item = FindItem(hMenu, uPosition, uFlags, &owner);
  if (item == nullptr) return FALSE;
  // Taken before RemoveMenu, which erases the item and leaves the pointer to it dangling.
  const HMENU sub = item->IsPopup() ? item->sub : nullptr;
  if (!RemoveMenu(hMenu, uPosition, uFlags)) return FALSE;
  if (sub != nullptr) DestroyMenu(sub);
  return TRUE;
}

UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  HMENU owner = nullptr;
  MenuItem* item = FindItem(hMenu, uIDEnableItem, uEnable, &owner);
  if (item == nullptr) return static_cast<UINT>(-1);
  const UINT before = item->flags & (MF_GRAYED | MF_DISABLED);
  // uEnable carries both the way to search and the new state. Both bits are cleared first, so a
  // value with neither of them enables the item.
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  if (before != (item->flags & (MF_GRAYED | MF_DISABLED))) RefreshAfterChange(owner);
  return before;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  MenuItem* item = FindItem(hMenu, uIDCheckItem, uCheck);
  if (item == nullptr) return static_cast<DWORD>(-1);
  const DWORD before = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  return before;
}

BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags) {
  if (MenuOf(hMenu) == nullptr || first > last) return FALSE;
  bool found = false;
  // The tick is moved, not just set: with first 10, last 12 and check 11, items 10 and 12 lose
  // theirs and 11 gets one. Numbers without an item are passed over. If check lies outside the
  // range or is missing, the ticks are still cleared but the answer is FALSE.
  for (UINT i = first; i <= last; ++i) {
    if (MenuItem* item = FindItem(hMenu, i, flags)) {
      item->flags = (item->flags & ~MF_CHECKED) | (i == check ? MF_CHECKED : 0);
      found = found || i == check;
    }
    // When last is UINT_MAX, ++i would wrap to 0 and the loop would never end.
    if (i == UINT_MAX) break;
  }
  return found ? TRUE : FALSE;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  MenuItem* item = FindItem(hMenu, uId, uFlags);
  if (item == nullptr) return static_cast<UINT>(-1);
  if (item->IsPopup()) {
    const MenuData* sub = MenuOf(item->sub);
    // A pop-up reports its item count in the second byte, so the count is capped at 255 to stay
    // there. Three items give 0x300 plus the low flag byte.
    const UINT count = sub != nullptr ? static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF)) : 0;
    return (count << 8) | (item->flags & 0xFF);
  }
  return item->flags & 0xFFFF;
}

int GetMenuItemCount(HMENU hMenu) {
  const MenuData* m = MenuOf(hMenu);
  return m != nullptr ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  const MenuData* m = MenuOf(hMenu);
  // The sign is tested before the cast, since a negative position would become a huge index. Bad
  // positions and pop-ups both answer -1, a separator 0.
  if (m == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = m->items[static_cast<std::size_t>(nPos)];
  if (item.IsPopup()) return static_cast<UINT>(-1);
  return item.IsSeparator() ? 0 : item.id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  const MenuData* m = MenuOf(hMenu);
  if (m == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size()) return nullptr;
  const MenuItem& item = m->items[static_cast<std::size_t>(nPos)];
  return item.IsPopup() ? item.sub : nullptr;
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag) {
  const MenuItem* item = FindItem(hMenu, uIDItem, uFlag);
  if (item == nullptr) {
    if (lpString != nullptr && nMaxCount > 0) lpString[0] = '\0';
    return 0;
  }
  // Without a buffer the answer is the full length in bytes, terminator not counted, so a caller
  // can ask for the size first.
  if (lpString == nullptr || nMaxCount <= 0) return static_cast<int>(item->text.size());
  // nMaxCount includes the terminator: a buffer of 8 leaves 7 bytes for text.
  const std::size_t len = FitTextBytes(item->text.data(), item->text.size(), static_cast<std::size_t>(nMaxCount - 1));
  std::memcpy(lpString, item->text.data(), len);
  lpString[len] = '\0';
  return static_cast<int>(len);
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n->IsChild() || n == State().desktop) return FALSE;
  if (hMenu != nullptr && MenuOf(hMenu) == nullptr) return FALSE;
  // The window only refers to the menu. The former bar is not destroyed here, so its holder must
  // still do that.
  n->menu = hMenu;
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr && !n->IsChild() ? n->menu : nullptr;
}

BOOL DrawMenuBar(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n->IsChild()) return FALSE;
  // The bar may need another number of rows: the frame is computed again.
  const RECT before = n->client;
  // The window's own size with its corner at 0,0: NcCalcSize cuts it down to the client area,
  // which is then compared with the present one. Only a difference, such as one more row in the
  // bar, needs the frame change.
  RECT r{0, 0, n->rect.right - n->rect.left, n->rect.bottom - n->rect.top};
  NcCalcSize(n, &r);
  if (!EqualRect(&r, &before))
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Looked up again, because SetWindowPos can run handlers that destroy the window, and the old
  // pointer would then dangle.
  n = NodeOf(hWnd);
  if (n != nullptr) {
    n->ncDirty = true;
    State().paintPending = true;
  }
  return TRUE;
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n->IsChild()) return nullptr;
  // Reverting only drops the window's copy and answers null; the next call without bRevert builds
  // a fresh standard menu.
  if (bRevert) {
    if (n->sysMenu != nullptr) DestroyMenu(n->sysMenu);
    n->sysMenu = nullptr;
    return nullptr;
  }
  // The menu is made at the first request. A handle whose menu was destroyed meanwhile counts as
  // none.
  if (n->sysMenu == nullptr || MenuOf(n->sysMenu) == nullptr) n->sysMenu = MakeSystemMenu();
  return n->sysMenu;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
  const MenuData* m = MenuOf(hMenu);
  // Only one menu loop runs at a time, so a pop-up asked for while another is open is refused.
  if (m == nullptr || NodeOf(hWnd) == nullptr || GetMenuLoopOwner() != nullptr) return FALSE;
  const UINT command = PopupMenuLoop(hMenu, uFlags, POINT{x, y}, hWnd);
  // Without TPM_RETURNCMD the answer is TRUE even when nothing was chosen; with it, the answer is
  // the command itself.
  return (uFlags & TPM_RETURNCMD) ? static_cast<BOOL>(command) : TRUE;
}

HMENU LoadMenuIndirect(const MenuTemplate& menu) {
  if (!PlatformReady()) return nullptr;
  struct Level {
    HMENU menu;
    bool closesParent;  // the pop-up item that opened it was the last of its own level
  };
  const HMENU bar = CreateMenu();
  // The stack holds the menus still being filled, with the innermost at the back. An empty stack
  // means that the bar itself has been closed, which must happen exactly at the last item.
  std::vector<Level> levels{{bar, false}};
  bool damaged = menu.itemCount <= 0;
  for (int i = 0; i < menu.itemCount && !damaged; ++i) {
    if (levels.empty()) {  // items after the top level closed
      damaged = true;
      break;
    }
    const MenuTemplateItem& t = menu.items[i];
    const UINT flags = t.flags & ~MF_END;
    if (flags & MF_POPUP) {
      const HMENU sub = CreatePopupMenu();
      // The pop-up joins its parent before it has items, so destroying the bar after a damaged
      // template also frees all that was built so far.
      AppendMenu(levels.back().menu, flags, reinterpret_cast<UINT_PTR>(sub), t.text);
      levels.push_back(Level{sub, (t.flags & MF_END) != 0});  // its items follow
      continue;
    }
    AppendMenu(levels.back().menu, flags, t.id, t.text);
    if (t.flags & MF_END) {
      bool more = true;
      // One MF_END can close several levels. Take a bar whose last pop-up, itself marked MF_END,
      // holds a single item with MF_END: the item closes the pop-up, closesParent is true, so the
      // bar closes too, and its own false ends the loop with the stack empty.
      while (more && !levels.empty()) {
        more = levels.back().closesParent;
        levels.pop_back();
      }
    }
  }
  if (damaged || !levels.empty()) {
    DestroyMenu(bar);
    return nullptr;
  }
  return bar;
}

HMENU LoadMenu(HINSTANCE, LPCSTR lpMenuName) {
  // Resources are known by number only, so a name given as a string answers null.
  if (!IS_INTRESOURCE(lpMenuName)) return nullptr;
  const MenuTemplate* t = FindMenuTemplate(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpMenuName)));
  return t != nullptr ? LoadMenuIndirect(*t) : nullptr;
}

// ---------------------------------------------------------------------------------------
// CMenu.

CMenu::~CMenu() {
  if (m_hMenu != nullptr) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  MenuData* m = MenuOf(hMenu);
  if (m == nullptr) return nullptr;
  if (m->attached != nullptr) return m->attached;
  // The wrapper is made at the first request and belongs to the menu's data. Repeated calls give
  // the same object while nothing is attached, but the pointer must not be kept beyond the menu's
  // life.
  if (!m->wrapper) {
    m->wrapper = std::make_unique<CMenu>();
    m->wrapper->m_hMenu = hMenu;
  }
  return m->wrapper.get();
}

BOOL CMenu::Attach(HMENU hMenu) {
  MenuData* m = MenuOf(hMenu);
  // One object holds one menu and one menu has one holder; a second Attach on either side fails. A
  // null handle fails too, which is how the Create and Load methods report failure.
  if (m == nullptr || m_hMenu != nullptr || m->attached != nullptr) return FALSE;
  m_hMenu = hMenu;
  m->attached = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  const HMENU h = m_hMenu;
  if (MenuData* m = MenuOf(h); m != nullptr && m->attached == this) m->attached = nullptr;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource))); }
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) { return Attach(::LoadMenu(nullptr, lpszResourceName)); }

BOOL CMenu::DestroyMenu() {
  const HMENU h = m_hMenu;
  if (h == nullptr) return FALSE;
  // A wrapper that FromHandle made is not the holder: it lets the menu go without destroying it.
  if (MenuData* m = MenuOf(h); m != nullptr && m->wrapper.get() == this) return FALSE;
  // Detached first, so this object no longer holds the handle when the global function takes the
  // menu apart.
  Detach();
  return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
  return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
std::string CMenu::GetMenuString(UINT nIDItem, UINT nFlags) const {
  // Reads the stored text directly, so no buffer size limits it. A missing item and an empty text
  // look the same to the caller.
  const MenuItem* item = FindItem(m_hMenu, nIDItem, nFlags);
  return item != nullptr ? item->text : std::string();
}
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT* lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->m_hWnd : nullptr, lpRect);
}

// ---------------------------------------------------------------------------------------
// Update handlers of menu items.

void CMenuCmdUI::Enable(BOOL bOn) {
  // Set even when there is no menu, so the caller can tell that a handler decided about the item.
  m_bEnableChanged = TRUE;
  if (m_pMenu == nullptr) return;
  // m_nIndex is a place in m_pMenu, hence MF_BYPOSITION; taken as a command it could hit some
  // other item.
  const UINT state = MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED);
  m_pMenu->EnableMenuItem(m_nIndex, state);
}

void CMenuCmdUI::SetCheck(int nCheck) {
  if (m_pMenu == nullptr || m_pSubMenu != nullptr) return;  // a pop-up carries no tick
  m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetText(LPCSTR lpszText) {
  if (m_pMenu == nullptr || lpszText == nullptr || m_pSubMenu != nullptr) return;
  // ModifyMenu builds the item anew from its flags, so grey and tick are read first and passed
  // along, or a new text would reset them. Pop-ups were turned away above, as the replacement
  // would destroy their sub-menu.
  const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
}

// ---------------------------------------------------------------------------------------
// The window's menus.

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

// A null pMenu takes the bar off the window without destroying it.
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
