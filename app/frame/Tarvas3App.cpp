// The application's settings.
#include "app/frame/Tarvas3App.h"

#include <cstdio>

#include "platform/files/Profile.h"

namespace {

constexpr const char* kSection = "Settings";

// The key of a name with a suffix ("POS", "SZ", "PG"); false when there is no name.
bool Key(char (&key)[96], LPCSTR name, const char* suffix) {
  if (name == nullptr) return false;
  std::snprintf(key, sizeof key, "%s%s", name, suffix);
  return true;
}

int Read(const char* key, int defaultValue) { return static_cast<int>(GetProfileInt(kSection, key, defaultValue)); }

void Write(const char* key, int value) { WriteProfileInt(kSection, key, value); }

// A list profile's key: the column with or without the sub-index, then the suffix.
bool ListKey(char (&key)[96], LPCSTR name, int sub, int column, const char* suffix) {
  if (name == nullptr) return false;
  if (sub == -1)
    std::snprintf(key, sizeof key, "%s%d%s", name, column, suffix);
  else
    std::snprintf(key, sizeof key, "%s%d-%d%s", name, sub, column, suffix);
  return true;
}

}  // namespace

int CTarvas3App::GetSettingInt(LPCSTR key, int defaultValue) { return key != nullptr ? Read(key, defaultValue) : defaultValue; }

BOOL CTarvas3App::WriteSettingInt(LPCSTR key, int value) {
  return key != nullptr && WriteProfileInt(kSection, key, value);
}

void CTarvas3App::WritePlacementPos(LPCSTR name, POINT point) {
  char key[96];
  if (!Key(key, name, "POS")) return;
  const auto value = (static_cast<unsigned>(point.x & 0xFFFF) << 16) | static_cast<unsigned>(point.y & 0xFFFF);
  Write(key, static_cast<int>(value));
}

CPoint CTarvas3App::GetPlacementPos(LPCSTR name) {
  char key[96];
  if (!Key(key, name, "POS")) return CPoint(-1, -1);
  const int value = Read(key, -1);
  if (value == -1) return CPoint(-1, -1);
  const auto bits = static_cast<unsigned>(value);
  return CPoint(static_cast<short>(bits >> 16), static_cast<short>(bits & 0xFFFF));
}

void CTarvas3App::WritePlacementSize(LPCSTR name, SIZE size) {
  char key[96];
  if (!Key(key, name, "SZ")) return;
  const auto value = (static_cast<unsigned>(size.cx) << 16) + static_cast<unsigned>(size.cy & 0xFFFF);
  Write(key, static_cast<int>(value));
}

CSize CTarvas3App::GetPlacementSize(LPCSTR name) {
  char key[96];
  if (!Key(key, name, "SZ")) return CSize(-1, -1);
  const int value = Read(key, -1);
  if (value == -1) return CSize(-1, -1);
  const auto bits = static_cast<unsigned>(value);
  return CSize(static_cast<int>(bits >> 16), static_cast<int>(bits & 0xFFFF));
}

void CTarvas3App::WritePlacementPage(LPCSTR name, int page) {
  char key[96];
  if (Key(key, name, "PG")) Write(key, page);
}

int CTarvas3App::GetPlacementPage(LPCSTR name) {
  char key[96];
  return Key(key, name, "PG") ? Read(key, 0) : 0;
}

void CTarvas3App::WriteColumnWidthSetting(LPCSTR name, int sub, int column, int width) {
  char key[96];
  if (ListKey(key, name, sub, column, "W")) Write(key, width);
}

int CTarvas3App::GetColumnWidthSetting(LPCSTR name, int sub, int column) {
  char key[96];
  return ListKey(key, name, sub, column, "W") ? Read(key, -1) : -1;
}

void CTarvas3App::WriteSortMarkSetting(LPCSTR name, int sub, int column, int value) {
  char key[96];
  if (ListKey(key, name, sub, column, "SM")) Write(key, value);
}

int CTarvas3App::GetSortMarkSetting(LPCSTR name, int sub, int column) {
  char key[96];
  return ListKey(key, name, sub, column, "SM") ? Read(key, 0) : 0;
}

void CTarvas3App::WriteSortDirSetting(LPCSTR name, int sub, int value) {
  char key[96];
  if (name == nullptr) return;
  if (sub == -1)
    std::snprintf(key, sizeof key, "%sSD", name);
  else
    std::snprintf(key, sizeof key, "%s%dSD", name, sub);
  Write(key, value);
}

int CTarvas3App::GetSortDirSetting(LPCSTR name, int sub) {
  char key[96];
  if (name == nullptr) return -1;
  if (sub == -1)
    std::snprintf(key, sizeof key, "%sSD", name);
  else
    std::snprintf(key, sizeof key, "%s%dSD", name, sub);
  return Read(key, -1);
}
