// The text a name is built in, and the name file "NewName.zd": blocks of ready-made nation
// and city names by area, at fixed offsets.
#pragma once
#include <cstddef>
#include <vector>

#include "world/Values.h"

// A name being built. Appends stop at the buffer's end, never inside a double-byte character,
// and the text is always terminated.
class CNameText {
 public:
  static constexpr std::size_t kCapacity = 64;

  void Clear() {
    m_length = 0;
    m_text[0] = '\0';
  }
  void Append(const char* text);
  // The whole characters within the first n bytes of the text.
  void AppendBytes(const char* text, std::size_t n);
  // Keeps at most max bytes, cut before a character that would not fit whole.
  void CutTo(std::size_t max);

  const char* Text() const { return m_text; }
  std::size_t Length() const { return m_length; }

 private:
  char m_text[kCapacity] = {};
  std::size_t m_length = 0;
};

// The number of bytes of the first n characters of the text: a lead byte and the byte after it
// make one character, any other byte one of its own.
std::size_t CharactersLength(const char* text, std::size_t n);
// The length of the longest start of the text that holds at most max bytes and no half
// character.
std::size_t WholeCharactersWithin(const char* text, std::size_t max);

constexpr char kNameFileName[] = "NewName.zd";
constexpr u32 kNationNameRecordSize = 19;  // names of up to 18 bytes
constexpr u32 kCityNameRecordSize = 21;    // names of up to 20 bytes
constexpr u32 kNameFileAreaCount = 56;

// The offset of the area's block in the name file; -1 when the area has none (and for an area
// of 56 or more).
s32 NationNameBlockOffset(u32 area);
s32 CityNameBlockOffset(u32 area);

// One block of the name file: a count and as many records of one size.
class CNameBlock {
 public:
  CNameBlock() = default;
  CNameBlock(const CNameBlock&) = delete;
  CNameBlock& operator=(const CNameBlock&) = delete;

  // Reads the block at the offset, with records of recordSize bytes; each record read ends in a
  // zero. False, and the block empty, when the file cannot be opened, the offset is -1, the
  // count is 0 or the records do not lie whole in the file.
  bool Read(s32 offset, u32 recordSize);
  void Free();

  bool IsEmpty() const { return m_count == 0; }
  u16 Count() const { return m_count; }
  // Record i; the empty text past the end.
  const char* Record(u32 i) const;
  // A random record (one draw); the empty text without a draw when the block is empty.
  const char* Pick() const;

 private:
  std::vector<char> m_records;
  u16 m_count = 0;
  u32 m_recordSize = 0;
};
