#include "world/text/Text.h"

namespace {

// The characters that may not begin a line, by their two bytes (lead byte high).
constexpr u16 kNoLineStartChars[] = {0x8141, 0x8142, 0x8148, 0x8149, 0x829F, 0x82A1, 0x82A3, 0x82A5,
                                     0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x8340, 0x8342, 0x8344,
                                     0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387};

u8 ByteAt(const char* p) { return static_cast<u8>(*p); }

// Bytes of the character at p: 2 for a lead byte with its trail, else 1 (a lead byte right
// before the terminator stands alone).
int CharLength(const char* p) { return IsLeadByte(ByteAt(p)) && p[1] != '\0' ? 2 : 1; }

}  // namespace

u32 LongestLineLength(const char* text) {
  if (!text) return 0;
  u32 longest = 0;
  u32 line = 0;
  for (const char* p = text; *p != '\0';) {
    if (*p == '\n') {
      line = 0;
      ++p;
      continue;
    }
    const int n = CharLength(p);
    line += static_cast<u32>(n);
    p += n;
    if (line > longest) longest = line;
  }
  return longest;
}

u32 CountLines(const char* text) {
  u32 lines = 1;
  if (!text) return lines;
  for (const char* p = text; *p != '\0';) {
    if (*p == '\n') ++lines;
    p += CharLength(p);
  }
  return lines;
}

bool IsNoLineStartChar(const char* position) {
  if (!position || !IsLeadByte(ByteAt(position)) || position[1] == '\0') return false;
  const u16 code = static_cast<u16>((ByteAt(position) << 8) | ByteAt(position + 1));
  for (u16 c : kNoLineStartChars) {
    if (c == code) return true;
  }
  return false;
}

bool WrapText(const char* source, char* destination, std::size_t capacity, u32 width) {
  if (!destination || capacity == 0) return false;
  if (width < 2) width = 2;
  std::size_t out = 0;
  const std::size_t room = capacity - 1;  // the terminator's byte kept back
  bool whole = true;
  u32 column = 0;
  const char* p = source ? source : "";
  while (*p != '\0') {
    if (*p == '\n') {
      if (out >= room) {
        whole = false;
        break;
      }
      destination[out++] = '\n';
      column = 0;
      ++p;
      continue;
    }
    const int n = CharLength(p);
    if (n == 2 && column >= width - 1 && !IsNoLineStartChar(p)) {
      if (out >= room) {
        whole = false;
        break;
      }
      destination[out++] = '\n';
      column = 0;
      continue;  // the character is taken again on the new line
    }
    if (out + static_cast<std::size_t>(n) > room) {
      whole = false;
      break;
    }
    for (int i = 0; i < n; ++i) destination[out++] = *p++;
    column += static_cast<u32>(n);
    if (column >= width && *p != '\0' && *p != '\n' && !IsNoLineStartChar(p)) {
      if (out >= room) {
        whole = false;
        break;
      }
      destination[out++] = '\n';
      column = 0;
    }
  }
  destination[out] = '\0';
  return whole;
}
