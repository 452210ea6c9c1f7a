// Accelerator tables and their translation.
#include "platform/menus/Accelerator.h"

#include <unordered_map>
#include <vector>

#include "platform/menus/MenuInternal.h"

namespace {

// Keeps accelerator tables by handle and turns key messages into WM_COMMAND. A resource's table is
// built at its first load and its handle remembered in g_loaded; the shared mark keeps
// DestroyAcceleratorTable from removing it, so a remembered handle stays valid until
// DestroyAllAccelerators empties both maps. TranslateAccelerator takes the first entry that fits
// the message and the modifier keys, then lets the window's menu bar, if it holds the command,
// update its item and perhaps refuse before the command is sent.
struct Table {
  std::vector<ACCEL> entries;
  bool shared = false;  // a resource's, kept for the program's life
};
std::unordered_map<std::uintptr_t, Table> g_tables;
std::unordered_map<UINT, HACCEL> g_loaded;
// Handles are counter values, not pointers, and the counter never goes back, so a stale handle
// finds nothing instead of a newer table.
std::uintptr_t g_nextTable = 0x200000;

bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The pop-up that holds the command among the bar's, and the command's place in it.
bool FindInBar(HMENU bar, UINT command, HMENU* pPopup, int* pIndexOnBar) {
  const int count = GetMenuItemCount(bar);
  for (int i = 0; i < count; ++i) {
    const HMENU sub = GetSubMenu(bar, i);
    if (sub == nullptr) {
      if (GetMenuItemID(bar, i) == command) {
        *pPopup = nullptr;
        *pIndexOnBar = i;
        return true;
      }
      continue;
    }
    // GetMenuState searches nested pop-ups too, but the answer is the pop-up directly on the bar:
    // a command two levels below bar item 2 gives that item's pop-up and index 2.
    if (GetMenuState(sub, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
      *pPopup = sub;
      *pIndexOnBar = i;
      return true;
    }
  }
  return false;
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  const HACCEL h = reinterpret_cast<HACCEL>(g_nextTable++);
  g_tables[reinterpret_cast<std::uintptr_t>(h)].entries.assign(entries, entries + count);
  return h;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
  auto it = g_tables.find(reinterpret_cast<std::uintptr_t>(hAccel));
  if (it == g_tables.end() || it->second.shared) return FALSE;
  g_tables.erase(it);
  return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR lpTableName) {
  if (!IS_INTRESOURCE(lpTableName)) return nullptr;
  const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpTableName));
  if (auto it = g_loaded.find(id); it != g_loaded.end()) return it->second;
  const AcceleratorTemplate* t = FindAcceleratorTemplate(id);
  if (t == nullptr) return nullptr;
  const HACCEL h = CreateAcceleratorTable(t->entries, t->count);
  if (h == nullptr) return nullptr;
  g_tables[reinterpret_cast<std::uintptr_t>(h)].shared = true;
  g_loaded[id] = h;
  return h;
}

void DestroyAllAccelerators() {
  g_tables.clear();
  g_loaded.clear();
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg) {
  auto it = g_tables.find(reinterpret_cast<std::uintptr_t>(hAccTable));
  if (lpMsg == nullptr || it == g_tables.end() || !IsWindow(hWnd)) return FALSE;
  const UINT m = lpMsg->message;
  const bool keyMessage = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  const bool charMessage = m == WM_CHAR || m == WM_SYSCHAR;
  if (!keyMessage && !charMessage) return FALSE;
  if (GetMenuLoopOwner() != nullptr) return FALSE;
  const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL), alt = Held(VK_MENU) || m == WM_SYSCHAR;
  const ACCEL* found = nullptr;
  for (const ACCEL& a : it->second.entries) {
    if ((a.fVirt & FVIRTKEY) != 0) {
      if (!keyMessage || a.key != lpMsg->wParam) continue;
      // Modifiers must match exactly: an entry with FCONTROL alone does not fire while Shift is
      // held as well.
      if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
          ((a.fVirt & FALT) != 0) != alt)
        continue;
    } else {
      // Shift and Control are not compared here, as the character already shows their effect; Alt
      // is told by WM_SYSCHAR.
      if (!charMessage || a.key != (lpMsg->wParam & 0xFF) || ((a.fVirt & FALT) != 0) != (m == WM_SYSCHAR)) continue;
    }
    found = &a;
    break;
  }
  if (found == nullptr) return FALSE;
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || !NodeEnabled(n)) return FALSE;
  // Copied now because found points into the table, and the handlers run by the messages below may
  // destroy that table.
  const UINT command = found->cmd;
  // A command of the menu bar asks the menu first, as the player opening it would.
  const HMENU bar = GetMenu(hWnd);
  HMENU popup = nullptr;
  int index = -1;
  if (bar != nullptr && FindInBar(bar, command, &popup, &index)) {
    SendMessage(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    if (popup != nullptr && IsMenu(popup))
      SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(index), 0));
    if (!IsWindow(hWnd)) return TRUE;
    // Read only after the two messages, whose handlers may just have greyed or enabled the item.
    // If they removed it, the state is -1 and the command still goes out.
    const UINT state = GetMenuState(bar, command, MF_BYCOMMAND);
    if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0) return TRUE;
  }
  SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 1), 0);
  return TRUE;
}
