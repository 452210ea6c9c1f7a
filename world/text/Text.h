// Measuring and wrapping texts counted in bytes: a single byte takes one column, a double-byte
// character of code page 949 two. Byte 10 ends a line.
#pragma once
#include <cstddef>

#include "world/Values.h"

// A byte 0x81..0xFC leads a double-byte character; the byte after it belongs to it.
constexpr bool IsLeadByte(u8 b) { return b >= 0x81 && b <= 0xFC; }

// The length in bytes of the longest line; 0 for an empty text.
u32 LongestLineLength(const char* text);
// 1 + the number of line ends (1 for an empty text).
u32 CountLines(const char* text);
// True when the two bytes at the position form one of the characters that may not begin a line;
// a single byte is never one.
bool IsNoLineStartChar(const char* position);

// Copies the source into the destination, which holds `capacity` bytes with its terminating
// zero, inserting line ends so that lines stay within `width` bytes (at least 2; smaller widths
// are taken as 2). A double-byte character is never split; one that may not begin a line stays
// at the end of its line even when the line grows one or two bytes beyond the width. What does
// not fit is left out, never half of a character, and the destination is always terminated.
// False when the source did not fit whole.
bool WrapText(const char* source, char* destination, std::size_t capacity, u32 width);

template <std::size_t N>
bool WrapText(const char* source, char (&destination)[N], u32 width) {
  return WrapText(source, destination, N, width);
}
