/*
 * Turns cursor handles into images for the desktop window. A handle points to one of two fixed
 * system cursors or to a picture built from text rows when its id is first loaded. SetCursor
 * remembers the handle and passes a changed one on to the backend. Built cursors stay in a map, so
 * handles and the pixels lent out through GetCursorImage remain good.
 */
#include "platform/window/Cursor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Internal.h"

struct HICON__ {
  int systemKind = 0;
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  std::vector<std::uint32_t> pixels;
};

namespace {

HICON__ s_arrow{1, 0, 0, {0, 0}, {}};
HICON__ s_wait{2, 0, 0, {0, 0}, {}};
HCURSOR s_current = &s_arrow;

std::map<UINT, std::unique_ptr<HICON__>>& Loaded() {
  static std::map<UINT, std::unique_ptr<HICON__>> loaded;
  return loaded;
}

void ShowOnDesktop(HCURSOR cursor) {
  if (!PlatformReady()) return;
  CursorImage image;
  GetCursorImage(cursor, &image);
  State().backend->SetCursor(cursor != nullptr ? &image : nullptr);
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (lpCursorName == nullptr || !IS_INTRESOURCE(lpCursorName)) return nullptr;
  const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpCursorName));
  if (hInstance == nullptr) {
    if (lpCursorName == IDC_ARROW) return &s_arrow;
    if (lpCursorName == IDC_WAIT) return &s_wait;
    return nullptr;
  }
  auto& loaded = Loaded();
  // Loading an id again gives the same handle, so handles can be compared.
  if (auto it = loaded.find(id); it != loaded.end()) return it->second.get();
  const CursorResource* resource = FindCursorResource(id);
  if (resource == nullptr || resource->width <= 0 || resource->height <= 0) return nullptr;
  auto cursor = std::make_unique<HICON__>();
  cursor->width = resource->width;
  cursor->height = resource->height;
  cursor->hotSpot = resource->hotSpot;
  // Everything starts transparent; a row that ends early leaves the rest of its line so.
  cursor->pixels.assign(static_cast<std::size_t>(resource->width) * resource->height, 0);
  for (int y = 0; y < resource->height; ++y) {
    const char* row = resource->rows[y];
    for (int x = 0; x < resource->width && row[x] != '\0'; ++x) {
      std::uint32_t& p = cursor->pixels[static_cast<std::size_t>(y) * resource->width + x];
      if (row[x] == '#') p = 0xFF000000u;
      if (row[x] == '+') p = 0xFFFFFFFFu;
    }
  }
  HCURSOR handle = cursor.get();
  loaded.emplace(id, std::move(cursor));
  return handle;
}

HCURSOR SetCursor(HCURSOR hCursor) {
  const HCURSOR before = s_current;
  // Setting the same cursor again does not reach the backend.
  if (hCursor != s_current) {
    s_current = hCursor;
    ShowOnDesktop(hCursor);
  }
  return before;
}

HCURSOR GetCursor() { return s_current; }

BOOL GetCursorImage(HCURSOR hCursor, CursorImage* pImage) {
  if (hCursor == nullptr || pImage == nullptr) return FALSE;
  pImage->systemKind = hCursor->systemKind;
  pImage->width = hCursor->width;
  pImage->height = hCursor->height;
  pImage->hotSpot = hCursor->hotSpot;
  // The pixels are lent, not copied. A system cursor has none and is known by its kind.
  pImage->pixels = hCursor->pixels.empty() ? nullptr : hCursor->pixels.data();
  return TRUE;
}
