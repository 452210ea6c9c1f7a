// The name text and the blocks of the name file.
#include "turn/names/NameBlock.h"

#include <cstring>

#include "framework/data/DataFile.h"
#include "world/text/Text.h"

namespace {

// Builds names by whole characters in a fixed buffer and loads blocks of equal-sized records from
// the name file. A caller looks up an area's offset, hands it to Read, and then draws names with
// Pick or Record, whose pointers lead into the block's own memory and end with the next Read or
// Free. The length routines step by CharacterWidth, which counts a lead byte just before the
// terminator as one byte, so no step jumps over the terminator.
std::size_t CharacterWidth(const char* at) {
  return IsLeadByte(static_cast<u8>(at[0])) && at[1] != '\0' ? 2 : 1;
}

// The blocks lie back to back: the nation blocks of areas 0 .. 55, then the city blocks.
constexpr s32 kNationBlockOffsets[kNameFileAreaCount] = {
    0,    -1,   -1,   78,   175,  272,  369,  466,  563,  660,  757,  854,  951,  1048, -1,   -1,   -1,   -1,   1145,
    -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   1242, 1339, 1436, 1533, 1630, 1746, 1843, 1940, 2037, 2134, 2231,
    2347, 2387, 2427, 2486, 2526, 2566, 2606, 2646, 2686, 2726, 2785, 2825, 2865, 2905, 2945, 2985, 3025, 3065,
};
// A block takes 2 + count * 21 bytes: area 0 runs from 3086 to 3445, which is 2 + 17 * 21.
constexpr s32 kCityBlockOffsets[kNameFileAreaCount] = {
    3086,  3445,  3846,  4268,  4690,  5112,  5534,  5956,  6378,  6800,  7222,  7644,  8066,  8488,
    -1,    -1,    -1,    -1,    8910,  -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    9332,
    9754,  10176, 10598, 11020, 11442, 11864, 12286, 12708, 13130, 13552, 13974, 14018, 14062, 14169,
    14213, 14278, 14322, 14366, 14389, 14433, 14498, 14542, 14565, 14609, 14632, 14655, 14699, 14806,
};

}  // namespace

void CNameText::Append(const char* text) {
  if (text) AppendBytes(text, std::strlen(text));
}

void CNameText::AppendBytes(const char* text, std::size_t n) {
  if (!text) return;
  std::size_t i = 0;
  while (i < n && text[i] != '\0') {
    const std::size_t width = CharacterWidth(text + i);
    // A double-byte character split by n is dropped whole; one byte of the buffer stays free for
    // the terminator.
    if (i + width > n || m_length + width > kCapacity - 1) break;
    for (std::size_t k = 0; k < width; ++k) m_text[m_length++] = text[i + k];
    i += width;
  }
  m_text[m_length] = '\0';
}

void CNameText::CutTo(std::size_t max) {
  m_length = WholeCharactersWithin(m_text, max);
  m_text[m_length] = '\0';
}

std::size_t CharactersLength(const char* text, std::size_t n) {
  std::size_t length = 0;
  for (; n > 0 && text[length] != '\0'; --n) length += CharacterWidth(text + length);
  return length;
}

std::size_t WholeCharactersWithin(const char* text, std::size_t max) {
  std::size_t length = 0;
  while (text[length] != '\0') {
    const std::size_t width = CharacterWidth(text + length);
    // With max 5, three double-byte characters give 4.
    if (length + width > max) break;
    length += width;
  }
  return length;
}

s32 NationNameBlockOffset(u32 area) { return area < kNameFileAreaCount ? kNationBlockOffsets[area] : -1; }

s32 CityNameBlockOffset(u32 area) { return area < kNameFileAreaCount ? kCityBlockOffsets[area] : -1; }

bool CNameBlock::Read(s32 offset, u32 recordSize) {
  Free();
  if (offset < 0 || recordSize < 1) return false;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (!OpenFileByMode(&file, kNameFileName, 0)) return false;
  const DWORD size = SeekFileHandle(file, 0, 2);
  u8 countBytes[2] = {};
  bool ok = size != INVALID_SET_FILE_POINTER && static_cast<DWORD>(offset) + 2 <= size && SeekFileHandle(file, offset, 0) == static_cast<DWORD>(offset) &&
            ReadFileBytes(file, countBytes, 2) == 2;
  const u16 count = static_cast<u16>(countBytes[0] | countBytes[1] << 8);
  const DWORD bytes = static_cast<DWORD>(count) * recordSize;
  // Tested after ok, because size - offset - 2 is unsigned and would wrap for a file shorter than
  // the offset.
  ok = ok && count > 0 && bytes <= size - offset - 2;
  if (ok) {
    m_records.assign(bytes, '\0');
    ok = ReadFileBytes(file, m_records.data(), bytes) == bytes;
  }
  CloseFileHandle(file);
  if (!ok) {
    Free();
    return false;
  }
  // The last byte of each record is overwritten, at 18, 37 and so on for size 19, so that Record
  // can return plain C strings.
  for (u32 i = 0; i < count; ++i) m_records[(i + 1) * recordSize - 1] = '\0';
  m_count = count;
  m_recordSize = recordSize;
  return true;
}

void CNameBlock::Free() {
  m_records.clear();
  m_records.shrink_to_fit();
  m_count = 0;
  m_recordSize = 0;
}

const char* CNameBlock::Record(u32 i) const { return i < m_count ? &m_records[i * m_recordSize] : ""; }

// The count is tested first, so an empty block leaves the generator's sequence untouched.
const char* CNameBlock::Pick() const { return m_count == 0 ? "" : Record(Random(m_count)); }
