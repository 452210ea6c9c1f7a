// The font's glyph table, generated at build time from GNU Unifont (tools/fontgen). Only
// platform/gdi/Font.cpp reads it.
#pragma once
#include <cstdint>

namespace font_table {

constexpr int kLeadFirst = 0x81;  // lead bytes 0x81..0xFE
constexpr int kLeadCount = 0xFE - 0x81 + 1;
constexpr int kTrailCount = 26 + 26 + 126;  // trail bytes 0x41..0x5A, 0x61..0x7A, 0x81..0xFE

// One 8 x 16 glyph for each single byte, a row a byte, the leftmost pixel in the top bit.
extern const std::uint8_t kNarrow[256][16];
// The 16 x 16 glyph of each double-byte code, by lead and trail; glyph 0 is the box drawn for
// codes without a character.
extern const std::uint16_t kWideIndex[kLeadCount][kTrailCount];
extern const int kWideCount;
// Two bytes a row.
extern const std::uint8_t kWide[][32];

}  // namespace font_table
