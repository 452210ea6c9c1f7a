// Small helpers that store a value into a record field.
#pragma once
#include <cstddef>
#include <cstring>

#include "world/Values.h"

// Stores the value's low byte as given (0..255).
inline void StoreByte(u8& field, u32 v) { field = static_cast<u8>(v); }

// Stores min(v, 30): the reign-seasons byte of a nation.
inline void StoreCappedAt30(u8& field, u32 v) { field = static_cast<u8>(v < 30 ? v : 30); }

// A word holding min(v, 4).
inline u32 StoreCappedAt4(u32 v) { return v < 4 ? v : 4; }

// Stores a text in a name field of size bytes: at most size - 1 bytes, never half of a
// double-byte character, zero-filled behind. A null text stores the empty name.
inline void StoreName(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  if (!text || size == 0) return;
  std::size_t n = 0;
  while (text[n] != '\0') {
    const bool lead = static_cast<u8>(text[n]) >= 0x81 && text[n + 1] != '\0';
    const std::size_t width = lead ? 2 : 1;
    if (n + width > size - 1) break;
    n += width;
  }
  std::memcpy(field, text, n);
}
