/*
 * Reads single entries out of a pack file. Both ReadPackEntry forms find the entry's range through
 * LocateEntry, which checks the offset table against the file's size before the entry is read, and
 * then fetch it through ReadLocated. Each read seeks from the start of the file, so the caller's
 * file position does not matter.
 */
#include "battle/field/BattlePack.h"

#include <cstdint>

#include "framework/data/File.h"

namespace {

constexpr std::uint64_t kLargestEntry = 0x7FFFFFFF;

bool ReadU32At(CFile& file, std::uint64_t offset, u32& value) {
  if (offset > kLargestEntry || file.Seek(static_cast<LONG>(offset), CFile::begin) < 0) return false;
  u8 bytes[4];
  if (file.Read(bytes, 4) != 4) return false;
  value = static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8 | static_cast<u32>(bytes[2]) << 16 |
          static_cast<u32>(bytes[3]) << 24;
  return true;
}

// The entry's place in the file, checked against the count, the offset table and the file's
// size.
bool LocateEntry(CFile& file, u32 n, u32& offset, u32& size) {
  u32 count = 0;
  if (!ReadU32At(file, 0, count) || n >= count) return false;
  const std::uint64_t length = file.GetLength();
  // Worked out in 64 bits, since a damaged count near 2^32 would wrap in 32. A count of 3 gives
  // 20, the lowest offset at which an entry may start.
  const std::uint64_t tableEnd = 4 + 4 * (static_cast<std::uint64_t>(count) + 1);
  u32 first = 0;
  u32 next = 0;
  if (tableEnd > length || !ReadU32At(file, 4 + 4 * static_cast<std::uint64_t>(n), first) ||
      !ReadU32At(file, 8 + 4 * static_cast<std::uint64_t>(n), next))
    return false;
  if (first < tableEnd || next < first || next > length || next - first > kLargestEntry) return false;
  offset = first;
  size = next - first;
  return true;
}

bool ReadLocated(CFile& file, u32 offset, u32 size, void* buffer) {
  // An empty entry succeeds without touching the buffer, which may then be null.
  if (size == 0) return true;
  return file.Seek(static_cast<LONG>(offset), CFile::begin) >= 0 && file.Read(buffer, size) == size;
}

}  // namespace

s32 ReadPackEntry(CFile& file, u32 n, void* buffer, u32 capacity) {
  u32 offset = 0;
  u32 size = 0;
  if (!LocateEntry(file, n, offset, size) || size > capacity || (buffer == nullptr && size > 0)) return kPackEntryDamaged;
  return ReadLocated(file, offset, size, buffer) ? static_cast<s32>(size) : kPackEntryDamaged;
}

s32 ReadPackEntry(CFile& file, u32 n, std::vector<u8>& entry) {
  entry.clear();
  u32 offset = 0;
  u32 size = 0;
  if (!LocateEntry(file, n, offset, size)) return kPackEntryDamaged;
  // The range lies within the file, so a damaged table cannot ask for more memory than the file's
  // length.
  entry.resize(size);
  if (!ReadLocated(file, offset, size, entry.data())) {
    entry.clear();
    return kPackEntryDamaged;
  }
  return static_cast<s32>(size);
}
