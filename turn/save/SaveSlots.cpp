/*
 * Finds the numbered state files that hold a valid save and turns their first bytes into list
 * rows, with a text and a sort order for each column. ReadSaveSlot judges one slot, ScanSaveSlots
 * calls it with rising numbers, and the row list, the count and the name for a new save all rest
 * on that scan. Nothing is kept between calls, so each scan reads the files again.
 */
#include "turn/save/SaveSlots.h"

#include <cstdio>
#include <cstring>

#include "platform/files/Files.h"
#include "turn/save/SaveArchive.h"
#include "world/Store.h"
#include "world/World.h"

const char kNewSaveEntryName[] = "신규 작성";

const CSaveSlotColumn kSaveSlotColumns[kSaveSlotColumnCount] = {
    {"파일명", 12, false},   {"현재의 국왕", 16, false}, {"국가명", 18, false},
    {"사용자", 8, true},     {"게임시간", 12, false},    {"저장일시", 18, false},
};

namespace {

// Past slot 20 the scan only follows an unbroken run of valid slots.
constexpr int kSlotsAlwaysTried = 20;

// A lead byte right before the terminator counts as a single byte, so a two-byte step cannot jump
// over the end of the text.
bool IsLeadByte(const char* p) { return static_cast<u8>(p[0]) >= 0x81 && p[1] != '\0'; }

u8 FoldLetter(char c) {
  const u8 b = static_cast<u8>(c);
  return b >= 'a' && b <= 'z' ? static_cast<u8>(b - 'a' + 'A') : b;
}

}  // namespace

void SaveSlotBaseName(int n, char* buffer) { std::snprintf(buffer, 16, "User%d.zd", n); }

bool ReadSaveSlot(int n, CSaveSlotItem* item) {
  char baseName[16];
  char stateName[20];
  SaveSlotBaseName(n, baseName);
  std::snprintf(stateName, sizeof stateName, "%sp", baseName);
  HANDLE file = CreateFile(stateName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  u8 bytes[CSaveSlotItem::kSize];
  DWORD read = 0;
  const bool whole = ReadFile(file, bytes, sizeof bytes, &read, nullptr) && read == sizeof bytes;
  CloseHandle(file);
  if (!whole) return false;
  CSaveSlotItem found;
  CSaveReader reader(bytes, sizeof bytes, nullptr);
  found.Fields(reader);
  // The name inside the header must match the slot, so a state file renamed from User3.zdp to
  // User5.zdp is not a valid slot 5.
  if (std::strcmp(found.Header().Name(), baseName) != 0 || !found.Header().IsMarkedValid()) return false;
  if (item) *item = found;
  return true;
}

int ScanSaveSlots(std::vector<CSaveSlotItem>& items, int& firstFree) {
  firstFree = 0;
  int count = 0;
  for (int n = 1;; ++n) {
    CSaveSlotItem item;
    if (ReadSaveSlot(n, &item)) {
      items.push_back(item);
      ++count;
      continue;
    }
    // With slots 1, 2 and 4 valid, firstFree becomes 3 and stays so while the scan runs on to 21.
    // The loop ends only at an invalid slot, so firstFree is never 0 on return.
    if (firstFree == 0) firstFree = n;
    if (n > kSlotsAlwaysTried) break;
  }
  return count;
}

int CountSaveSlots(int& firstFree) {
  std::vector<CSaveSlotItem> items;
  return ScanSaveSlots(items, firstFree);
}

std::vector<CSaveSlotItem> SaveSlotRows(bool saveMode) {
  std::vector<CSaveSlotItem> rows;
  if (saveMode) {
    // The untouched save time of 0 is what makes IsNewEntry true for this row.
    CSaveSlotItem entry;
    StoreName(entry.Header().NameField(), CSaveHeader::kNameSize, kNewSaveEntryName);
    rows.push_back(entry);
  }
  int firstFree = 0;
  ScanSaveSlots(rows, firstFree);
  return rows;
}

void NewSaveBaseName(char* buffer) {
  int firstFree = 0;
  CountSaveSlots(firstFree);
  SaveSlotBaseName(firstFree, buffer);
}

void SaveSlotColumnText(const CSaveSlotItem& item, int column, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return;
  buffer[0] = '\0';
  const CSaveHeader& h = item.Header();
  if (column == 0) {
    std::snprintf(buffer, size, item.IsNewEntry() ? "%s" : "%sp", h.Name());
    return;
  }
  if (item.IsNewEntry()) return;
  switch (column) {
    case 1: std::snprintf(buffer, size, "%s", h.King()); break;
    case 2: std::snprintf(buffer, size, "%s", h.Nation()); break;
    case 3: std::snprintf(buffer, size, "%d", h.Players()); break;
    // The bound keeps the index inside the season names; a season of 6 or more leaves the text
    // ending at the slash.
    case 4: std::snprintf(buffer, size, "%d/%s", item.Year(), item.Season() < 6 ? kSeasonNames[item.Season()] : ""); break;
    case 5: {
      const CSaveTime& t = h.Time();
      std::snprintf(buffer, size, "%d/%d/%d/%d:%d", t.year, t.month, t.day, t.hour, t.minute);
      break;
    }
    default: break;
  }
}

int CompareNamesIgnoringCase(const char* a, const char* b) {
  // Each character as one number: a double-byte character as its two bytes, which nobody folds
  // (its trail byte may look like a letter), a single byte with its letter case folded.
  const auto next = [](const char*& p) {
    if (IsLeadByte(p)) {
      // Two-byte codes start at 0x8100, above any single byte, so double-byte characters sort
      // after all single-byte ones.
      const int code = (static_cast<u8>(p[0]) << 8) | static_cast<u8>(p[1]);
      p += 2;
      return code;
    }
    return static_cast<int>(FoldLetter(*p++));
  };
  while (*a != '\0' || *b != '\0') {
    // A name that has ended yields 0 and is not advanced, so a prefix sorts first: "Kim" against
    // "Kima" gives 0 - 65.
    const int ca = *a != '\0' ? next(a) : 0;
    const int cb = *b != '\0' ? next(b) : 0;
    if (ca != cb) return ca - cb;
  }
  return 0;
}

int CompareSaveSlotItems(const CSaveSlotItem& a, const CSaveSlotItem& b, int column, bool directionBit) {
  int difference = 0;
  switch (column) {
    case 0: difference = a.Header().SlotNumber() - b.Header().SlotNumber(); break;
    case 1: difference = CompareNamesIgnoringCase(a.Header().King(), b.Header().King()); break;
    case 2: difference = CompareNamesIgnoringCase(a.Header().Nation(), b.Header().Nation()); break;
    case 3: difference = a.Header().Players() - b.Header().Players(); break;
    case 4:
      difference = a.Year() != b.Year() ? a.Year() - b.Year() : a.Season() - b.Season();
      break;
    case 5: difference = CompareSaveTimes(a.Header().Time(), b.Header().Time()); break;
    default: break;
  }
  return directionBit ? difference : -difference;
}
